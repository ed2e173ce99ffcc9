// host_files.cpp: the file calls of host_files.h through Windows'
// wide-character calls, so that a path with Chinese or any other
// characters works whatever the system's code page. A handle is a C
// runtime descriptor over the file's HANDLE.
#include <SDL.h>
#include <fcntl.h>
#include <io.h>

#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/windows/wide.h"

#include <windows.h>

namespace {

HANDLE Handle(int fd) {
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Files stay open to renames and deletes by others, as on POSIX.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int Descriptor(HANDLE h, int flags) {
    if (h == INVALID_HANDLE_VALUE) return FILE_ERROR;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
    if (fd < 0) CloseHandle(h);
    return fd < 0 ? FILE_ERROR : fd;
}

HostEntryKind KindOf(DWORD attributes) {
    if (attributes == INVALID_FILE_ATTRIBUTES) return HOST_NONE;
    if (attributes & FILE_ATTRIBUTE_DEVICE) return HOST_OTHER;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return HOST_FOLDER;
    return HOST_REGULAR;
}

DWORD Access(FileMode mode) {
    return mode == FILE_READ    ? GENERIC_READ
           : mode == FILE_WRITE ? GENERIC_WRITE
                                : GENERIC_READ | GENERIC_WRITE;
}

} // namespace

HostEntryKind HostEntryKindOf(const std::string& path) {
    // A symbolic link or a junction is a reparse point.
    DWORD a = GetFileAttributesW(WidePath(path).c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_REPARSE_POINT)) return HOST_LINK;
    return KindOf(a);
}

HostEntryKind HostTargetKindOf(const std::string& path) {
    std::wstring wide = WidePath(path);
    DWORD a = GetFileAttributesW(wide.c_str());
    if (a == INVALID_FILE_ATTRIBUTES || !(a & FILE_ATTRIBUTE_REPARSE_POINT)) return KindOf(a);
    // A link: what opening it reaches.
    HANDLE h = CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return HOST_NONE;
    BY_HANDLE_FILE_INFORMATION info;
    bool known = GetFileInformationByHandle(h, &info);
    CloseHandle(h);
    return known ? KindOf(info.dwFileAttributes & ~FILE_ATTRIBUTE_REPARSE_POINT) : HOST_NONE;
}

bool HostCanonicalPath(const std::string& path, std::string* canonical) {
    std::wstring wide = WidePath(path);
    if (wide.empty()) return false;
    // The final path takes out links and junctions and gives each name as
    // the disk spells it.
    HANDLE h = CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::wstring final(32768, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, final.data(), static_cast<DWORD>(final.size()),
                                        FILE_NAME_NORMALIZED);
    CloseHandle(h);
    if (n == 0 || n >= final.size()) {
        // Where the system cannot say, the full path stands in.
        n = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(final.size()), final.data(), nullptr);
        if (n == 0 || n >= final.size()) return false;
    }
    final.resize(n);
    *canonical = HostPathFromWide(final.c_str());
    while (canonical->size() > 3 && canonical->back() == '/')
        canonical->pop_back();
    return true;
}

