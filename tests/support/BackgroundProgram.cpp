/*
 * Forks a child that sends its output to a file and becomes the program, while the parent keeps
 * its pid. _status stays -1 until running() or Wait() reaps the child, and then guards against
 * waiting again on a pid the system may have reused.
 */
#include "support/BackgroundProgram.h"

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
// A program ended by SIGTERM (15) gives 143.
int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }
}  // namespace

BackgroundProgram::BackgroundProgram(const std::filesystem::path& path, std::vector<std::string> args,
                                     const std::filesystem::path& output, const std::vector<std::string>& env) {
    // Built before fork: the child only execs.
    std::string program = path.string(), log = output.string();
    std::vector<char*> argv{program.data()};
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> added = env;
    _pid = fork();
    if (_pid == 0) {
        int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            dup2(fd, 1);
            dup2(fd, 2);
        }
        // putenv keeps the pointer it is given, so the strings must live until the exec.
        for (std::string& e : added) putenv(e.data());
        execv(program.c_str(), argv.data());
        // Reached only when exec fails; _exit skips the exit handlers and stream buffers inherited
        // from the parent.
        _exit(127);
    }
}

BackgroundProgram::~BackgroundProgram() {
    if (!running()) return;
    kill(_pid, SIGTERM);
    Wait();
}

bool BackgroundProgram::running() {
    if (_pid <= 0 || _status >= 0) return false;
    int raw = 0;
    if (waitpid(_pid, &raw, WNOHANG) != _pid) return true;
    _status = StatusOf(raw);
    return false;
}

int BackgroundProgram::Wait() {
    if (_pid > 0 && _status < 0) {
        int raw = 0;
        waitpid(_pid, &raw, 0);
        _status = StatusOf(raw);
    }
    return _status;
}
