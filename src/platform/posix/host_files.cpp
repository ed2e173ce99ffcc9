// host_files.cpp: the file calls of host_files.h on a POSIX system.
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"
#include "platform/host_files.h"

namespace {

// Answers questions about names and moves bytes through file descriptors with direct system calls,
// keeping no state of its own between calls. The openers turn a name into a descriptor or
// FILE_ERROR; the read, write, seek and size calls take that descriptor until HostClose ends it.
// Sequential reads, writes and seeks share the descriptor's own position, which HostReadAt leaves
// alone. HostOpenRegular builds on the two kind queries and then checks again on the open file.
HostEntryKind KindOf(const struct stat& st) {
    if (S_ISREG(st.st_mode)) return HOST_REGULAR;
    if (S_ISDIR(st.st_mode)) return HOST_FOLDER;
    if (S_ISLNK(st.st_mode)) return HOST_LINK;
    return HOST_OTHER;
}

int Handle(int fd) {
    return fd < 0 ? FILE_ERROR : fd;
}

} // namespace

// lstat looks at the entry itself, so a dangling link is HOST_LINK here but HOST_NONE from
// HostTargetKindOf. Any failure gives HOST_NONE, an unsearchable parent folder included, so it
// does not prove the name is free.
HostEntryKind HostEntryKindOf(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 ? KindOf(st) : HOST_NONE;
}

HostEntryKind HostTargetKindOf(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 ? KindOf(st) : HOST_NONE;
}

// Resolves links, "." and ".."; the path must exist, and *canonical is left alone on failure.
bool HostCanonicalPath(const std::string& path, std::string* canonical) {
    char buf[PATH_MAX];
    if (!realpath(path.c_str(), buf)) return false;
    *canonical = buf;
    return true;
}

// Names come in the system's order, unsorted. A folder that cannot be opened looks the same as an
// empty one.
std::vector<std::string> HostFolderNames(const std::string& folder) {
    std::vector<std::string> names;
    DIR* d = opendir(folder.c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        // Copied at once, because the next readdir may overwrite the entry.
        std::string name = e->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
    return names;
}

bool HostMakeFolder(const std::string& path) {
    return mkdir(path.c_str(), 0755) == 0;
}

bool HostFolderWritable(const std::string& folder) {
    return access(folder.c_str(), W_OK) == 0;
}

bool HostRootInOthersFolder(const std::string& folder) {
    struct stat st;
    return geteuid() == 0 && stat(folder.c_str(), &st) == 0 && st.st_uid != 0;
}

int HostOpenRegular(const std::string& path, bool followLink, FileMode mode) {
    // What is not a regular file is never opened: opening a FIFO waits for
    // a writer, and opening a device can do things of its own.
    if ((followLink ? HostTargetKindOf(path) : HostEntryKindOf(path)) != HOST_REGULAR)
        return FILE_ERROR;
    int flags = mode == FILE_READ ? O_RDONLY : mode == FILE_WRITE ? O_WRONLY : O_RDWR;
    // Should a FIFO take the name after the check, O_NONBLOCK keeps a read open from waiting for a
    // writer.
    flags |= O_NONBLOCK | O_CLOEXEC;
    if (!followLink) flags |= O_NOFOLLOW;
    int fd = open(path.c_str(), flags);
    if (fd < 0) return FILE_ERROR;
    // The name may have changed since the look; the open file decides.
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        close(fd);
        return FILE_ERROR;
    }
    // Non-blocking mode was for the open alone; the other status flags stay as they are.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

// O_EXCL makes this fail when the name exists, even as a dangling link, so no existing file is
// overwritten.
int HostCreateNew(const std::string& path) {
    return Handle(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
}

// Follows a link and empties its target at the open, before anything is written.
int HostOpenThrough(const std::string& path) {
    return Handle(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
}

int HostOpenInput(const std::string& path) {
    return Handle(open(path.c_str(), O_RDONLY | O_CLOEXEC));
}

// Loops because read may deliver less than asked. A total below size means the end of the file; an
// error discards the count, though the position has already moved.
long HostRead(int handle, void* buffer, long size) {
    if (handle < 0 || size < 0) return FILE_ERROR;
    long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < size) {
        ssize_t n = read(handle, p + total, static_cast<size_t>(size - total));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FILE_ERROR;
        if (n == 0) break;
        total += n;
    }
    return total;
}

// Returns size or FILE_ERROR, never a partial count, yet part of the data may be written on
// failure.
long HostWrite(int handle, const void* buffer, long size) {
    if (handle < 0 || size < 0) return FILE_ERROR;
    long total = 0;
    auto* p = static_cast<const char*>(buffer);
    while (total < size) {
        ssize_t n = write(handle, p + total, static_cast<size_t>(size - total));
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0) return FILE_ERROR;
        total += n;
    }
    return total;
}

long HostSeek(int handle, long offset, int origin) {
    if (handle < 0) return FILE_ERROR;
    int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t r = lseek(handle, offset, whence);
    return r < 0 ? FILE_ERROR : static_cast<long>(r);
}

long HostSize(int handle) {
    struct stat st;
    if (handle < 0 || fstat(handle, &st) != 0) return FILE_ERROR;
    return static_cast<long>(st.st_size);
}

// With offset 1000 and 300 bytes delivered first, the next pass reads from 1300.
long HostReadAt(int handle, uint64_t offset, void* buffer, long size) {
    if (handle < 0 || size < 0) return FILE_ERROR;
    long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < size) {
        ssize_t n = pread(handle, p + total, static_cast<size_t>(size - total),
                          static_cast<off_t>(offset + static_cast<uint64_t>(total)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return FILE_ERROR;
        if (n == 0) break;
        total += n;
    }
    return total;
}

bool HostFlush(int handle) {
    return fsync(handle) == 0;
}

bool HostClose(int handle) {
    return handle >= 0 && close(handle) == 0;
}

// Fails when the new name exists, whereas HostReplace takes its place.
bool HostLink(const std::string& from, const std::string& to) {
    // linkat without AT_SYMLINK_FOLLOW names the entry itself, never what a
    // link points at.
    return linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0;
}

bool HostReplace(const std::string& from, const std::string& to) {
    return rename(from.c_str(), to.c_str()) == 0;
}

bool HostRemove(const std::string& path) {
    return unlink(path.c_str()) == 0;
}

void HostFlushFolder(const std::string& folder) {
    // An empty folder name stands for the current directory.
    int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

bool HostOwnRegularFile(const std::string& path) {
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid();
}

// Relative values are passed over; with neither variable absolute the result is empty.
std::string HostUserDataFolder() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/yunmira";
    const char* home = getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/yunmira";
    return "";
}

uint64_t HostRandomSeed() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    // Nanoseconds stay below 2^30, so the shifted seconds do not overlap them; the process id
    // tells apart processes that read the same time.
    return (static_cast<uint64_t>(ts.tv_sec) << 30) ^ static_cast<uint64_t>(ts.tv_nsec) ^
           (static_cast<uint64_t>(getpid()) << 16);
}
