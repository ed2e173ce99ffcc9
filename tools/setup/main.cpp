// main.cpp: the command line of the device configurator.
//
//   yunmira-setup [--defaults] [--show FILE] [GAME_DIR]
#include <cstdio>
#include <string>
#include <vector>

#include "app/engine_config.h"
#include "platform/files.h"
#include "tools/setup/setup.h"

namespace {

int Usage(const std::string& why) {
    std::fprintf(stderr,
                 "yunmira-setup: %s\nusage: yunmira-setup [--defaults] [--show FILE] [GAME_DIR]\n",
                 why.c_str());
    return 2;
}

int Show(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(path, 1 << 20, &bytes)) {
        std::fprintf(stderr, "%s: cannot read the file\n", path.c_str());
        return 2;
    }
    std::string text, why;
    if (!DescribeConfig(bytes, &text, &why)) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
        return 2;
    }
    std::fputs(text.c_str(), stdout);
    return 0;
}

int WriteDefaults(const std::string& gameDir) {
    std::vector<uint8_t> bytes = DefaultEngineConfig();
    std::string path = gameDir + "/system.tvx";
    if (!WriteHostFileAtomic(path, bytes.data(), bytes.size())) {
        std::fprintf(stderr, "%s: cannot write the file\n", path.c_str());
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool defaults = false;
    std::string show, gameDir = ".";
    bool haveDir = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--defaults") {
            defaults = true;
        } else if (a == "--show") {
            if (i + 1 >= argc) return Usage("--show needs a file");
            show = argv[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage("unknown option " + a);
        } else if (!haveDir) {
            gameDir = a;
            haveDir = true;
        } else {
            return Usage("only one game folder may be given");
        }
    }
    if (!show.empty()) {
        if (defaults || haveDir) return Usage("--show takes no other arguments");
        return Show(show);
    }
    if (!SetGameDirectory(gameDir)) return Usage("no such folder: " + gameDir);
    if (defaults) return WriteDefaults(gameDir);
    return RunSetupWindow(gameDir);
}
