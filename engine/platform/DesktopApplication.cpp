/*
 * Opens an address by starting xdg-open and collects its exit status later. Launch remembers the
 * process id without waiting; Poll asks about the remembered ids without blocking, logs a failed
 * exit and forgets the finished ones.
 */
#include "engine/platform/DesktopApplication.h"

#include "engine/log/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

extern char** environ;

namespace wisp {

std::string DesktopApplication::platformName() const {
    utsname name{};
    return ::uname(&name) == 0 ? name.sysname : "Linux";
}

bool DesktopApplication::Launch(const std::string& address) {
    // The address goes to the launcher as one argument: no shell ever parses it.
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t pid = 0;
    // The p variant searches PATH. It returns the error number itself rather than setting errno,
    // so rc is what strerror gets.
    int rc = ::posix_spawnp(&pid, program.c_str(), &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    if (rc != 0) {
        Log::Warning("Cannot open \"" + address + "\": xdg-open: " + std::strerror(rc));
        return false;
    }
    _launchers.push_back(pid);
    return true;
}

void DesktopApplication::Poll() {
    std::erase_if(_launchers, [](pid_t pid) {
        int status = 0;
        pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0))
            Log::Warning("xdg-open could not open the address (no browser set up?)");
        // With WNOHANG a launcher that still runs gives 0 and stays in the list. ECHILD means
        // there is no such child to wait for, so that id is dropped too.
        return done == pid || (done < 0 && errno == ECHILD);
    });
}

} // namespace wisp
