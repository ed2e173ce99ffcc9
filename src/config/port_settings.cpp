// port_settings.cpp: "yunmira.cfg" in the per-game folder.
#include "config/port_settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

#include "platform/files.h"

namespace {

// Keeps the port's settings as text in a map, filled from the file on first use. Each line holds a
// key, one space and the value. Setters change only the map; SavePortSettings writes all of it
// back. Every access goes through Load, so the map follows the per-game folder.
constexpr const char* SettingsName = "yunmira.cfg";
constexpr size_t MaxSettingsBytes = 64 * 1024;

std::map<std::string, std::string> Settings;
std::string LoadedFrom; // the path the settings were read from
bool Loaded = false;

void Load() {
    std::string path = PortSettingsPath();
    // Reads again only when the folder's path changes, and changes not yet saved are then dropped.
    // A missing file counts as loaded and is not tried again for the same path.
    if (Loaded && path == LoadedFrom) return;
    Loaded = true;
    LoadedFrom = path;
    Settings.clear();
    std::vector<uint8_t> bytes;
    if (path.empty() || !ReadOwnFile(path, MaxSettingsBytes, &bytes)) return;
    std::string text(bytes.begin(), bytes.end());
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        // Splits at the first space only, so "window 640 480 10 20" gives the key "window" and the
        // value "640 480 10 20". Lines without a key or a space are skipped, and of repeated keys
        // the last wins.
        size_t space = line.find(' ');
        if (space == std::string::npos || space == 0) continue;
        Settings[line.substr(0, space)] = line.substr(space + 1);
    }
}

// A key or value that could not be read back as it was: one holding a line
// break or another control character would become a line of its own.
bool Writable(const std::string& text, bool isKey) {
    // The char must be unsigned: as signed values, bytes from 0x80 up would be negative and
    // refused as control characters.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F || (isKey && c == ' ')) return false;
    return !(isKey && text.empty());
}

// The game folder's name for the comment line: control characters as
// escapes, so that no folder name can start a line.
std::string CommentText(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        // Doubling the backslash keeps a name that really contains "\x0a" distinct from an escaped
        // line break.
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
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
    int n = fallback;
    // A rejected value may already have changed n: "12 34" stores 12 and then fails on the rest,
    // so the result decides, not n.
    return PortSettingInts(key, &n, 1) ? n : fallback;
}

// Succeeds only when the value holds exactly count numbers parted by spaces. On false, out may be
// partly filled: "640 480" read for four numbers sets two and fails at the third.
bool PortSettingInts(const char* key, int* out, int count) {
    std::string v = PortSetting(key);
    const char* p = v.c_str();
    for (int i = 0; i < count; ++i) {
        char* end = nullptr;
        errno = 0;
        long n = std::strtol(p, &end, 10);
        if (end == p || errno || n < -1000000 || n > 1000000 || (*end && *end != ' ')) return false;
        out[i] = static_cast<int>(n);
        p = end;
    }
    return *p == 0;
}

bool SetPortSetting(const char* key, const std::string& value) {
    // Loading first matters: otherwise the next read would load the file and clear the value just
    // set.
    Load();
    if (!Writable(key, true) || !Writable(value, false)) return false;
    // An empty value removes the key, since PortSetting returns empty text for a missing key
    // anyway.
    if (value.empty())
        Settings.erase(key);
    else
        Settings[key] = value;
    return true;
}

bool SavePortSettings() {
    Load();
    std::string path = PortSettingsPath();
    if (path.empty() || !MakeHostDirectories(PerGameDirectory())) return false;
    // The file is rebuilt from the map, so keys come out sorted and comments or malformed lines of
    // the old file are lost.
    std::string text = "# Yunmira's own settings for " + CommentText(GameDirectory()) + "\n";
    for (const auto& [key, value] : Settings)
        text += key + " " + value + "\n";
    return WriteOwnFileAtomic(path, text.data(), text.size());
}

namespace {

void KeepWindow(const PlatformWindowMemory& memory) {
    if (memory.fullScreenKnown) SetPortSetting("fullscreen", memory.fullScreen ? "1" : "0");
    // The order width, height, x, y must match the reading in UsePortWindowSettings. Whatever is
    // not known keeps its earlier setting.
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
    int place[4];
    m.placeKnown = PortSettingInts("window", place, 4);
    // place is used only after a full read, as a failed one can leave some of it unset.
    if (m.placeKnown) {
        m.width = place[0];
        m.height = place[1];
        m.x = place[2];
        m.y = place[3];
    }
    m.fullScreenKnown = !PortSetting("fullscreen").empty();
    m.fullScreen = PortSettingInt("fullscreen", 0) == 1;
    options->keepWindow = KeepWindow;
}
