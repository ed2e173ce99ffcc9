// settings.cpp: yunmira-tool settings: "faxsys.tvx" as text and back.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/settings.h"
#include "tools/tool/text_source.h"
#include "tools/tool/tool.h"

namespace {

struct Field {
    const char* name;
    // Counted in bytes from the start of the record; Words turns it into a pointer.
    size_t offset; // in GameSettingsRecord
    // How many 32-bit values stand in a row at the offset, which is also how many numbers the line
    // of this name takes.
    int words;
};

const Field Fields[] = {
    {"FontHeight", offsetof(GameSettingsRecord, FontHeight), 1},
    {"Picture2Pos", offsetof(GameSettingsRecord, Picture2Pos), 2},
    {"Picture3Pos", offsetof(GameSettingsRecord, Picture3Pos), 2},
    {"Picture4Pos", offsetof(GameSettingsRecord, Picture4Pos), 2},
    {"TextRect", offsetof(GameSettingsRecord, TextRect), 4},
    {"LineHeight", offsetof(GameSettingsRecord, LineHeight), 1},
};

// Gives the first value of a field. The caller indexes from there and must stay below f.words: for
// TextRect, index 3 is the last and lies 12 bytes past the offset.
int32_t* Words(GameSettingsRecord* s, const Field& f) {
    return reinterpret_cast<int32_t*>(reinterpret_cast<uint8_t*>(s) + f.offset);
}

int Dump(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadBinary(path, &bytes, &error)) return ToolFail(error);
    GameSettingsRecord s;
    if (!ParseGameSettings(bytes, &s))
        return ToolFail(path + ": a settings file holds 1072 bytes, this one " +
                        std::to_string(bytes.size()));
    std::string out = "# Yunmira game settings (faxsys.tvx)\n";
    for (const Field& f : Fields) {
        out += f.name;
        for (int i = 0; i < f.words; ++i)
            out += " " + std::to_string(Words(&s, f)[i]);
        out += "\n";
    }
    out += "# level L MANA: the Mana needed to rise from mana level L to L+1\n";
    // Thresholds of 0 are left out. Build starts from a record of zeros, so they come back as 0.
    for (int l = 0; l < 256; ++l)
        if (s.LevelThresholds[l])
            out += "level " + std::to_string(l) + " " + std::to_string(s.LevelThresholds[l]) + "\n";
    // Bytes past the record are kept as hex, so that Build can put them back behind it.
    if (bytes.size() > GAME_SETTINGS_BYTES)
        out += "trailing " +
               HexBytes(bytes.data() + GAME_SETTINGS_BYTES, bytes.size() - GAME_SETTINGS_BYTES) +
               "\n";
    std::fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}

int Build(const std::string& textPath, const std::string& outPath) {
    TextSource src;
    std::string error;
    if (!LoadTextSource(textPath, &src, &error)) return ToolFail(error);
    GameSettingsRecord s;
    // Every setting without a line in the text must end up 0, since Dump gives no line to a
    // threshold of 0.
    std::memset(&s, 0, sizeof s);
    std::vector<uint8_t> trailing;
    std::vector<SourceToken> t;
    auto fail = [&](const std::string& reason) {
        src.Fail(reason);
        return ToolFail(src.error);
    };
    for (size_t i = 0; i < src.lines.size(); ++i) {
        src.lineNumber = static_cast<int>(i + 1);
        if (!src.Tokenize(src.lines[i], &t)) return ToolFail(src.error);
        if (t.empty()) continue;
        const std::string& k = t[0].text;
        int64_t v = 0, l = 0;
        const Field* field = nullptr;
        for (const Field& f : Fields)
            if (k == f.name) field = &f;
        if (field) {
            // One more token than there are values, for the name itself: TextRect takes 5 tokens,
            // FontHeight 2.
            if (t.size() != size_t(field->words) + 1)
                return fail(k + " takes " + std::to_string(field->words) + " number(s)");
            for (int w = 0; w < field->words; ++w) {
                if (!ParseNumber(t[w + 1].text, INT32_MIN, INT32_MAX, &v))
                    return fail("\"" + t[w + 1].text + "\" is not a 32-bit number");
                // Values go into the record one at a time, but a bad number later in the line
                // still ends Build before any output is written.
                Words(&s, *field)[w] = static_cast<int32_t>(v);
            }
        } else if (k == "level") {
            // The level is an index into LevelThresholds, so its range is checked before the
            // store. Here too a repeated level keeps the last value.
            if (t.size() != 3 || !ParseNumber(t[1].text, 0, 255, &l) ||
                !ParseNumber(t[2].text, INT32_MIN, INT32_MAX, &v))
                return fail("level takes a level 0..255 and a 32-bit number");
            s.LevelThresholds[l] = static_cast<int32_t>(v);
        } else if (k == "trailing") {
            if (t.size() != 2 || !ParseHexBytes(t[1].text, &trailing))
                return fail("trailing takes hex digits, two per byte");
        } else {
            return fail("unknown word \"" + k + "\"");
        }
    }
    std::vector<uint8_t> bytes = GameSettingsBytes(s);
    // The extra bytes follow the record wherever their line stood in the text, because Dump takes
    // them from behind the first GAME_SETTINGS_BYTES.
    bytes.insert(bytes.end(), trailing.begin(), trailing.end());
    if (!WriteOutput(outPath, bytes.data(), bytes.size(), &error)) return ToolFail(error);
    return 0;
}

} // namespace

// Takes the words after "settings": the subcommand, then its paths. Any other count or word ends
// in the usage text.
int RunSettings(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[0], "build") == 0) return Build(argv[1], argv[2]);
    if (argc == 2 && std::strcmp(argv[0], "dump") == 0) return Dump(argv[1]);
    return ToolFail("usage: yunmira-tool settings build TEXT OUT | settings dump FILE");
}
