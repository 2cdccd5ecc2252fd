/*
 * Gives the tests an X display: the one named in DISPLAY if there is one, otherwise a virtual
 * server started for this process. EnsureDisplay decides once and keeps the answer, with the
 * reason for a failure, for later calls. A started server puts its number in DISPLAY, so the call
 * must come before anything opens a window, and the server ends with the process.
 */
#include "TestDisplay.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace wisp::test {
namespace {

namespace fs = std::filesystem;

class Xvfb {
public:
    // _pid stays -1 until Start has succeeded, so only then is there a process to end.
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
        // Starting at 90 to 289 by process id spreads test programs that run at once: id 1234
        // begins at 124.
        for (int n = 90 + int(getpid() % 200); n < 500; ++n) {
            std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            if (fs::exists(socket) || fs::exists(lock)) continue;
            std::string display = ":" + std::to_string(n);
            pid_t pid = fork();
            if (pid == 0) {
                // Quiet, local only, tall enough for a phone-shaped window.
                int null = open("/dev/null", O_WRONLY);
                if (null >= 0) {
                    dup2(null, 1);
                    dup2(null, 2);
                }
                execl(program, program, display.c_str(), "-screen", "0", "1280x2400x24", "-nolisten", "tcp",
                      static_cast<char*>(nullptr));
                _exit(127);
            }
            if (pid < 0) {
                reason = "cannot start Xvfb";
                return false;
            }
            // Up once its socket appears; a display number taken meanwhile makes it exit.
            for (int i = 0; i < 200; ++i) {
                // Up to 200 looks 50 ms apart, so about ten seconds for each number.
                if (fs::exists(socket)) {
                    _pid = pid;
                    setenv("DISPLAY", display.c_str(), 1);
                    return true;
                }
                if (waitpid(pid, nullptr, WNOHANG) == pid) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
            }
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        reason = "Xvfb did not start on any free display";
        return false;
    }

private:
    pid_t _pid = -1;
};

} // namespace

bool EnsureDisplay(std::string& reason) {
    static std::string failure;
    // failure is declared first because this initialiser, run once, fills it.
    static bool ready = [] {
        const char* display = std::getenv("DISPLAY");
        if (display && *display) return true;
        // Static, so the server outlives this call and its destructor stops it at process exit.
        static Xvfb server;
        return server.Start(failure);
    }();
    reason = failure;
    return ready;
}

} // namespace wisp::test
