// main.cpp: the command line of the device configurator.
//
//   yunmira-setup [--defaults] [--show FILE] [--] [GAME_DIR] | --help | --version
#include <cstdio>
#include <string>
#include <vector>

#include "config/engine_config.h"
#include "platform/files.h"
#include "platform/install_paths.h"
#include "tools/setup/setup.h"

namespace {

// Reads the command line, then prints a file's settings, writes the default configuration or opens
// the window. --show is answered before a game folder is chosen, as it needs none; for the other
// two SetGameDirectory must accept the folder first. A bad command line, an unreadable file and a
// failed write of the defaults all end with exit code 2.
constexpr const char* HelpText =
    "usage: yunmira-setup [--defaults] [--] [GAME_DIR]\n"
    "       yunmira-setup --show FILE\n"
    "       yunmira-setup --help | --version\n"
    "\n"
    "The device configurator: a window that edits the engine configuration\n"
    "\"system.tvx\" of GAME_DIR and the port's own choices (gamepad as the mouse,\n"
    "window scale). Without GAME_DIR: the game a bare yunmira plays (--defaults:\n"
    "the current directory). A game folder that cannot be written gets its\n"
    "\"system.tvx\" in its per-game folder (yunmira --paths).\n"
    "\n"
    "  --defaults   writes the default configuration without a window\n"
    "  --show FILE  prints a configuration file's settings in words\n"
    "  --help       this text\n"
    "  --version    the program's version\n"
    "  --           ends the options: a folder named \"-x\" may follow\n";

// Hands back the exit code, so that main can complain and leave in one return statement.
int Usage(const std::string& why) {
    std::fprintf(stderr, "yunmira-setup: %s (yunmira-setup --help lists the options)\n",
                 why.c_str());
    return 2;
}

// The settings go to standard output and complaints to standard error, so the output can be
// redirected without mixing the two.
int Show(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!ReadHostFile(path, MaxEngineConfigBytes, &bytes)) {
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

// Written through the game's own resolver, so that a read-only game folder
// gets its file in its per-game folder, where the game looks first.
int WriteDefaults() {
    std::vector<uint8_t> bytes = DefaultEngineConfig();
    if (!WriteGameFileAtomic(EngineConfigFile, bytes.data(), bytes.size())) {
        // Names the folder according to whether the game's own is writable, so that the message
        // points to the per-game folder when that one stands in for it.
        std::fprintf(stderr, "%s/%s: cannot write the file\n",
                     GameDirectoryWritable() ? GameDirectory().c_str() : PerGameDirectory().c_str(),
                     EngineConfigFile);
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    bool defaults = false;
    std::string show, gameDir = ".";
    bool haveDir = false, optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // A lone "-" or an empty argument counts as a folder; the size test also comes before the
        // look at the first character.
        if (optionsEnded || a.size() <= 1 || a[0] != '-') {
            if (haveDir) return Usage("only one game folder may be given");
            gameDir = a;
            haveDir = true;
        } else if (a == "--") {
            optionsEnded = true; // what follows is a folder, even one named "-x"
        } else if (a == "--help") {
            // Answered at once, so arguments after it are not looked at, while a bad one before it
            // has already ended the program.
            std::fputs(HelpText, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("yunmira-setup %s\n", YUNMIRA_VERSION);
            return 0;
        } else if (a == "--defaults") {
            defaults = true;
        } else if (a == "--show") {
            // The next argument is taken as the file whatever it looks like, even with a leading
            // "-", and ++i keeps the loop from reading it again.
            if (i + 1 >= argc) return Usage("--show needs a file");
            show = argv[++i];
        } else {
            return Usage("unknown option " + a);
        }
    }
    if (!show.empty()) {
        // Tested after the loop, so the order does not matter: a folder is refused before --show
        // as well as after it.
        if (defaults || haveDir) return Usage("--show takes no other arguments");
        return Show(show);
    }
    // The window, started from a menu, edits the game a bare start plays.
    if (!haveDir && !defaults) gameDir = PlayerGameFolder();
    if (!SetGameDirectory(gameDir)) return Usage(GameDirectoryRefusal(gameDir));
    if (defaults) return WriteDefaults();
    return RunSetupWindow();
}
