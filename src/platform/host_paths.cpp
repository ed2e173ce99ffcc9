// host_paths.cpp: host paths on the operating system's file calls
// (host_files.h), which take paths of any length on every system (the C++
// library's folder walks on Windows stop at 260 characters); taking paths
// apart through the C++ library's path type.
#include "platform/host_paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "platform/host_files.h"

namespace {

namespace fs = std::filesystem;

// Host paths are UTF-8 on every system; the library's own narrow strings
// are not (on Windows they are the ANSI code page).
fs::path Native(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
    std::u8string s = path.generic_u8string();
    return std::string(s.begin(), s.end());
}

// The path of a name in a folder.
std::string Below(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

} // namespace

HostPathKind HostPathKindOf(const std::string& hostPath) {
    switch (HostTargetKindOf(hostPath)) {
    case HOST_REGULAR:
        return HOST_PATH_FILE;
    case HOST_FOLDER:
        return HOST_PATH_FOLDER;
    case HOST_OTHER:
        return HOST_PATH_OTHER;
    default:
        return HOST_PATH_MISSING;
    }
}

bool ListHostFolder(const std::string& hostPath, std::vector<std::string>* names) {
    if (!HostFolderNames(hostPath, names)) return false;
    std::sort(names->begin(), names->end());
    return true;
}

bool RemoveHostTree(const std::string& hostPath) {
    HostEntryKind kind = HostEntryKindOf(hostPath);
    if (kind == HOST_NONE) return true;
    if (kind != HOST_FOLDER) return HostRemove(hostPath);
    std::vector<std::string> names;
    HostFolderNames(hostPath, &names);
    for (const std::string& name : names)
        RemoveHostTree(Below(hostPath, name));
    return HostRemoveFolder(hostPath);
}

uint64_t HostTreeBytes(const std::string& hostPath) {
    if (HostTargetKindOf(hostPath) != HOST_FOLDER) return 0;
    std::vector<std::string> names;
    HostFolderNames(hostPath, &names);
    uint64_t total = 0;
    for (const std::string& name : names) {
        std::string path = Below(hostPath, name);
        // A link to a folder counts nothing; one to a file counts the file.
        total += HostEntryKindOf(path) == HOST_FOLDER ? HostTreeBytes(path) : HostFileBytes(path);
    }
    return total;
}

std::string HostScratchPath(const std::string& stem, const std::string& extension) {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (ec) folder = ".";
    std::random_device random;
    char part[17];
    std::snprintf(part, sizeof part, "%08x%08x", random(), random());
    return Utf8(folder / Native(stem + "-" + part + extension));
}

std::string HostPathFolder(const std::string& hostPath) {
    return Utf8(Native(hostPath).parent_path());
}

std::string HostPathName(const std::string& hostPath) {
    return Utf8(Native(hostPath).filename());
}

std::string JoinHostPath(const std::string& folder, const std::string& path) {
    if (folder.empty() || Native(path).is_absolute()) return path;
    return Utf8(Native(folder) / Native(path));
}
