// content.cpp: runs the content tools over the demo's text sources.
#include "tools/demo/content.h"

#include <cstdio>
#include <vector>

#include "platform/files.h"
#include "platform/host_paths.h"
#include "platform/processes.h"
#include "tools/demo/manifest.h"

namespace {

// Runs one tool; its own message (which names the source line) is kept
// for *error. quiet leaves out what it prints.
bool Run(const std::string& program, const std::vector<std::string>& args, bool quiet,
         std::string* error) {
    if (PlatformRunProgram(program, args, quiet, error)) return true;
    if (error->empty()) {
        *error = "failed: " + program;
        for (const std::string& a : args)
            *error += " " + a;
    }
    return false;
}

bool Compile(const ContentTools& tools, const std::string& kind, const std::string& verb,
             const std::string& in, const std::string& out, std::string* error) {
    MakeHostDirectories(HostPathFolder(out));
    return Run(tools.tool, {kind, verb, in, out}, false, error);
}

// A copy of a rendered picture or a source beside the files it names.
bool Copy(const std::string& from, const std::string& to) {
    std::vector<uint8_t> bytes;
    return ReadHostFile(from, 1 << 24, &bytes) &&
           WriteHostFileAtomic(to, bytes.data(), bytes.size());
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
    RemoveHostTree(stageDir);
    MakeHostDirectories(stageDir);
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
            if (!Copy(iconDir + "/" + name, stageDir + "/" + ascii)) {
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
    std::string tables = src + "/tables";
    if (!Compile(tools, "settings", "build", tables + "/faxsys.txt", game + "/faxsys.tvx", error) ||
        !Compile(tools, "vg", "build", tables + "/vg.txt", game + "/vg/vg.vg", error))
        return false;

    // The item table names each icon after its item, as the art pipeline
    // rendered it; yunmira-tool reads a quoted file name as Big5 text, so
    // the table is built from a copy whose icons have plain ASCII names.
    std::string itemsOut;
    if (!StageItemTable(tables + "/items.txt", art.iconDir, work + "/prop.d", &itemsOut, error) ||
        !Compile(tools, "prop", "build", itemsOut, game + "/prop.pro", error))
        return false;

    // The figure's description names its texture by the rendered file.
    std::string figure = art.textureDir + "/leader.txt";
    if (!Copy(src + "/figure/leader.txt", figure)) {
        *error = figure + ": cannot be written";
        return false;
    }
    if (!Compile(tools, "par", "build", figure, game + "/par/leader.par", error)) return false;

    for (const std::string& script : TextSources(src + "/story")) {
        std::string name = HostPathName(script);
        std::string out = game + "/story/" + name.substr(0, name.size() - 4) + ".sty";
        if (!Compile(tools, "sty", "compile", script, out, error)) return false;
    }

    if (tools.setup.empty()) return true;
    return Run(tools.setup, {"--defaults", game}, true, error);
}
