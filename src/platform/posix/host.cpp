// host.cpp: the operating system services both backends share: clocks,
// sleeping, local time, the single-instance lock and starting and running
// programs.
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/host_processes.h"
#include "platform/processes.h"

uint64_t HostMonotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

void HostSleepUntilNs(uint64_t deadlineNs) {
    timespec ts;
    ts.tv_sec = static_cast<time_t>(deadlineNs / 1000000000ull);
    ts.tv_nsec = static_cast<long>(deadlineNs % 1000000000ull);
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {}
}

PlatformLocalTime PlatformGetLocalTime() {
    time_t now = time(nullptr);
    tm t;
    localtime_r(&now, &t);
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, t.tm_wday};
}

uint32_t PlatformUnixTime() {
    return static_cast<uint32_t>(time(nullptr));
}

static std::string RuntimeDirectory() {
    const char* xdg = getenv("XDG_RUNTIME_DIR");
    if (xdg && *xdg) return xdg;
    std::string dir = "/tmp/yunmira-" + std::to_string(getuid());
    mkdir(dir.c_str(), 0700);
    return dir;
}

bool PlatformAcquireInstanceLock(const std::string& lockName) {
    // One lock file per user (the runtime directory is the user's) and per
    // desktop; the descriptor stays open, and so locked, until the process ends.
    std::string key = lockName + "|" + PlatformDesktopIdentity();
    char hash[32];
    std::snprintf(hash, sizeof hash, "%016zx", std::hash<std::string>{}(key));
    std::string path = RuntimeDirectory() + "/yunmira-" + hash + ".lock";
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return true; // without a runtime directory nobody can be kept out
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    return true;
}

std::string PlatformProgramDirectory() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return ".";
    buf[n] = 0;
    std::string path(buf);
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

std::string HostProgramFile(const char* programName) {
    std::string path = PlatformProgramDirectory() + "/" + programName;
    return access(path.c_str(), X_OK) == 0 ? path : "";
}

bool HostStartDetached(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // Fork twice so that the program is nobody's child of ours: it is neither
    // waited for nor left behind as a zombie.
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        setsid();
        pid_t grandchild = fork();
        if (grandchild == 0) {
            execv(path.c_str(), argv.data());
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool PlatformRunProgram(const std::string& program, const std::vector<std::string>& args,
                        bool quiet, std::string* errors) {
    constexpr size_t MaxErrorBytes = 64 * 1024;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The pipe's own ends are closed in the child by the exec: only its
    // standard error holds the writing end, so the reading ends with it.
    int ends[2] = {-1, -1};
    if (errors) {
        errors->clear();
        if (pipe2(ends, O_CLOEXEC) != 0) return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (errors) posix_spawn_file_actions_adddup2(&actions, ends[1], 2);
    pid_t child = -1;
    int failed = posix_spawnp(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (errors) {
        close(ends[1]);
        char buffer[4096];
        for (;;) {
            ssize_t n = read(ends[0], buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            size_t room = MaxErrorBytes - std::min(errors->size(), MaxErrorBytes);
            errors->append(buffer, std::min(static_cast<size_t>(n), room));
        }
        close(ends[0]);
        while (!errors->empty() && (errors->back() == '\n' || errors->back() == '\r'))
            errors->pop_back();
    }
    if (failed) {
        if (errors) *errors = "cannot start " + program;
        return false;
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0)
        if (errno != EINTR) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
