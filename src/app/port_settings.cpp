// port_settings.cpp: "yunmira.cfg" in the per-game folder.
#include "app/port_settings.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/files.h"

namespace {

// Keeps the port's settings as text in a map, read on first use from a file in the per-game
// folder. Lookups, changes and saves all go through Load first; a change stays in memory until
// SavePortSettings writes the whole map out. The window's place and full-screen state are handed
// to the platform by UsePortWindowSettings and come back through KeepWindow.
constexpr const char* SettingsName = "yunmira.cfg";
constexpr size_t MaxSettingsBytes = 64 * 1024;

std::map<std::string, std::string> Settings;
std::string LoadedFrom; // the path the settings were read from
bool Loaded = false;

void Load() {
    std::string path = PortSettingsPath();
    // The same path is never read twice, so unsaved changes survive; a new per-game folder drops
    // them and reads its own file.
    if (Loaded && path == LoadedFrom) return;
    Loaded = true;
    LoadedFrom = path;
    Settings.clear();
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadHostFile(path, MaxSettingsBytes, &bytes)) return;
    std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find(' ');
        // Only the first space splits: "window 800 600 10 20" gives key "window" and value "800
        // 600 10 20". When a key is repeated, the later line wins.
        if (space == std::string::npos || space == 0) continue;
        Settings[line.substr(0, space)] = line.substr(space + 1);
    }
}

} // namespace

std::string PortSettingsPath() {
    const std::string& dir = PerGameDirectory();
    return dir.empty() ? "" : dir + "/" + SettingsName;
}

std::string PortSetting(const char* key) {
    Load();
    auto it = Settings.find(key);
    return it == Settings.end() ? "" : it->second;
}

int PortSettingInt(const char* key, int fallback) {
    std::string v = PortSetting(key);
    if (v.empty()) return fallback;
    char* end = nullptr;
    long n = std::strtol(v.c_str(), &end, 10);
    // Text left after the number, as in "12x", gives the fallback, and so does an overflow, which
    // strtol clamps far outside the range.
    return *end || n < -1000000 || n > 1000000 ? fallback : static_cast<int>(n);
}

// A key must hold no space and a value no line break, since Load splits the file on them.
void SetPortSetting(const char* key, const std::string& value) {
    Load();
    if (value.empty())
        Settings.erase(key);
    else
        Settings[key] = value;
}

bool SavePortSettings() {
    // Without this, a save before any lookup would replace the stored settings with an empty map.
    Load();
    std::string path = PortSettingsPath();
    if (path.empty() || !MakeHostDirectories(PerGameDirectory())) return false;
    std::string text = "# Yunmira's own settings for " + GameDirectory() + "\n";
    for (const auto& [key, value] : Settings)
        text += key + " " + value + "\n";
    return WriteHostFileAtomic(path, text.data(), text.size());
}

namespace {

void KeepWindow(const PlatformWindowMemory& memory) {
    if (memory.fullScreenKnown) SetPortSetting("fullscreen", memory.fullScreen ? "1" : "0");
    if (memory.placeKnown)
        SetPortSetting("window", std::to_string(memory.width) + " " +
                                     std::to_string(memory.height) + " " +
                                     std::to_string(memory.x) + " " + std::to_string(memory.y));
    if (!SavePortSettings())
        std::fprintf(stderr, "yunmira: cannot keep the window's place in %s\n",
                     PortSettingsPath().c_str());
}

} // namespace

void UsePortWindowSettings(PlatformOptions* options) {
    options->windowScale = PortSettingInt("window-scale", 0);
    options->gamepadMouse = PortSettingInt("gamepad-mouse", 0) == 1;
    PlatformWindowMemory& m = options->window;
    // The order must match KeepWindow's. Three numbers fill width, height and x but leave
    // placeKnown false.
    m.placeKnown = std::sscanf(PortSetting("window").c_str(), "%d %d %d %d", &m.width, &m.height,
                               &m.x, &m.y) == 4;
    m.fullScreenKnown = !PortSetting("fullscreen").empty();
    m.fullScreen = PortSettingInt("fullscreen", 0) == 1;
    options->keepWindow = KeepWindow;
}
