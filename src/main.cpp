// main.cpp: the command line.
//
//   yunmira [--headless] [--script FILE] [--seed N] [--record FILE] [GAME_DIR]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/engine.h"
#include "app/mainloop.h"
#include "app/record.h"
#include "app/script.h"
#include "platform/files.h"
#include "platform/platform.h"

namespace {

int Usage(const char* why) {
    std::fprintf(
        stderr,
        "yunmira: %s\nusage: yunmira [--headless] [--script FILE] [--seed N] [--record FILE] "
        "[GAME_DIR]\n",
        why);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    PlatformOptions options;
    std::string script, record, gameDir = ".";
    bool haveDir = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](const char* what) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)what;
            return argv[++i];
        };
        if (a == "--headless") {
            options.headless = true;
        } else if (a == "--script") {
            const char* v = value("FILE");
            if (!v) return Usage("--script needs a file");
            script = v;
        } else if (a == "--record") {
            const char* v = value("FILE");
            if (!v) return Usage("--record needs a file");
            record = v;
        } else if (a == "--seed") {
            const char* v = value("N");
            char* end = nullptr;
            if (!v) return Usage("--seed needs a number");
            unsigned long long n = std::strtoull(v, &end, 10);
            if (*end || !*v || n > 0xFFFFFFFFull)
                return Usage("--seed needs a number 0..4294967295");
            CommandLineSeed = static_cast<long long>(n);
        } else if (a.size() > 1 && a[0] == '-') {
            return Usage(("unknown option " + a).c_str());
        } else if (!haveDir) {
            gameDir = a;
            haveDir = true;
        } else {
            return Usage("only one game folder may be given");
        }
    }
    if (!SetGameDirectory(gameDir)) return Usage(("no such folder: " + gameDir).c_str());
    if (!script.empty() && !LoadScript(script)) return 2;
    if (!record.empty()) {
        // The replay needs the seed: one is chosen now unless given.
        if (CommandLineSeed < 0) CommandLineSeed = PlatformUnixTime();
        if (!StartRecording(record, static_cast<uint32_t>(CommandLineSeed))) return 2;
    }
    if (!PlatformStart(options)) return 1;
    StartScript();
    int code = RunGame();
    StopRecording();
    PlatformStop();
    if (int scripted = ScriptExitCode()) return scripted;
    return code;
}
