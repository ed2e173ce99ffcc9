// host_files.cpp: files through Windows' wide-character calls, so that a
// path with Chinese or any other characters works whatever the system's
// code page. A handle is a C runtime descriptor over the file's HANDLE.
#include "platform/host_files.h"

#include <SDL.h>
#include <fcntl.h>
#include <io.h>

#include "platform/windows/wide.h"

#include <windows.h>

namespace {

HANDLE Handle(int fd) {
    return fd < 0 ? INVALID_HANDLE_VALUE : reinterpret_cast<HANDLE>(_get_osfhandle(fd));
}

// Files stay open to renames and deletes by others: the crash-safe save
// replaces a file that another handle may be reading.
constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

int Descriptor(HANDLE h, int flags) {
    if (h == INVALID_HANDLE_VALUE) return -1;
    int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), flags | _O_BINARY);
    if (fd < 0) CloseHandle(h);
    return fd < 0 ? -1 : fd;
}

std::wstring TempName(const std::string& path) {
    static unsigned counter = 0;
    return WidePath(path + ".tmp-" + std::to_string(GetCurrentProcessId()) + "-" +
                    std::to_string(++counter));
}

} // namespace

bool HostIsDirectory(const std::string& path) {
    DWORD a = GetFileAttributesW(WidePath(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool HostExists(const std::string& path) {
    return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool HostIsRegularFile(const std::string& path) {
    DWORD a = GetFileAttributesW(WidePath(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES &&
           !(a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool HostIsSpecialFile(const std::string& path) {
    DWORD a = GetFileAttributesW(WidePath(path).c_str());
    return a != INVALID_FILE_ATTRIBUTES &&
           (a & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE));
}

bool HostListDirectory(const std::string& path, std::vector<std::string>* names) {
    WIN32_FIND_DATAW entry;
    HANDLE find = FindFirstFileW((WidePath(path) + L"\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE) return false;
    do {
        std::string name = Utf8FromWide(entry.cFileName);
        if (name != "." && name != ".." && !name.empty()) names->push_back(name);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return true;
}

bool HostMakeDirectory(const std::string& path) {
    return CreateDirectoryW(WidePath(path).c_str(), nullptr) || HostIsDirectory(path);
}

bool HostAbsolutePath(const std::string& path, std::string* absolute) {
    std::wstring wide = WidePath(path);
    if (wide.empty() || GetFileAttributesW(wide.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    // The final path resolves links and junctions and gives each name as
    // the disk spells it; the full path is the fallback where it fails.
    HANDLE h = CreateFileW(wide.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING,
                           FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        wchar_t final[32768];
        DWORD n = GetFinalPathNameByHandleW(h, final, 32768, FILE_NAME_NORMALIZED);
        CloseHandle(h);
        if (n > 0 && n < 32768) {
            *absolute = HostPathFromWide(final);
            return true;
        }
    }
    wchar_t full[32768];
    DWORD n = GetFullPathNameW(wide.c_str(), 32768, full, nullptr);
    if (n == 0 || n >= 32768) return false;
    *absolute = HostPathFromWide(full);
    while (absolute->size() > 3 && absolute->back() == '/')
        absolute->pop_back();
    return true;
}

bool HostCanWriteDirectory(const std::string& path) {
    // Windows' permissions (and a read-only medium) are known for sure only
    // by trying: a file that deletes itself when closed.
    std::wstring probe = TempName(path + "/yunmira-write-test");
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    return true;
}

std::string HostUserDataDirectory() {
    // %APPDATA%\Yunmira, made when missing.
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

int HostOpen(const std::string& path, HostOpenMode mode) {
    DWORD access = mode == HostOpenMode::Read        ? GENERIC_READ
                   : mode == HostOpenMode::ReadWrite ? GENERIC_READ | GENERIC_WRITE
                                                     : GENERIC_WRITE;
    DWORD disposition = mode == HostOpenMode::Create ? CREATE_ALWAYS : OPEN_EXISTING;
    HANDLE h = CreateFileW(WidePath(path).c_str(), access, ShareAll, nullptr, disposition,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    return Descriptor(h, mode == HostOpenMode::Read ? _O_RDONLY : 0);
}

long HostRead(int handle, void* buffer, long size) {
    HANDLE h = Handle(handle);
    if (h == INVALID_HANDLE_VALUE || size < 0) return -1;
    long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < size) {
        DWORD n = 0;
        if (!ReadFile(h, p + total, static_cast<DWORD>(size - total), &n, nullptr)) return -1;
        if (n == 0) break;
        total += static_cast<long>(n);
    }
    return total;
}

long HostReadAt(int handle, uint64_t offset, void* buffer, long size) {
    HANDLE h = Handle(handle);
    if (h == INVALID_HANDLE_VALUE || size < 0) return -1;
    long total = 0;
    auto* p = static_cast<char*>(buffer);
    while (total < size) {
        uint64_t at = offset + static_cast<uint64_t>(total);
        OVERLAPPED where{};
        where.Offset = static_cast<DWORD>(at);
        where.OffsetHigh = static_cast<DWORD>(at >> 32);
        DWORD n = 0;
        if (!ReadFile(h, p + total, static_cast<DWORD>(size - total), &n, &where))
            return GetLastError() == ERROR_HANDLE_EOF ? total : -1;
        if (n == 0) break;
        total += static_cast<long>(n);
    }
    return total;
}

long HostWrite(int handle, const void* buffer, long size) {
    HANDLE h = Handle(handle);
    if (h == INVALID_HANDLE_VALUE || size < 0) return -1;
    long total = 0;
    auto* p = static_cast<const char*>(buffer);
    while (total < size) {
        DWORD n = 0;
        if (!WriteFile(h, p + total, static_cast<DWORD>(size - total), &n, nullptr) || n == 0)
            return -1;
        total += static_cast<long>(n);
    }
    return total;
}

long HostSeek(int handle, long offset, int whence) {
    HANDLE h = Handle(handle);
    LARGE_INTEGER move, now;
    move.QuadPart = offset;
    DWORD method = whence == 0 ? FILE_BEGIN : whence == 1 ? FILE_CURRENT : FILE_END;
    if (h == INVALID_HANDLE_VALUE || !SetFilePointerEx(h, move, &now, method)) return -1;
    return now.QuadPart > 0x7FFFFFFF ? -1 : static_cast<long>(now.QuadPart);
}

long HostFileSize(int handle) {
    HANDLE h = Handle(handle);
    LARGE_INTEGER size;
    if (h == INVALID_HANDLE_VALUE || GetFileType(h) != FILE_TYPE_DISK || !GetFileSizeEx(h, &size))
        return -1;
    return size.QuadPart > 0x7FFFFFFF ? -1 : static_cast<long>(size.QuadPart);
}

void HostClose(int handle) {
    if (handle >= 0) _close(handle);
}

bool HostReplaceFile(const std::string& path, const void* data, size_t size,
                     bool (*hook)(int step)) {
    auto reached = [hook](int step) { return !hook || hook(step); };
    std::wstring temp = TempName(path);
    HANDLE h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    // A stop at a step leaves everything as a crash there would.
    auto stop = [&] {
        CloseHandle(h);
        return false;
    };
    if (!reached(1)) return stop();
    const auto* bytes = static_cast<const uint8_t*>(data);
    auto write = [&](const uint8_t* from, size_t count) {
        while (count > 0) {
            DWORD n = 0;
            DWORD piece = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
            if (!WriteFile(h, from, piece, &n, nullptr) || n == 0) return false;
            from += n;
            count -= n;
        }
        return true;
    };
    size_t half = size / 2;
    bool ok = write(bytes, half);
    if (!reached(2)) return stop();
    ok = ok && write(bytes + half, size - half);
    if (!reached(3)) return stop();
    ok = FlushFileBuffers(h) && ok;
    ok = CloseHandle(h) && ok;
    if (!reached(4)) return false;
    // The replacing rename returns once it is on the disk.
    if (!ok || !MoveFileExW(temp.c_str(), WidePath(path).c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temp.c_str());
        return false;
    }
    return reached(5);
}

bool HostLinkReplacing(const std::string& from, const std::string& to) {
    std::wstring temp = TempName(to);
    if (!CreateHardLinkW(temp.c_str(), WidePath(from).c_str(), nullptr)) return false;
    if (MoveFileExW(temp.c_str(), WidePath(to).c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    DeleteFileW(temp.c_str());
    return false;
}
