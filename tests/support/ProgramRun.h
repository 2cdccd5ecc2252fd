#pragma once
// Runs the project's programs from tests, with a shell-free argument list and extra
// environment entries: to the end, collecting what they print, or in the background.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

struct ProgramRun {
    int status = -1;     // exit status, or 128 + the signal that ended it
    std::string output;  // stdout and stderr
};

// Runs `path` to its end.
ProgramRun RunProgram(const std::filesystem::path& path, std::vector<std::string> args,
                      const std::vector<std::string>& env = {});

// A program running in the background, its output going to a file; ended (SIGTERM) and
// waited for when the handle goes, unless it ended already.
class BackgroundProgram {
public:
    BackgroundProgram(const std::filesystem::path& path, std::vector<std::string> args,
                      const std::filesystem::path& output, const std::vector<std::string>& env = {});
    ~BackgroundProgram();
    BackgroundProgram(const BackgroundProgram&) = delete;
    BackgroundProgram& operator=(const BackgroundProgram&) = delete;

    pid_t pid() const { return _pid; }
    // Still running (reaps it once it has ended).
    bool running();
    // Waits for the end; the exit status as ProgramRun counts it.
    int Wait();

private:
    pid_t _pid = -1;
    int _status = -1;
};
