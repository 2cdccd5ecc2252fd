/*
 * Finds or starts an X server once per process and remembers the outcome. EnsureDisplay keeps a
 * DISPLAY that is already set; otherwise a static Xvfb object forks the server, learns its display
 * number through a pipe, exports it, and stops the server when statics are destroyed at exit.
 */
#include "support/TestDisplay.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <string>

namespace wisp::test {
namespace {

class Xvfb {
public:
    ~Xvfb() {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            waitpid(_pid, nullptr, 0);
        }
    }

    bool Start(std::string& reason) {
        const char* program = "/usr/bin/Xvfb";
        if (access(program, X_OK) != 0) {
            reason = "Xvfb is not installed (tools/install-deps.sh installs it)";
            return false;
        }
        // Xvfb picks a free display number itself and writes it to the pipe once it listens,
        // so test programs running side by side never share or race for one.
        int pipefd[2];
        // A plain pipe, without close-on-exec: Xvfb has to inherit the write end across execl.
        if (pipe(pipefd) != 0) {
            reason = "no pipe";
            return false;
        }
        pid_t pid = fork();
        if (pid == 0) {
            close(pipefd[0]);
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, 1);
                dup2(null, 2);
            }
            std::string fd = std::to_string(pipefd[1]);
            // Tall enough for a phone-shaped window; local connections only.
            execl(program, program, "-displayfd", fd.c_str(), "-screen", "0", "1280x2400x24", "-nolisten", "tcp",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        // With this copy closed, the read below ends if Xvfb dies without writing a number.
        close(pipefd[1]);
        if (pid < 0) {
            close(pipefd[0]);
            reason = "cannot start Xvfb";
            return false;
        }
        std::string number;
        char c;
        while (read(pipefd[0], &c, 1) == 1 && c != '\n') number += c;
        close(pipefd[0]);
        if (number.empty()) {
            waitpid(pid, nullptr, 0);
            reason = "Xvfb did not start";
            return false;
        }
        // Set only after success, so the destructor doesn't signal a process that has already been
        // reaped.
        _pid = pid;
        setenv("DISPLAY", (":" + number).c_str(), 1);
        return true;
    }

private:
    pid_t _pid = -1;
};

}  // namespace

bool EnsureDisplay(std::string& reason) {
    static std::string failure;
    // The initializer runs once, even with several threads calling, so a failed start isn't
    // retried and later calls get the same reason.
    static bool ready = [] {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return true;
        static Xvfb server;
        return server.Start(failure);
    }();
    reason = failure;
    return ready;
}

}  // namespace wisp::test
