// host_paths.cpp: host paths through the C++ library's file system, which
// every system the program is built for has.
#include "platform/host_paths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Host paths are UTF-8 on every system; the library's own narrow strings
// are not (on Windows they are the ANSI code page).
fs::path Native(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const fs::path& path) {
    // The generic form puts '/' between the parts on Windows too.
    std::u8string s = path.generic_u8string();
    return std::string(s.begin(), s.end());
}

} // namespace

HostPathKind HostPathKindOf(const std::string& hostPath) {
    std::error_code ec;
    fs::file_status status = fs::status(Native(hostPath), ec);
    // An error, such as a folder that may not be searched, gives the same answer as a name that is
    // not there.
    if (ec) return HOST_PATH_MISSING;
    switch (status.type()) {
    case fs::file_type::regular:
        return HOST_PATH_FILE;
    case fs::file_type::directory:
        return HOST_PATH_FOLDER;
    case fs::file_type::not_found:
    case fs::file_type::none:
        return HOST_PATH_MISSING;
    default:
        return HOST_PATH_OTHER;
    }
}

bool ListHostFolder(const std::string& hostPath, std::vector<std::string>* names) {
    names->clear();
    std::error_code ec;
    fs::directory_iterator it(Native(hostPath), ec);
    // Stepping with increment(ec) reports a failure in ec where ++ would throw. ec is tested
    // first, so a failed step ends the loop.
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        names->push_back(Utf8(it->path().filename()));
    // A failure halfway also drops the names read so far, so that part of a folder is not taken
    // for the whole.
    if (ec) {
        names->clear();
        return false;
    }
    std::sort(names->begin(), names->end());
    return true;
}

bool RemoveHostTree(const std::string& hostPath) {
    std::error_code ec;
    fs::remove_all(Native(hostPath), ec);
    // The error decides, not the number of entries removed: a path with nothing there removes none
    // and still succeeds.
    return !ec;
}

uint64_t HostTreeBytes(const std::string& hostPath) {
    uint64_t total = 0;
    std::error_code ec;
    fs::recursive_directory_iterator it(Native(hostPath), ec);
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        // A file's own error is kept apart from the walk's ec: a file that vanishes meanwhile is
        // left out and the walk goes on, while an error in ec ends it with the total so far.
        std::error_code kind;
        if (!it->is_regular_file(kind)) continue;
        uintmax_t bytes = it->file_size(kind);
        // On failure file_size returns the largest uintmax_t, which must not reach the total.
        if (!kind) total += bytes;
    }
    return total;
}

std::string HostScratchPath(const std::string& stem, const std::string& extension) {
    std::error_code ec;
    fs::path folder = fs::temp_directory_path(ec);
    if (ec) folder = ".";
    std::random_device random;
    // Two 32-bit values of eight hex digits each, and the terminating zero.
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
    // An absolute path returns early to keep its spelling. On Windows "/b" has no drive and is not
    // absolute, so "C:/a" and "/b" are joined, to "C:/b".
    if (folder.empty() || Native(path).is_absolute()) return path;
    return Utf8(Native(folder) / Native(path));
}
