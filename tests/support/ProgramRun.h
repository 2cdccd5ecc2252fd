#pragma once
// Runs a program of the build as a user would, with output captured and a time limit.
#include "support/BuildFolder.h"

#include <filesystem>
#include <string>
#include <vector>

struct ProgramRun {
    int status = -1;        // exit code, or 128 + signal number
    bool signaled = false;  // ended by a signal (a crash, or killed at the time limit)
    bool timedOut = false;
    std::string output;  // stdout and stderr
};

// Runs `path` with `args` (no shell) in the current environment plus `env` ("NAME=value").
// The program is killed after `timeoutSeconds` (0: no limit). Safe to call from several threads.
ProgramRun ExecProgram(const std::filesystem::path& path, const std::vector<std::string>& args,
                       const std::vector<std::string>& env = {}, double timeoutSeconds = 0);
