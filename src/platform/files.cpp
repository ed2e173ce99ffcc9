// files.cpp: game paths resolved inside the game folder, and file handles.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/big5.h"

namespace {

std::string GameDir = ".";
AtomicWriteHook WriteHook = nullptr;

bool Reached(int step) {
    return !WriteHook || WriteHook(step);
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// ASCII case folding only: in UTF-8 no byte of a multi-byte character is
// ASCII, so folding cannot merge two different Chinese names.
bool SameNameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if (ca >= 'A' && ca <= 'Z') ca = static_cast<unsigned char>(ca + 32);
        if (cb >= 'A' && cb <= 'Z') cb = static_cast<unsigned char>(cb + 32);
        if (ca != cb) return false;
    }
    return *a == *b;
}

// Finds the entry of dir named like component: exactly first, then ignoring
// case. Returns "" when there is none.
std::string FindEntry(const std::string& dir, const std::string& component) {
    if (Exists(dir + "/" + component)) return component;
    DIR* d = opendir(dir.c_str());
    if (!d) return "";
    std::string found;
    while (dirent* e = readdir(d)) {
        if (SameNameIgnoringCase(e->d_name, component.c_str())) {
            found = e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

} // namespace

bool SetGameDirectory(const std::string& hostPath) {
    char buf[PATH_MAX];
    if (!realpath(hostPath.c_str(), buf) || !IsDirectory(buf)) return false;
    GameDir = buf;
    return true;
}

const std::string& GameDirectory() {
    return GameDir;
}

bool ResolveGamePath(const char* gamePath, bool mayCreate, std::string* hostPath) {
    if (!gamePath || !*gamePath) return false;
    if (gamePath[0] == '\\' || gamePath[0] == '/') return false;
    if (std::strchr(gamePath, ':')) return false; // "C:\..." and the like

    // Host names are UTF-8; the game's names are Big5 (ASCII passes unchanged).
    std::string path = Utf8FromBig5(gamePath);
    std::vector<std::string> components;
    std::string current;
    for (char c : path + '\\') {
        if (c == '\\' || c == '/') {
            if (current == "..") return false;
            if (!current.empty() && current != ".") components.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (components.empty()) return false;

    std::string resolved = GameDir;
    for (size_t i = 0; i < components.size(); ++i) {
        std::string entry = FindEntry(resolved, components[i]);
        bool last = i + 1 == components.size();
        if (entry.empty()) {
            if (!(last && mayCreate)) return false;
            entry = components[i];
        }
        resolved += "/" + entry;
        if (!last && !IsDirectory(resolved)) return false;
    }
    if (IsDirectory(resolved)) return false;
    *hostPath = resolved;
    return true;
}

int FileOpen(const char* gamePath, FileMode mode) {
    std::string host;
    if (!ResolveGamePath(gamePath, false, &host)) return FILE_ERROR;
    int flags = mode == FILE_READ ? O_RDONLY : mode == FILE_WRITE ? O_WRONLY : O_RDWR;
    int fd = open(host.c_str(), flags | O_CLOEXEC);
    return fd < 0 ? FILE_ERROR : fd;
}

int FileCreate(const char* gamePath) {
    std::string host;
    if (!ResolveGamePath(gamePath, true, &host)) return FILE_ERROR;
    int fd = open(host.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return fd < 0 ? FILE_ERROR : fd;
}

long FileRead(int handle, void* buffer, long size) {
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

long FileWrite(int handle, const void* buffer, long size) {
    if (handle < 0 || size < 0) return FILE_ERROR;
    long total = 0;
    auto* p = static_cast<const char*>(buffer);
    while (total < size) {
        ssize_t n = write(handle, p + total, static_cast<size_t>(size - total));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return FILE_ERROR;
        total += n;
    }
    return total;
}

long FileSeek(int handle, long offset, FileOrigin origin) {
    if (handle < 0) return FILE_ERROR;
    int whence = origin == FILE_BEGIN ? SEEK_SET : origin == FILE_CURRENT ? SEEK_CUR : SEEK_END;
    off_t r = lseek(handle, offset, whence);
    return r < 0 ? FILE_ERROR : static_cast<long>(r);
}

long FileSize(int handle) {
    struct stat st;
    if (handle < 0 || fstat(handle, &st) != 0) return FILE_ERROR;
    return static_cast<long>(st.st_size);
}

void FileClose(int handle) {
    if (handle >= 0) close(handle);
}

bool GameFileExists(const char* gamePath) {
    std::string host;
    return ResolveGamePath(gamePath, false, &host);
}

bool ReadHostFile(const std::string& hostPath, size_t maxBytes, std::vector<uint8_t>* out) {
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > maxBytes) {
        close(fd);
        return false;
    }
    out->resize(static_cast<size_t>(st.st_size));
    long n = FileRead(fd, out->data(), static_cast<long>(out->size()));
    close(fd);
    if (n < 0) return false;
    out->resize(static_cast<size_t>(n));
    return true;
}

bool ReadGameFile(const char* gamePath, size_t maxBytes, std::vector<uint8_t>* out) {
    std::string host;
    return ResolveGamePath(gamePath, false, &host) && ReadHostFile(host, maxBytes, out);
}

void SetAtomicWriteHook(AtomicWriteHook hook) {
    WriteHook = hook;
}

bool WriteHostFileAtomic(const std::string& hostPath, const void* data, size_t size) {
    std::string temp = hostPath + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    // A stop at a step leaves everything as a crash there would.
    auto stop = [&] {
        close(fd);
        return false;
    };
    if (!Reached(1)) return stop();
    const auto* bytes = static_cast<const uint8_t*>(data);
    long half = static_cast<long>(size / 2);
    bool ok = FileWrite(fd, bytes, half) == half;
    if (!Reached(2)) return stop();
    long rest = static_cast<long>(size) - half;
    ok = ok && FileWrite(fd, bytes + half, rest) == rest;
    if (!Reached(3)) return stop();
    ok = fsync(fd) == 0 && ok;
    fchmod(fd, 0644);
    ok = close(fd) == 0 && ok;
    if (!Reached(4)) return false;
    if (!ok || rename(temp.c_str(), hostPath.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    if (!Reached(5)) return false;
    // The rename itself is made durable by syncing the directory.
    std::string dir =
        hostPath.substr(0, hostPath.rfind('/') == std::string::npos ? 0 : hostPath.rfind('/'));
    int dfd = open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

bool WriteGameFileAtomic(const char* gamePath, const void* data, size_t size) {
    std::string host;
    return ResolveGamePath(gamePath, true, &host) && WriteHostFileAtomic(host, data, size);
}
