// files.cpp: game paths resolved inside the game folder, file handles, and
// the writers that never write through a name. The system's own calls are
// those of host_files.h.
#include "platform/files.h"

#include <cstdio>
#include <cstring>

#include "platform/big5.h"
#include "platform/host_files.h"
#include "platform/install_paths.h"

namespace {

std::string GameDir = ".";
std::string WriteDir; // the per-game folder ("" when there is no home)
bool GameDirWritable = true;
const char* KeptBecause = nullptr; // why a game folder is not written into
AtomicWriteHook WriteHook = nullptr;

// A temporary file of a write is NAME + TempMark + TempLetters letters or
// digits; only names of exactly that shape are ever taken for leftovers.
constexpr const char* TempMark = ".yunmira-";
constexpr size_t TempLetters = 6;
constexpr int TempTries = 100;

bool Reached(int step) {
    return !WriteHook || WriteHook(step);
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
    if (HostEntryKindOf(dir + "/" + component) != HOST_NONE) return component;
    for (const std::string& name : HostFolderNames(dir))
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

bool Inside(const std::string& base, const std::string& path) {
    if (path == base) return true;
    if (base == "/") return path.size() > 1 && path[0] == '/';
    return path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
           path[base.size()] == '/';
}

std::string FolderOf(const std::string& hostPath) {
    size_t slash = hostPath.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : hostPath.substr(0, slash);
}

std::string NameOf(const std::string& hostPath) {
    return hostPath.substr(hostPath.rfind('/') + 1);
}

// A game path looked up in one folder (base).
struct Lookup {
    GameFileState state = GAME_FILE_MISSING;
    std::string base;   // the base folder, canonical
    std::string folder; // the canonical folder that holds, or would hold, the file
    std::string name;   // the file's name in it
    std::string path;   // the canonical path of the regular file (GAME_FILE_THERE)
};

// Walks the first count components, the folders of the path, from base,
// making the missing ones when make. True when every one is a folder
// inside base; l->folder is then the last one, canonical.
bool WalkFolders(const std::string& base, const std::vector<std::string>& components, size_t count,
                 bool make, Lookup* l) {
    if (base.empty() || (make && !MakeHostDirectories(base))) return false;
    // The game folder is canonical already (SetGameDirectory).
    if (base == GameDir)
        l->base = GameDir;
    else if (!HostCanonicalPath(base, &l->base))
        return false;
    std::string folder = l->base;
    for (size_t i = 0; i < count; ++i) {
        std::string entry = FindEntry(folder, components[i]);
        if (entry.empty()) {
            if (!make) return false;
            entry = components[i];
            HostMakeFolder(folder + "/" + entry);
        }
        // A folder that is no link stays canonical; only a link is resolved.
        std::string next = folder + "/" + entry;
        HostEntryKind kind = HostEntryKindOf(next);
        if (kind == HOST_LINK) {
            if (!HostCanonicalPath(next, &next)) return false;
            if (!Inside(l->base, next)) {
                l->state = GAME_FILE_LINK_OUT;
                return false;
            }
            kind = HostEntryKindOf(next);
        }
        if (kind != HOST_FOLDER) return false;
        folder = next;
    }
    l->folder = folder;
    return true;
}

// The file a reader would open in base.
Lookup Find(const std::string& base, const std::vector<std::string>& components) {
    Lookup l;
    if (!WalkFolders(base, components, components.size() - 1, false, &l)) return l;
    l.name = FindEntry(l.folder, components.back());
    if (l.name.empty()) return l;
    std::string at = l.folder + "/" + l.name;
    HostEntryKind kind = HostEntryKindOf(at);
    if (kind == HOST_LINK) {
        if (!HostCanonicalPath(at, &at)) return l; // a link to nothing
        if (!Inside(l.base, at)) {
            l.state = GAME_FILE_LINK_OUT;
            return l;
        }
        kind = HostEntryKindOf(at);
    }
    l.state = kind == HOST_REGULAR ? GAME_FILE_THERE
              : kind == HOST_NONE  ? GAME_FILE_MISSING
                                   : GAME_FILE_NOT_REGULAR;
    l.path = at;
    return l;
}

// Where a write goes in base: the canonical folder and the name there.
// False when a folder is missing (and not made), leads out, or the name is
// a folder.
bool Target(const std::string& base, const std::vector<std::string>& components, bool makeFolders,
            Lookup* l) {
    if (!WalkFolders(base, components, components.size() - 1, makeFolders, l)) return false;
    l->name = FindEntry(l->folder, components.back());
    if (l->name.empty()) l->name = components.back();
    if (HostEntryKindOf(l->folder + "/" + l->name) == HOST_FOLDER) {
        l->state = GAME_FILE_NOT_REGULAR;
        return false;
    }
    return true;
}

Lookup FindGameFile(const char* gamePath) {
    std::vector<std::string> components;
    if (!SplitGamePath(gamePath, &components)) {
        Lookup refused;
        refused.state = GAME_FILE_BAD_NAME;
        return refused;
    }
    // The player's copy comes first.
    if (!GameDirWritable) {
        Lookup own = Find(WriteDir, components);
        if (own.state != GAME_FILE_MISSING) return own;
    }
    return Find(GameDir, components);
}

bool TargetGameFile(const char* gamePath, Lookup* l) {
    std::vector<std::string> components;
    if (!SplitGamePath(gamePath, &components)) return false;
    // What the game creates goes into the per-game folder of a read-only one.
    if (GameDirWritable) return Target(GameDir, components, false, l);
    return Target(WriteDir, components, true, l);
}

bool ReadWhole(int fd, size_t maxBytes, std::vector<uint8_t>* out) {
    if (fd == FILE_ERROR) return false;
    long size = HostSize(fd);
    if (size < 0 || static_cast<unsigned long>(size) > maxBytes) {
        HostClose(fd);
        return false;
    }
    out->resize(static_cast<size_t>(size));
    long n = HostRead(fd, out->data(), size);
    HostClose(fd);
    if (n < 0) return false;
    out->resize(static_cast<size_t>(n));
    return true;
}

bool IsTemporaryOf(const std::string& entry, const std::string& name) {
    std::string prefix = name + TempMark;
    if (entry.size() != prefix.size() + TempLetters || entry.compare(0, prefix.size(), prefix) != 0)
        return false;
    for (size_t i = prefix.size(); i < entry.size(); ++i) {
        char c = entry[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

// Removes what a killed write of name left in folder: regular files of this
// user with the temporaries' exact shape, and nothing else.
void RemoveLeftovers(const std::string& folder, const std::string& name) {
    for (const std::string& entry : HostFolderNames(folder))
        if (IsTemporaryOf(entry, name) && HostOwnRegularFile(folder + "/" + entry))
            HostRemove(folder + "/" + entry);
}

// A short random text of letters and digits, for names of temporary files.
std::string RandomName(size_t length) {
    static const char Letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static uint64_t state = 0;
    if (state == 0) state = HostRandomSeed() ^ 0x9E3779B97F4A7C15ull;
    std::string name;
    for (size_t i = 0; i < length; ++i) {
        // splitmix64: names only need to differ, not to be secret; the
        // exclusive create takes another when one is taken.
        uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        name += Letters[(z ^ (z >> 31)) % (sizeof Letters - 1)];
    }
    return name;
}

// Makes something new under a temporary name of name in folder: make(temp)
// is tried on fresh names while the one it was given is taken. True, with
// *temp the name made, when it succeeds; false when it fails for another
// reason, or every name tried was taken.
template <typename Make>
bool MakeTemporary(const std::string& folder, const std::string& name, Make make,
                   std::string* temp) {
    for (int i = 0; i < TempTries; ++i) {
        *temp = folder + "/" + name + TempMark + RandomName(TempLetters);
        if (make(*temp)) return true;
        if (HostEntryKindOf(*temp) == HOST_NONE) return false; // not a clash
    }
    return false;
}

// Writes a fresh regular file in folder and renames it over name there, so
// the name is replaced whatever it was (a link is replaced, not followed).
bool ReplaceInFolder(const std::string& folder, const std::string& name, const void* data,
                     size_t size) {
    RemoveLeftovers(folder, name);
    std::string temp;
    int fd = FILE_ERROR;
    auto create = [&fd](const std::string& path) {
        fd = HostCreateNew(path);
        return fd != FILE_ERROR;
    };
    if (!MakeTemporary(folder, name, create, &temp)) return false;
    // A stop at a step leaves everything as a crash there would.
    auto stop = [&] {
        HostClose(fd);
        return false;
    };
    if (!Reached(1)) return stop();
    const auto* bytes = static_cast<const uint8_t*>(data);
    long half = static_cast<long>(size / 2);
    bool ok = HostWrite(fd, bytes, half) == half;
    if (!Reached(2)) return stop();
    long rest = static_cast<long>(size) - half;
    ok = ok && HostWrite(fd, bytes + half, rest) == rest;
    if (!Reached(3)) return stop();
    ok = HostFlush(fd) && ok;
    ok = HostClose(fd) && ok;
    if (!Reached(4)) return false;
    if (!ok || !HostReplace(temp, folder + "/" + name)) {
        HostRemove(temp);
        return false;
    }
    if (!Reached(5)) return false;
    // The rename itself is made durable by syncing the folder.
    HostFlushFolder(folder);
    return true;
}

} // namespace

std::string UserDataDirectory() {
    return HostUserDataFolder();
}

bool MakeHostDirectories(const std::string& hostPath) {
    if (hostPath.empty()) return false;
    if (HostTargetKindOf(hostPath) == HOST_FOLDER) return true;
    size_t slash = hostPath.rfind('/');
    if (slash != std::string::npos && slash > 0 && !MakeHostDirectories(hostPath.substr(0, slash)))
        return false;
    return HostMakeFolder(hostPath) || HostTargetKindOf(hostPath) == HOST_FOLDER;
}

bool SetGameDirectory(const std::string& hostPath) {
    std::string canonical;
    if (!HostCanonicalPath(hostPath, &canonical) || HostEntryKindOf(canonical) != HOST_FOLDER)
        return false;
    GameDir = canonical;
    // A folder on a read-only file system, or one whose permissions keep
    // this user out, is not written into. Neither is one that came with the
    // program (its files would outlive the package) nor, for root, another
    // user's folder (root's files there would lock its owner out of them):
    // root may write anywhere, and would otherwise be the one player whose
    // saves land in the game folder.
    if (!HostFolderWritable(GameDir))
        KeptBecause = "read-only";
    else if (UnderInstalledPrefix(GameDir))
        KeptBecause = "installed with the program";
    else if (HostRootInOthersFolder(GameDir))
        KeptBecause = "another user's folder";
    else
        KeptBecause = nullptr;
    GameDirWritable = KeptBecause == nullptr;
    std::string users = UserDataDirectory();
    WriteDir = users.empty() ? "" : users + "/" + PerGameName(GameDir);
    return true;
}

std::string GameDirectoryRefusal(const std::string& hostPath) {
    return (HostTargetKindOf(hostPath) != HOST_NONE ? "not a folder: " : "no such game folder: ") +
           hostPath;
}

const std::string& GameDirectory() {
    return GameDir;
}

bool GameDirectoryWritable() {
    return GameDirWritable;
}

const char* GameDirectoryKeptBecause() {
    return KeptBecause;
}

const std::string& PerGameDirectory() {
    return WriteDir;
}

bool ResolveGamePath(const char* gamePath, bool mayCreate, std::string* hostPath) {
    if (mayCreate) {
        Lookup l;
        if (!TargetGameFile(gamePath, &l)) return false;
        *hostPath = l.folder + "/" + l.name;
        return true;
    }
    Lookup l = FindGameFile(gamePath);
    if (l.state != GAME_FILE_THERE) return false;
    *hostPath = l.path;
    return true;
}

GameFileState GameFileStatus(const char* gamePath) {
    return FindGameFile(gamePath).state;
}

const char* GameFileStateText(GameFileState state) {
    switch (state) {
    case GAME_FILE_THERE:
        return "there";
    case GAME_FILE_MISSING:
        return "missing";
    case GAME_FILE_BAD_NAME:
        return "refused: the name leaves the game folder";
    case GAME_FILE_LINK_OUT:
        return "refused: a link out of the game folder";
    case GAME_FILE_NOT_REGULAR:
        return "refused: not a regular file";
    }
    return "refused";
}

bool MakeGameSubfolder(const char* gamePath) {
    std::vector<std::string> components;
    if (!SplitGamePath(gamePath, &components)) return false;
    Lookup l;
    return WalkFolders(GameDirWritable ? GameDir : WriteDir, components, components.size(), true,
                       &l);
}

int FileOpen(const char* gamePath, FileMode mode) {
    Lookup l = FindGameFile(gamePath);
    return l.state == GAME_FILE_THERE ? HostOpenRegular(l.path, false, mode) : FILE_ERROR;
}

int CreateHostOutput(const std::string& hostPath) {
    return HostOpenThrough(hostPath);
}

long FileRead(int handle, void* buffer, long size) {
    return HostRead(handle, buffer, size);
}

long FileWrite(int handle, const void* buffer, long size) {
    return HostWrite(handle, buffer, size);
}

long FileSeek(int handle, long offset, FileOrigin origin) {
    return HostSeek(handle, offset, origin);
}

long FileSize(int handle) {
    return HostSize(handle);
}

void FileClose(int handle) {
    if (handle >= 0) HostClose(handle);
}

bool GameFileExists(const char* gamePath) {
    return GameFileStatus(gamePath) == GAME_FILE_THERE;
}

bool ReadHostFile(const std::string& hostPath, size_t maxBytes, std::vector<uint8_t>* out) {
    return ReadWhole(HostOpenRegular(hostPath, true, FILE_READ), maxBytes, out);
}

bool ReadHostInput(const std::string& hostPath, size_t maxBytes, std::vector<uint8_t>* out) {
    int fd = HostOpenInput(hostPath);
    if (fd == FILE_ERROR) return false;
    out->clear();
    uint8_t buffer[1 << 16];
    long n = 0;
    while ((n = HostRead(fd, buffer, sizeof buffer)) > 0 && out->size() + n <= maxBytes)
        out->insert(out->end(), buffer, buffer + n);
    HostClose(fd);
    return n == 0;
}

bool ReadGameFile(const char* gamePath, size_t maxBytes, std::vector<uint8_t>* out) {
    return ReadWhole(FileOpen(gamePath, FILE_READ), maxBytes, out);
}

bool ReadFileInside(const std::string& folder, const std::string& hostPath, size_t maxBytes,
                    std::vector<uint8_t>* out) {
    std::string base, path;
    if (!HostCanonicalPath(folder, &base) || !HostCanonicalPath(hostPath, &path) ||
        !Inside(base, path))
        return false;
    return ReadWhole(HostOpenRegular(path, false, FILE_READ), maxBytes, out);
}

bool ReadOwnFile(const std::string& hostPath, size_t maxBytes, std::vector<uint8_t>* out) {
    return ReadFileInside(FolderOf(hostPath), hostPath, maxBytes, out);
}

void SetAtomicWriteHook(AtomicWriteHook hook) {
    WriteHook = hook;
}

bool WriteHostFileAtomic(const std::string& hostPath, const void* data, size_t size) {
    // A path that exists and is not a regular file (a symbolic link, a FIFO,
    // a device) is written through: a rename would replace the link or the
    // node itself, not what it stands for.
    HostEntryKind kind = HostEntryKindOf(hostPath);
    if (kind != HOST_NONE && kind != HOST_REGULAR) {
        int fd = HostOpenThrough(hostPath);
        if (fd == FILE_ERROR) return false;
        bool ok = HostWrite(fd, data, static_cast<long>(size)) == static_cast<long>(size);
        return HostClose(fd) && ok;
    }
    return ReplaceInFolder(FolderOf(hostPath), NameOf(hostPath), data, size);
}

bool WriteOwnFileAtomic(const std::string& hostPath, const void* data, size_t size) {
    std::string folder;
    return HostCanonicalPath(FolderOf(hostPath), &folder) &&
           ReplaceInFolder(folder, NameOf(hostPath), data, size);
}

bool WriteGameFileAtomic(const char* gamePath, const void* data, size_t size) {
    Lookup l;
    return TargetGameFile(gamePath, &l) && ReplaceInFolder(l.folder, l.name, data, size);
}

bool LinkGameFile(const char* fromGamePath, const char* toGamePath) {
    Lookup from = FindGameFile(fromGamePath), to;
    if (from.state != GAME_FILE_THERE || !TargetGameFile(toGamePath, &to)) return false;
    // A fresh name beside the target, a second name of the regular file
    // itself, renamed over the target.
    RemoveLeftovers(to.folder, to.name);
    std::string temp;
    auto link = [&from](const std::string& path) { return HostLink(from.path, path); };
    if (MakeTemporary(to.folder, to.name, link, &temp)) {
        bool replaced =
            HostEntryKindOf(temp) == HOST_REGULAR && HostReplace(temp, to.folder + "/" + to.name);
        // A rename onto another name of the same file (a backup that is
        // already this file) does nothing and leaves the temporary name.
        if (HostEntryKindOf(temp) != HOST_NONE) HostRemove(temp);
        return replaced;
    }
    // No hard links here: a copy of the bytes a reader takes.
    std::vector<uint8_t> bytes;
    return ReadWhole(HostOpenRegular(from.path, false, FILE_READ), size_t{1} << 30, &bytes) &&
           ReplaceInFolder(to.folder, to.name, bytes.data(), bytes.size());
}
