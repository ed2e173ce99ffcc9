// host_files.cpp: files through POSIX calls.
#include "platform/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

bool HostIsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool HostExists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

bool HostIsRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool HostIsSpecialFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
}

bool HostListDirectory(const std::string& path, std::vector<std::string>* names) {
    DIR* d = opendir(path.c_str());
    if (!d) return false;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != "..") names->push_back(name);
    }
    closedir(d);
    return true;
}

bool HostMakeDirectory(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0 || HostIsDirectory(path);
}

bool HostAbsolutePath(const std::string& path, std::string* absolute) {
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf)) return false;
    *absolute = buf;
    return true;
}

bool HostCanWriteDirectory(const std::string& path) {
    // A folder on a read-only file system, or one whose permissions keep
    // this user out, is not written into; root writes wherever it may.
    return access(path.c_str(), W_OK) == 0;
}

std::string HostUserDataDirectory() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/yunmira";
    const char* home = getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/yunmira";
    return "";
}

int HostOpen(const std::string& path, HostOpenMode mode) {
    int flags = mode == HostOpenMode::Read        ? O_RDONLY
                : mode == HostOpenMode::Write     ? O_WRONLY
                : mode == HostOpenMode::ReadWrite ? O_RDWR
                                                  : O_WRONLY | O_CREAT | O_TRUNC;
    int fd = open(path.c_str(), flags | O_CLOEXEC, 0644);
    return fd < 0 ? -1 : fd;
}

long HostRead(int handle, void* buffer, long size) {
    if (handle < 0 || size < 0) return -1;
    long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < size) {
        ssize_t n = read(handle, p + total, static_cast<size_t>(size - total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        total += n;
    }
    return total;
}

long HostReadAt(int handle, uint64_t offset, void* buffer, long size) {
    if (handle < 0 || size < 0) return -1;
    long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < size) {
        ssize_t n = pread(handle, p + total, static_cast<size_t>(size - total),
                          static_cast<off_t>(offset + static_cast<uint64_t>(total)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        total += n;
    }
    return total;
}

long HostWrite(int handle, const void* buffer, long size) {
    if (handle < 0 || size < 0) return -1;
    long total = 0;
    auto* p = static_cast<const char*>(buffer);
    while (total < size) {
        ssize_t n = write(handle, p + total, static_cast<size_t>(size - total));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return -1;
        total += n;
    }
    return total;
}

long HostSeek(int handle, long offset, int whence) {
    if (handle < 0) return -1;
    off_t r = lseek(handle, offset, whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END);
    return r < 0 ? -1 : static_cast<long>(r);
}

long HostFileSize(int handle) {
    struct stat st;
    if (handle < 0 || fstat(handle, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return static_cast<long>(st.st_size);
}

void HostClose(int handle) {
    if (handle >= 0) close(handle);
}

bool HostReplaceFile(const std::string& path, const void* data, size_t size,
                     bool (*hook)(int step)) {
    auto reached = [hook](int step) { return !hook || hook(step); };
    std::string temp = path + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // A stop at a step leaves everything as a crash there would.
    auto stop = [&] {
        close(fd);
        return false;
    };
    if (!reached(1)) return stop();
    const auto* bytes = static_cast<const uint8_t*>(data);
    long half = static_cast<long>(size / 2);
    bool ok = HostWrite(fd, bytes, half) == half;
    if (!reached(2)) return stop();
    long rest = static_cast<long>(size) - half;
    ok = ok && HostWrite(fd, bytes + half, rest) == rest;
    if (!reached(3)) return stop();
    ok = fsync(fd) == 0 && ok;
    fchmod(fd, 0644);
    ok = close(fd) == 0 && ok;
    if (!reached(4)) return false;
    if (!ok || rename(temp.c_str(), path.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    if (!reached(5)) return false;
    // The rename itself is made durable by syncing the directory.
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

bool HostLinkReplacing(const std::string& from, const std::string& to) {
    // A fresh name beside the target, linked and then renamed over it.
    std::string temp = to + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    close(fd);
    unlink(temp.c_str());
    if (link(from.c_str(), temp.c_str()) != 0) return false;
    if (rename(temp.c_str(), to.c_str()) == 0) return true;
    unlink(temp.c_str());
    return false;
}
