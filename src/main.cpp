// main.cpp: the command line.
//
//   yunmira [--headless [--audio FILE]] [--script FILE] [--seed N] [--record FILE]
//           [--lang LL] [--] [GAME_DIR]
//   yunmira --check-data [GAME_DIR] | --paths [GAME_DIR] | --help | --version
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/data_check.h"
#include "app/engine.h"
#include "app/mainloop.h"
#include "app/record.h"
#include "app/script.h"
#include "app/shown_language.h"
#include "config/port_settings.h"
#include "draw/message_box_picture.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/install_paths.h"
#include "platform/start.h"

namespace {

// Parses the command line, then runs one of three things: the path listing, the data check or the
// game. Options are only collected in the loop, apart from help and version, which answer at once;
// combinations are checked afterwards. The game folder is set before anything that depends on it,
// then language, script and recording are prepared, and the platform starts last before RunGame.
// Bad arguments, a refused folder and a script or recording that cannot start give exit code 2.
constexpr const char* HelpText =
    "usage: yunmira [--headless [--audio FILE]] [--script FILE] [--seed N] [--record FILE]\n"
    "               [--lang LL] [--] [GAME_DIR]\n"
    "       yunmira --check-data [GAME_DIR]\n"
    "       yunmira --paths [GAME_DIR]\n"
    "       yunmira --help | --version\n"
    "\n"
    "Plays the game in GAME_DIR. Without it: the current directory when it holds a\n"
    "game, else the game folder given last time, else the installed demo game.\n"
    "\n"
    "  --headless       no window and no sound device; a virtual clock of 15 ms frames\n"
    "  --audio FILE     headless: writes what the run sounded like as a WAVE file\n"
    "  --script FILE    input commands, one per line; the program ends with the script\n"
    "  --seed N         the random generator starts from N (0..4294967295)\n"
    "  --record FILE    writes this session's input as a script that replays it\n"
    "  --lang LL        shows the game in language LL (\"en\", \"zh_CN\", ...; \"\" for the\n"
    "                   game's own text) instead of the one chosen in yunmira-setup\n"
    "  --check-data     lists every missing, refused or damaged data file and its user;\n"
    "                   exit 0 when all are there, 1 otherwise\n"
    "  --paths          the game folder, the per-game folder and where the game writes\n"
    "  --help           this text\n"
    "  --version        the program's version\n"
    "  --               ends the options: a folder named \"-x\" may follow\n"
    "\n"
    "A game folder that cannot be written, one installed with the program, and for\n"
    "root one that root does not own keep their saves, switches and settings in\n"
    "$XDG_DATA_HOME/yunmira/ (~/.local/share/yunmira when unset).\n";

// Returns the exit code, so main can report and leave in one statement.
int Usage(const std::string& why) {
    std::fprintf(stderr, "yunmira: %s (yunmira --help lists the options)\n", why.c_str());
    return 2;
}

// Needs SetGameDirectory to have succeeded. The write location is the game folder when it is
// writable, else the per-game folder, else nowhere.
int ShowPaths() {
    const char* kept = GameDirectoryKeptBecause();
    std::printf("game folder: %s%s%s%s\n", GameDirectory().c_str(), kept ? " (" : "",
                kept ? kept : "", kept ? ")" : "");
    const std::string& own = PerGameDirectory();
    // An empty path stands for having no per-game folder, here and in the choice below.
    std::printf("per-game folder: %s\n", own.empty() ? "(none: no home folder)" : own.c_str());
    std::printf("the game writes to: %s\n", GameDirectoryWritable() ? GameDirectory().c_str()
                                            : own.empty()           ? "(nowhere)"
                                                                    : own.c_str());
    std::string settings = PortSettingsPath();
    std::printf("port settings: %s\n", settings.empty() ? "(none)" : settings.c_str());
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    PlatformOptions options;
    options.gameWindow = true;
    options.messageBoxPicture = &MessageBoxPicture;
    // The game folder defaults to the current directory; a player's run without a folder replaces
    // it after the loop.
    std::string script, record, audio, language, gameDir = ".";
    bool haveDir = false, checkData = false, paths = false, optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the next argument and moves the loop's own i past it, so the loop does not see it
        // again. It is taken even when it starts with a dash; null means the command line has
        // ended.
        auto value = [&]() -> const char* { return i + 1 >= argc ? nullptr : argv[++i]; };
        // Tested before the options, so that after "--" even "--help" is a folder. A lone "-" and
        // an empty argument count as folders too.
        if (optionsEnded || a == "-" || a.empty() || a[0] != '-') {
            if (haveDir) return Usage("only one game folder may be given");
            gameDir = a;
            haveDir = true;
        } else if (a == "--") {
            optionsEnded = true; // what follows is a folder, even one named "-x"
        } else if (a == "--help") {
            // Acts at once: arguments after it are not looked at, but a mistake before it has
            // already ended the program.
            std::fputs(HelpText, stdout);
            return 0;
        } else if (a == "--version") {
            std::printf("yunmira %s\n", YUNMIRA_VERSION);
            return 0;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a == "--check-data") {
            checkData = true;
        } else if (a == "--paths") {
            paths = true;
        } else if (a == "--script") {
            const char* v = value();
            if (!v) return Usage("--script needs a file");
            script = v;
        } else if (a == "--audio") {
            const char* v = value();
            if (!v) return Usage("--audio needs a file");
            audio = v;
        } else if (a == "--record") {
            const char* v = value();
            if (!v) return Usage("--record needs a file");
            record = v;
        } else if (a == "--lang") {
            const char* v = value();
            if (!v) return Usage("--lang needs a language such as en or zh_CN");
            // An empty argument becomes a real code, which keeps it apart from language staying
            // empty when the option is absent.
            language = *v ? v : "zh_TW"; // the game's own text
        } else if (a == "--seed") {
            const char* v = value();
            char* end = nullptr;
            if (!v) return Usage("--seed needs a number");
            unsigned long long n = std::strtoull(v, &end, 10);
            // *end catches trailing characters as in "12x", *v an empty argument. A number too
            // large for strtoull comes back as its maximum, so the range test refuses it as well.
            if (*end || !*v || n > 0xFFFFFFFFull)
                return Usage("--seed needs a number 0..4294967295");
            CommandLineSeed = static_cast<long long>(n);
        } else {
            return Usage("unknown option " + a);
        }
    }
    // Checked after the loop, so the order of the options on the command line does not matter.
    if (checkData && paths) return Usage("--check-data and --paths go alone");
    if (!audio.empty() && !options.headless) return Usage("--audio goes with --headless");
    // Scripted and headless runs keep the current directory as their default.
    if (!haveDir && !options.headless && script.empty()) gameDir = PlayerGameFolder();
    // Comes before the path listing, the data check and the loading of the script, so a refused
    // folder ends each kind of run the same way.
    if (!SetGameDirectory(gameDir)) return Usage(GameDirectoryRefusal(gameDir));
    if (paths) return ShowPaths();
    // The check's result becomes the exit code: 0 when the data is complete, 1 otherwise.
    if (checkData) return CheckGameData(stdout) ? 0 : 1;
    StartShownLanguage(language);
    // Loaded before any window opens, so an unreadable script ends the program without one
    // appearing.
    if (!script.empty() && !LoadScript(script)) return 2;
    if (!record.empty()) {
        // The replay needs the seed: one is chosen now unless given.
        if (CommandLineSeed < 0) CommandLineSeed = PlatformUnixTime();
        if (!StartRecording(record, static_cast<uint32_t>(CommandLineSeed))) return 2;
    }
    // A game folder given to a player's run is the one a bare start plays next.
    if (haveDir && !options.headless) RememberGameDirectory(GameDirectory());
    // The window settings must be in options before PlatformStart takes them.
    UsePortWindowSettings(&options);
    if (!PlatformStart(options)) return 1;
    // Follows PlatformStart but precedes RunGame, because the capture has to be requested before
    // the sound device opens.
    if (!audio.empty()) PlatformCaptureAudio(audio);
    StartScript();
    int code = RunGame();
    // The recording is ended before the platform is shut down, and both happen whatever code
    // RunGame returned.
    StopRecording();
    PlatformStop();
    // A nonzero exit code from the script wins over the game's own.
    if (int scripted = ScriptExitCode()) return scripted;
    return code;
}