std::vector<std::string> HostFolderNames(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((WidePath(folder) + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = Utf8FromWide(entry.cFileName);
        if (name != "." && name != ".." && !name.empty()) names.push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return names;
}

bool HostMakeFolder(const std::string& path) {
    return CreateDirectoryW(WidePath(path).c_str(), nullptr);
}

bool HostFolderWritable(const std::string& folder) {
    // Windows' permissions (and a read-only medium) are known for sure only
    // by trying: a file that deletes itself when closed.
    std::wstring probe =
        WidePath(folder + "/yunmira-write-test-" + std::to_string(GetCurrentProcessId()));
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

bool HostRootInOthersFolder(const std::string&) {
    // Windows has no root whose files would then be its own.
    return false;
}

int HostOpenRegular(const std::string& path, bool followLink, FileMode mode) {
    if ((followLink ? HostTargetKindOf(path) : HostEntryKindOf(path)) != HOST_REGULAR)
        return FILE_ERROR;
    DWORD flags = FILE_ATTRIBUTE_NORMAL | (followLink ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
    HANDLE h = CreateFileW(WidePath(path).c_str(), Access(mode), ShareAll, nullptr, OPEN_EXISTING,
                           flags, nullptr);
    // The name may have changed since the look; the open file decides.
    if (h != INVALID_HANDLE_VALUE && GetFileType(h) != FILE_TYPE_DISK) {
        CloseHandle(h);
        return FILE_ERROR;
    }
    return Descriptor(h, mode == FILE_READ ? _O_RDONLY : 0);
}

int HostCreateNew(const std::string& path) {
    HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, ShareAll, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    return Descriptor(h, 0);
}

int HostOpenThrough(const std::string& path) {
    HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, ShareAll, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return Descriptor(h, 0);
}

int HostOpenInput(const std::string& path) {
    HANDLE h = CreateFileW(WidePath(path).c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return Descriptor(h, _O_RDONLY);
}

long HostRead(int handle, void* buffer, long size) {
    HANDLE h = Handle(handle);
    if (h == INVALID_HANDLE_VALUE || size < 0) return FILE_ERROR;
    long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < size) {
        DWORD n = 0;
        if (!ReadFile(h, p + total, static_cast<DWORD>(size - total), &n, nullptr))
            return FILE_ERROR;
        if (n == 0) break;
        total += static_cast<long>(n);
    }
    return total;
}

long HostWrite(int handle, const void* buffer, long size) {
    HANDLE h = Handle(handle);
    if (h == INVALID_HANDLE_VALUE || size < 0) return FILE_ERROR;
    long total = 0;
    auto* p = static_cast<const char*>(buffer);
    while (total < size) {
        DWORD n = 0;
        if (!WriteFile(h, p + total, static_cast<DWORD>(size - total), &n, nullptr) || n == 0)
            return FILE_ERROR;
        total += static_cast<long>(n);
    }
    return total;
}

long HostSeek(int handle, long offset, int origin) {
    HANDLE h = Handle(handle);
    LARGE_INTEGER move, now;
    move.QuadPart = offset;
    DWORD method = origin == 0 ? FILE_BEGIN : origin == 1 ? FILE_CURRENT : FILE_END;
    if (h == INVALID_HANDLE_VALUE || !SetFilePointerEx(h, move, &now, method)) return FILE_ERROR;
    return now.QuadPart > 0x7FFFFFFF ? FILE_ERROR : static_cast<long>(now.QuadPart);
}

long HostSize(int handle) {
    HANDLE h = Handle(handle);
    LARGE_INTEGER size;
    if (h == INVALID_HANDLE_VALUE || !GetFileSizeEx(h, &size)) return FILE_ERROR;
    return size.QuadPart > 0x7FFFFFFF ? FILE_ERROR : static_cast<long>(size.QuadPart);
}

long HostReadAt(int handle, uint64_t offset, void* buffer, long size) {
    HANDLE h = Handle(handle);
    if (h == INVALID_HANDLE_VALUE || size < 0) return FILE_ERROR;
    long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < size) {
        uint64_t at = offset + static_cast<uint64_t>(total);
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD n = 0;
        if (!ReadFile(h, p + total, static_cast<DWORD>(size - total), &n, &where))
            return GetLastError() == ERROR_HANDLE_EOF ? total : FILE_ERROR;
        if (n == 0) break;
        total += static_cast<long>(n);
    }
    return total;
}

bool HostFlush(int handle) {
    return FlushFileBuffers(Handle(handle));
}

bool HostClose(int handle) {
    return handle >= 0 && _close(handle) == 0;
}

bool HostLink(const std::string& from, const std::string& to) {
    return CreateHardLinkW(WidePath(to).c_str(), WidePath(from).c_str(), nullptr);
}

bool HostReplace(const std::string& from, const std::string& to) {
    // The replacing rename returns once it is on the disk.
    return MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

bool HostRemove(const std::string& path) {
    std::wstring wide = WidePath(path);
    // A link to a folder is removed as a folder is, never what it names.
    DWORD a = GetFileAttributesW(wide.c_str());
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY))
        return RemoveDirectoryW(wide.c_str());
    return DeleteFileW(wide.c_str());
}

void HostFlushFolder(const std::string&) {
    // MOVEFILE_WRITE_THROUGH has already made the rename durable.
}

bool HostOwnRegularFile(const std::string& path) {
    // Windows' files have owners only on NTFS, and the user's own folders
    // are the user's: a regular file that is no link is the user's own.
    return HostEntryKindOf(path) == HOST_REGULAR;
}

std::string HostUserDataFolder() {
    // XDG_DATA_HOME where it is set, as on Linux (a test's scratch folder,
    // or a user who keeps every program's data in one place).
    const wchar_t* xdg = _wgetenv(L"XDG_DATA_HOME");
    std::string own = xdg ? HostPathFromWide(xdg) : "";
    if (!own.empty() && (own[0] == '/' || (own.size() > 2 && own[1] == ':' && own[2] == '/')))
        return own + "/yunmira";
    // Else %APPDATA%\Yunmira, made when missing.
    char* pref = SDL_GetPrefPath(nullptr, "Yunmira");
    if (!pref) return "";
    std::string path;
    for (const char* p = pref; *p; ++p) {
        char c = *p == '\\' ? '/' : *p;
        if (c == '/' && !path.empty() && path.back() == '/') continue;
        path += c;
    }
    SDL_free(pref);
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    return path;
}

uint64_t HostRandomSeed() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<uint64_t>(now.QuadPart) ^
           (static_cast<uint64_t>(GetCurrentProcessId()) << 16);
}
