// yunmira-tool: the content tools, one subcommand per file format.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/tool/tool.h"

namespace {

// Runs one handler chosen by the first word of the command line. main answers --help and --version
// itself, turns away other words that begin with a dash, then looks the word up in ToolFormats(),
// the same table from which both usage texts list the formats. The handler's return value becomes
// the exit status; a call without a known format ends with 2 and a message on stderr.
int Usage() {
    std::fprintf(stderr, "usage: yunmira-tool FORMAT COMMAND ...\nformats:");
    for (const ToolFormat& f : ToolFormats())
        std::fprintf(stderr, " %s", f.name);
    std::fprintf(stderr, "\n");
    return 2;
}

void Help() {
    std::printf("usage: yunmira-tool FORMAT COMMAND ...\n"
                "       yunmira-tool --help | --version\n\n"
                "Turns the game's data files into text and pictures and back:\n"
                "  im4 list ARCHIVE | im4 extract ARCHIVE DIR | im4 pack [--short] DIR ARCHIVE\n"
                "  sty compile SCRIPT OUT.sty | sty decompile FILE.sty [OUT]\n"
                "  prop build TABLE OUT | prop dump FILE [DIR]\n"
                "  vg build TEXT OUT | vg dump FILE\n"
                "  settings build TEXT OUT | settings dump FILE\n"
                "  par build DESCRIPTION OUT | par dump FILE DIR\n"
                "  po extract GAME_DIR OUT.pot | po update OLD.po NEW.pot OUT.po\n"
                "  po check GAME_DIR CATALOGUE.po|.mo LANGUAGE\n"
                "formats:");
    for (const ToolFormat& f : ToolFormats())
        std::printf(" %s", f.name);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    // Both options count only when they stand alone: with another word after it, --help falls
    // through to the dash test below and is refused.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        Help();
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("yunmira-tool %s\n", YUNMIRA_VERSION);
        return 0;
    }
    if (argc < 2) return Usage();
    if (argv[1][0] == '-') {
        std::fprintf(stderr, "yunmira-tool: unknown option %s (yunmira-tool --help lists them)\n",
                     argv[1]);
        return 2;
    }
    // The handler sees neither the program nor the format: "yunmira-tool po check A B C" has argc
    // 6, so it gets 4 words beginning with "check".
    for (const ToolFormat& f : ToolFormats())
        if (std::strcmp(f.name, argv[1]) == 0) return f.run(argc - 2, argv + 2);
    std::fprintf(stderr, "yunmira-tool: unknown format \"%s\"\n", argv[1]);
    return Usage();
}
