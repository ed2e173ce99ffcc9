// files.cpp: game paths resolved inside the game folder, and file handles.
#include "platform/files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/big5.h"

namespace {

std::string GameDir = ".";
std::string WriteDir; // the per-game folder ("" when there is no home)
bool GameDirWritable = true;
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

// FNV-1a: a short, stable name for a path.
uint32_t PathHash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

std::string PerGameName(const std::string& gameDir) {
    std::string base = gameDir.substr(gameDir.rfind('/') + 1);
    if (base.empty()) base = "root";
    for (char& c : base)
        if (c == ' ' || c == '\\' || c == ':') c = '_';
    char hash[16];
    std::snprintf(hash, sizeof hash, "-%08x", PathHash(gameDir));
    return base + hash;
}

// Splits a game path into its components; false for a refused path.
bool SplitGamePath(const char* gamePath, std::vector<std::string>* components) {
    if (!gamePath || !*gamePath) return false;
    if (gamePath[0] == '\\' || gamePath[0] == '/') return false;
    if (std::strchr(gamePath, ':')) return false; // "C:\..." and the like

    // Host names are UTF-8; the game's names are Big5 (ASCII passes unchanged).
    std::string path = Utf8FromBig5(gamePath);
    std::string current;
    for (char c : path + '\\') {
        if (c == '\\' || c == '/') {
            if (current == "..") return false;
            if (!current.empty() && current != ".") components->push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    return !components->empty();
}

// Resolves components inside base. mayCreate lets the last one be missing;
// makeFolders also creates the missing folders on the way.
bool ResolveUnder(const std::string& base, const std::vector<std::string>& components,
                  bool mayCreate, bool makeFolders, std::string* hostPath) {
    if (base.empty()) return false;
    if (makeFolders && !MakeHostDirectories(base)) return false;
    std::string resolved = base;
    for (size_t i = 0; i < components.size(); ++i) {
        std::string entry = FindEntry(resolved, components[i]);
        bool last = i + 1 == components.size();
        if (entry.empty()) {
            if (!(last && mayCreate) && !(!last && makeFolders)) return false;
            entry = components[i];
        }
        resolved += "/" + entry;
        if (!last && makeFolders && !IsDirectory(resolved) && mkdir(resolved.c_str(), 0755) != 0)
            return false;
        if (!last && !IsDirectory(resolved)) return false;
    }
    if (IsDirectory(resolved)) return false;
    *hostPath = resolved;
    return true;
}

} // namespace

std::string UserDataDirectory() {
    const char* xdg = getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/yunmira";
    const char* home = getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/yunmira";
    return "";
}

bool MakeHostDirectories(const std::string& hostPath) {
    if (hostPath.empty()) return false;
    if (IsDirectory(hostPath)) return true;
    size_t slash = hostPath.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeHostDirectories(hostPath.substr(0, slash)))
        return false;
    return mkdir(hostPath.c_str(), 0755) == 0 || IsDirectory(hostPath);
}

bool SetGameDirectory(const std::string& hostPath) {
    char buf[PATH_MAX];
    if (!realpath(hostPath.c_str(), buf) || !IsDirectory(buf)) return false;
    GameDir = buf;
    // A folder on a read-only file system, or one whose permissions keep
    // this user out, is not written into; root writes wherever it may.
    GameDirWritable = access(GameDir.c_str(), W_OK) == 0;
    std::string users = UserDataDirectory();
    WriteDir = users.empty() ? "" : users + "/" + PerGameName(GameDir);
    return true;
}

const std::string& GameDirectory() {
    return GameDir;
}

bool GameDirectoryWritable() {
    return GameDirWritable;
}

const std::string& PerGameDirectory() {
    return WriteDir;
}

bool ResolveGamePath(const char* gamePath, bool mayCreate, std::string* hostPath) {
    std::vector<std::string> components;
    if (!SplitGamePath(gamePath, &components)) return false;
    if (GameDirWritable) return ResolveUnder(GameDir, components, mayCreate, false, hostPath);
    // The player's copy comes first; what the game creates goes there too.
    if (ResolveUnder(WriteDir, components, false, false, hostPath)) return true;
    if (mayCreate) return ResolveUnder(WriteDir, components, true, true, hostPath);
    return ResolveUnder(GameDir, components, false, false, hostPath);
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

int CreateHostOutput(const std::string& hostPath) {
    int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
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
    // A path that exists and is not a regular file (a symbolic link, a FIFO,
    // a device) is written through: a rename would replace the link or the
    // node itself, not what it stands for.
    struct stat st;
    if (lstat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        int fd = open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) return false;
        bool ok = FileWrite(fd, data, static_cast<long>(size)) == static_cast<long>(size);
        close(fd);
        return ok;
    }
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

bool LinkGameFile(const char* fromGamePath, const char* toGamePath) {
    std::string from, to;
    if (!ResolveGamePath(fromGamePath, false, &from) || !ResolveGamePath(toGamePath, true, &to))
        return false;
    // A fresh name beside the target, linked and then renamed over it.
    std::string temp = to + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    close(fd);
    unlink(temp.c_str());
    if (link(from.c_str(), temp.c_str()) == 0) {
        if (rename(temp.c_str(), to.c_str()) == 0) return true;
        unlink(temp.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    return ReadHostFile(from, size_t{1} << 30, &bytes) &&
           WriteHostFileAtomic(to, bytes.data(), bytes.size());
}

bool WriteGameFileAtomic(const char* gamePath, const void* data, size_t size) {
    std::string host;
    return ResolveGamePath(gamePath, true, &host) && WriteHostFileAtomic(host, data, size);
}
