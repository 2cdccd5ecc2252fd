/*
 * Forks and executes a program with stdout and stderr joined in one pipe, reads that pipe until it
 * closes or the deadline passes, then reaps the child and turns its wait status into a ProgramRun.
 */
#include "ProgramRun.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>

extern char** environ;

ProgramRun ExecProgram(const std::filesystem::path& path, const std::vector<std::string>& args,
                       const std::vector<std::string>& env, double timeoutSeconds) {
    // Everything the child needs is built before fork: other threads may hold the allocator.
    std::string program = path.string();
    std::vector<std::string> argStore = args;
    std::vector<char*> argv{program.data()};
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = env;
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) {
        std::string name(*e, std::strcspn(*e, "="));
        bool replaced = false;
        // Comparing with the "=" included makes PATH match "PATH=/bin" but not "PATHS=x"; a match
        // drops the inherited entry, so the caller's value is the one the child sees.
        for (const std::string& mine : env) replaced |= mine.compare(0, name.size() + 1, name + "=") == 0;
        if (!replaced) envp.push_back(*e);
    }
    envp.push_back(nullptr);

    ProgramRun run;
    int pipefd[2];
    // O_CLOEXEC keeps children started by other threads from holding the write end open, which
    // would delay end of file here; the dup2 copies don't carry the flag and survive execve.
    if (pipe2(pipefd, O_CLOEXEC) != 0) return run;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipefd[1], 1);
        dup2(pipefd[1], 2);
        execve(program.c_str(), argv.data(), envp.data());
        // _exit skips the exit handlers and the unflushed stdio buffers that fork copied from the
        // parent.
        _exit(127);
    }
    // While the parent held its own write end, read would never report end of file.
    close(pipefd[1]);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    std::array<char, 4096> buf;
    for (;;) {
        int wait = -1;
        if (timeoutSeconds > 0) {
            auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                run.timedOut = true;
                kill(pid, SIGKILL);
                break;
            }
            wait = int(left.count());
        }
        pollfd p{pipefd[0], POLLIN, 0};
        int ready = poll(&p, 1, wait);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) continue;
        ssize_t n = read(pipefd[0], buf.data(), buf.size());
        if (n <= 0) break;
        run.output.append(buf.data(), size_t(n));
    }
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    run.signaled = WIFSIGNALED(status);
    // SIGKILL is 9, so a run ended by it has status 137.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}
