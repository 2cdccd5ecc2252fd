#include "support/ProgramRun.h"

#include <array>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// In the child: the environment entries added, then the program in place of the child.
[[noreturn]] void Exec(const std::filesystem::path& path, std::vector<std::string>& args,
                       const std::vector<std::string>& env) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> argv;
    std::string program = path.string();
    argv.push_back(program.data());
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

int StatusOf(int raw) { return WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw); }

}  // namespace

ProgramRun RunProgram(const std::filesystem::path& path, std::vector<std::string> args,
                      const std::vector<std::string>& env) {
    ProgramRun run;
    int pipefd[2];
    if (pipe(pipefd) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        close(pipefd[0]);
        Exec(path, args, env);
    }
    close(pipefd[1]);
    std::array<char, 4096> buf;
    ssize_t n;
    while ((n = read(pipefd[0], buf.data(), buf.size())) > 0) run.output.append(buf.data(), size_t(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.status = StatusOf(status);
    return run;
}

BackgroundProgram::BackgroundProgram(const std::filesystem::path& path, std::vector<std::string> args,
                                     const std::filesystem::path& output, const std::vector<std::string>& env) {
    _pid = fork();
    if (_pid == 0) {
        int log = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        Exec(path, args, env);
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
