#pragma once
// A program of the build running in the background while a test drives it, its output going
// to a file; ended (SIGTERM) and waited for when the handle goes, unless it ended already.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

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
    // Waits for the end: the exit code, or 128 + the signal that ended it.
    int Wait();

private:
    pid_t _pid = -1;
    int _status = -1;
};
