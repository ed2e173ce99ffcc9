// install_paths.cpp: the demo game beside the program, and the game folder
// played last.
#include "platform/install_paths.h"

#include <cstdint>
#include <vector>

#include "platform/files.h"
#include "platform/host_files.h"
#include "platform/processes.h"

#ifndef YUNMIRA_DATA_DIR
#define YUNMIRA_DATA_DIR "/usr/local/share/yunmira"
#endif
#ifndef YUNMIRA_PREFIX
#define YUNMIRA_PREFIX "/usr/local"
#endif

namespace {

constexpr const char* LastGameName = "last-game";

// The folder with symbolic links and dots resolved, "" when it does not exist.
std::string RealFolder(const std::string& path) {
    std::string real;
    return !path.empty() && HostCanonicalPath(path, &real) ? real : std::string();
}

bool IsUnder(const std::string& path, const std::string& folder) {
    if (folder.empty() || folder == "/") return false;
    return path == folder ||
           (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
            path[folder.size()] == '/');
}

bool HasEntry(const std::string& dir, const char* name) {
    return HostEntryKindOf(dir + "/" + name) != HOST_NONE;
}

} // namespace

bool UnderInstalledPrefix(const std::string& hostPath) {
    std::string bin = PlatformProgramDirectory();
    if (bin.size() > 4 && bin.compare(bin.size() - 4, 4, "/bin") == 0 &&
        IsUnder(hostPath, RealFolder(bin.substr(0, bin.size() - 4))))
        return true;
    return IsUnder(hostPath, RealFolder(YUNMIRA_PREFIX));
}

bool LooksLikeGameFolder(const std::string& hostPath) {
    // Names as the original's installer wrote them or as a disc shows them.
    for (const char* name : {"system.tvx", "faxsys.tvx", "prop.pro", "SYSTEM.TVX", "FAXSYS.TVX",
                             "PROP.PRO", "System.tvx", "Faxsys.tvx", "Prop.pro"})
        if (HasEntry(hostPath, name)) return true;
    return false;
}

namespace {

// The first of the program's own folders called name that exists (and,
// with fits, that fits): PREFIX/share/yunmira/NAME beside an installed
// program, BUILD/NAME beside a built one (build/src/yunmira), then the one of
// the prefix the program was built for.
std::string ProgramDataFolder(const std::string& name, bool (*fits)(const std::string&)) {
    std::string bin = PlatformProgramDirectory();
    const std::string candidates[] = {
        bin + "/../share/yunmira/" + name,
        bin + "/../" + name,
        bin + "/" + name, // the Windows zip: the programs beside their folders
        std::string(YUNMIRA_DATA_DIR) + "/" + name,
    };
    for (const std::string& c : candidates) {
        std::string real;
        if (HostCanonicalPath(c, &real) && HostTargetKindOf(real) == HOST_FOLDER &&
            (!fits || fits(real)))
            return real;
    }
    return "";
}

} // namespace

std::string DemoGameDirectory() {
    return ProgramDataFolder("demo", LooksLikeGameFolder);
}

std::string ProgramDataDirectory(const std::string& name) {
    return ProgramDataFolder(name, nullptr);
}

std::string PlayerGameFolder() {
    if (LooksLikeGameFolder(".")) return ".";
    std::string last = LastGameDirectory();
    // Any non-empty answer wins over the demo; this function does not look for game files in it.
    if (!last.empty()) return last;
    std::string demo = DemoGameDirectory();
    return demo.empty() ? "." : demo;
}

std::string LastGameDirectory() {
    std::string users = UserDataDirectory();
    std::vector<uint8_t> bytes;
    if (users.empty() || !ReadOwnFile(users + "/" + LastGameName, 4096, &bytes)) return "";
    std::string path(bytes.begin(), bytes.end());
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r'))
        path.pop_back();
    if (path.empty() || HostTargetKindOf(path) != HOST_FOLDER) return "";
    return path;
}

void RememberGameDirectory(const std::string& hostPath) {
    std::string users = UserDataDirectory();
    if (users.empty() || !MakeHostDirectories(users)) return;
    if (LastGameDirectory() == hostPath) return;
    std::string text = hostPath + "\n";
    WriteOwnFileAtomic(users + "/" + LastGameName, text.data(), text.size());
}
