// content.cpp: runs the content tools over the demo's text sources.
#include "tools/demo/content.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/files.h"

namespace {

namespace fs = std::filesystem;

std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs one tool command; its own message (which names the source line) is
// kept for *error.
bool Run(const std::string& command, const std::string& errFile, std::string* error) {
    if (std::system((command + " 2>" + Quote(errFile)).c_str()) == 0) return true;
    std::vector<uint8_t> err;
    ReadHostFile(errFile, 1 << 16, &err);
    *error = std::string(err.begin(), err.end());
    while (!error->empty() && (error->back() == '\n' || error->back() == '\r'))
        error->pop_back();
    if (error->empty()) *error = "failed: " + command;
    return false;
}

bool Compile(const ContentTools& tools, const std::string& kind, const std::string& verb,
             const std::string& in, const std::string& out, const std::string& errFile,
             std::string* error) {
    std::error_code ec;
    fs::create_directories(fs::path(out).parent_path(), ec);
    return Run(Quote(tools.tool) + " " + kind + " " + verb + " " + Quote(in) + " " + Quote(out),
               errFile, error);
}

// Copies the item table into stageDir with every `icon "NAME"` line turned
// into `icon "icon_NNNN.png"` and the icon NAME of iconDir copied under
// that name. *out is the staged table.
bool StageItemTable(const std::string& table, const std::string& iconDir,
                    const std::string& stageDir, std::string* out, std::string* error) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(table, 1 << 24, &bytes)) {
        *error = table + ": cannot be read";
        return false;
    }
    std::error_code ec;
    fs::remove_all(stageDir, ec);
    fs::create_directories(stageDir, ec);
    std::string text(bytes.begin(), bytes.end()), staged;
    size_t pos = 0;
    int icons = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        size_t start = line.find_first_not_of(" \t");
        const std::string key = "icon \"";
        if (start != std::string::npos && line.compare(start, key.size(), key) == 0) {
            size_t close = line.find('"', start + key.size());
            if (close == std::string::npos) {
                *error = table + ": an icon line without its closing quote";
                return false;
            }
            std::string name = line.substr(start + key.size(), close - start - key.size());
            char ascii[32];
            std::snprintf(ascii, sizeof ascii, "icon_%04d.png", icons++);
            fs::copy_file(iconDir + "/" + name, stageDir + "/" + ascii,
                          fs::copy_options::overwrite_existing, ec);
            if (ec) {
                *error = table + ": icon " + name + " is not among the rendered icons";
                return false;
            }
            line = line.substr(0, start) + "icon \"" + ascii + "\"";
        }
        staged += line + "\n";
    }
    *out = stageDir + "/items.txt";
    if (!WriteHostFileAtomic(*out, staged.data(), staged.size())) {
        *error = *out + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace

bool BuildContent(const std::string& src, const std::string& game, const std::string& work,
                  const ContentArt& art, const ContentTools& tools, std::string* error) {
    std::string errFile = work + "/.content.err";
    std::string tables = src + "/tables";
    if (!Compile(tools, "settings", "build", tables + "/faxsys.txt", game + "/faxsys.tvx", errFile,
                 error) ||
        !Compile(tools, "vg", "build", tables + "/vg.txt", game + "/vg/vg.vg", errFile, error))
        return false;

    // The item table names each icon after its item, as the art pipeline
    // rendered it; yunmira-tool reads a quoted file name as Big5 text, so
    // the table is built from a copy whose icons have plain ASCII names.
    std::string itemsOut;
    if (!StageItemTable(tables + "/items.txt", art.iconDir, work + "/prop.d", &itemsOut, error) ||
        !Compile(tools, "prop", "build", itemsOut, game + "/prop.pro", errFile, error))
        return false;

    // The figure's description names its texture by the rendered file.
    std::error_code ec;
    std::string figure = art.textureDir + "/leader.txt";
    fs::copy_file(src + "/figure/leader.txt", figure, fs::copy_options::overwrite_existing, ec);
    if (ec) {
        *error = figure + ": cannot be written";
        return false;
    }
    if (!Compile(tools, "par", "build", figure, game + "/par/leader.par", errFile, error))
        return false;

    std::vector<fs::path> scripts;
    for (const auto& entry : fs::directory_iterator(src + "/story", ec))
        if (entry.path().extension() == ".txt") scripts.push_back(entry.path());
    std::sort(scripts.begin(), scripts.end());
    for (const fs::path& script : scripts) {
        std::string out = game + "/story/" + script.stem().string() + ".sty";
        if (!Compile(tools, "sty", "compile", script.string(), out, errFile, error)) return false;
    }

    if (tools.setup.empty()) return true;
    return Run(Quote(tools.setup) + " --defaults " + Quote(game) + " >/dev/null", errFile, error);
}
