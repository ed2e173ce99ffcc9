// files.cpp: game paths resolved inside the game folder, and file handles.
#include "platform/files.h"

#include <cstdio>
#include <cstring>

#include "platform/big5.h"
#include "platform/host_files.h"

namespace {

std::string GameDir = ".";
std::string WriteDir; // the per-game folder ("" when there is no home)
bool GameDirWritable = true;
AtomicWriteHook WriteHook = nullptr;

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
    if (HostExists(dir + "/" + component)) return component;
    std::vector<std::string> names;
    if (!HostListDirectory(dir, &names)) return "";
    for (const std::string& name : names)
        if (SameNameIgnoringCase(name.c_str(), component.c_str())) return name;
    return "";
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
        if (!last && makeFolders && !HostMakeDirectory(resolved)) return false;
        if (!last && !HostIsDirectory(resolved)) return false;
    }
    if (HostIsDirectory(resolved)) return false;
    *hostPath = resolved;
    return true;
}

} // namespace

std::string UserDataDirectory() {
    return HostUserDataDirectory();
}

bool MakeHostDirectories(const std::string& hostPath) {
    if (hostPath.empty()) return false;
    if (HostIsDirectory(hostPath)) return true;
    size_t slash = hostPath.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeHostDirectories(hostPath.substr(0, slash)))
        return false;
    return HostMakeDirectory(hostPath);
}

bool SetGameDirectory(const std::string& hostPath) {
    std::string absolute;
    if (!HostAbsolutePath(hostPath, &absolute) || !HostIsDirectory(absolute)) return false;
    GameDir = absolute;
    GameDirWritable = HostCanWriteDirectory(GameDir);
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
    return HostOpen(host, mode == FILE_READ    ? HostOpenMode::Read
                          : mode == FILE_WRITE ? HostOpenMode::Write
                                               : HostOpenMode::ReadWrite);
}

int FileCreate(const char* gamePath) {
    std::string host;
    if (!ResolveGamePath(gamePath, true, &host)) return FILE_ERROR;
    return HostOpen(host, HostOpenMode::Create);
}

long FileRead(int handle, void* buffer, long size) {
    return HostRead(handle, buffer, size);
}

long FileWrite(int handle, const void* buffer, long size) {
    return HostWrite(handle, buffer, size);
}

long FileSeek(int handle, long offset, FileOrigin origin) {
    return HostSeek(handle, offset, origin == FILE_BEGIN ? 0 : origin == FILE_CURRENT ? 1 : 2);
}

long FileSize(int handle) {
    return HostFileSize(handle);
}

void FileClose(int handle) {
    HostClose(handle);
}

bool GameFileExists(const char* gamePath) {
    std::string host;
    return ResolveGamePath(gamePath, false, &host);
}

bool ReadHostFile(const std::string& hostPath, size_t maxBytes, std::vector<uint8_t>* out) {
    int handle = HostOpen(hostPath, HostOpenMode::Read);
    if (handle < 0) return false;
    long size = HostFileSize(handle);
    if (size < 0 || static_cast<size_t>(size) > maxBytes) {
        HostClose(handle);
        return false;
    }
    out->resize(static_cast<size_t>(size));
    long n = HostRead(handle, out->data(), size);
    HostClose(handle);
    if (n < 0) return false;
    out->resize(static_cast<size_t>(n));
    return true;
}

bool IsHostFile(const std::string& hostPath) {
    return HostIsRegularFile(hostPath);
}

std::vector<std::string> ListHostDirectory(const std::string& hostPath) {
    std::vector<std::string> names;
    HostListDirectory(hostPath, &names);
    return names;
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
    if (HostIsSpecialFile(hostPath)) {
        int handle = HostOpen(hostPath, HostOpenMode::Create);
        if (handle < 0) return false;
        bool ok = HostWrite(handle, data, static_cast<long>(size)) == static_cast<long>(size);
        HostClose(handle);
        return ok;
    }
    return HostReplaceFile(hostPath, data, size, WriteHook);
}

bool LinkGameFile(const char* fromGamePath, const char* toGamePath) {
    std::string from, to;
    if (!ResolveGamePath(fromGamePath, false, &from) || !ResolveGamePath(toGamePath, true, &to))
        return false;
    if (HostLinkReplacing(from, to)) return true;
    std::vector<uint8_t> bytes;
    return ReadHostFile(from, size_t{1} << 30, &bytes) &&
           WriteHostFileAtomic(to, bytes.data(), bytes.size());
}

bool WriteGameFileAtomic(const char* gamePath, const void* data, size_t size) {
    std::string host;
    return ResolveGamePath(gamePath, true, &host) && WriteHostFileAtomic(host, data, size);
}
