// settings.cpp: reading "faxsys.tvx".
#include "game/settings.h"

#include <algorithm>
#include <cstring>

#include "game/byte_reader.h"
#include "game/data_file.h"
#include "game/game_state.h"
#include "platform/files.h"

// Holds the one settings record and moves it between memory and its file form.
// ReadGameSettingsFile sets the start values, parses the file over them and clamps the layout in
// place. ParseGameSettings and GameSettingsBytes do not clamp, so a record passes through them
// with its values unchanged.
GameSettingsRecord GameSettings;

namespace {

void ReadWords(ByteReader* r, int32_t* words, int count) {
    for (int i = 0; i < count; ++i)
        words[i] = r->I32();
}

} // namespace

void ResetGameSettings() {
    std::memset(&GameSettings, 0, sizeof GameSettings);
    GameSettings.LineHeight = 20;
}

// Fills a local record and copies it to *out only once every read has worked, so a failed parse
// leaves the caller's record as it was.
bool ParseGameSettings(const std::vector<uint8_t>& bytes, GameSettingsRecord* out) {
    if (bytes.size() < GAME_SETTINGS_BYTES) return false;
    ByteReader r(bytes);
    GameSettingsRecord s;
    s.FontHeight = r.I32();
    ReadWords(&r, s.Picture2Pos, 2);
    ReadWords(&r, s.Picture3Pos, 2);
    ReadWords(&r, s.Picture4Pos, 2);
    ReadWords(&r, s.TextRect, 4);
    s.LineHeight = r.I32();
    ReadWords(&r, s.LevelThresholds, 256);
    if (r.failed) return false;
    *out = s;
    return true;
}

// Must write the fields in the order ParseGameSettings reads them: 1 + 2 + 2 + 2 + 4 + 1 + 256 =
// 268 words of 4 bytes, 1072 in all.
std::vector<uint8_t> GameSettingsBytes(const GameSettingsRecord& s) {
    ByteWriter w;
    w.I32(s.FontHeight);
    for (int32_t v : s.Picture2Pos)
        w.I32(v);
    for (int32_t v : s.Picture3Pos)
        w.I32(v);
    for (int32_t v : s.Picture4Pos)
        w.I32(v);
    for (int32_t v : s.TextRect)
        w.I32(v);
    w.I32(s.LineHeight);
    for (int32_t v : s.LevelThresholds)
        w.I32(v);
    return w.out;
}

void ReadGameSettingsFile() {
    ResetGameSettings();
    std::memset(StoryFlags, 0, sizeof StoryFlags);
    const char* path = "faxsys.tvx";
    if (!GameFileExists(path)) return;
    std::vector<uint8_t> bytes;
    // The settings are 1072 bytes; anything much larger is not this file.
    if (!ReadGameFile(path, 1 << 20, &bytes) || !ParseGameSettings(bytes, &GameSettings)) {
        ResetGameSettings();
        ReportDamagedFile(path);
        return;
    }
    ClampGameSettingsLayout(&GameSettings);
}

void ClampGameSettingsLayout(GameSettingsRecord* s) {
    // The limit holds in both directions, so negative values survive: -40000 becomes -32767, while
    // -20 stays. LevelThresholds is not clamped.
    auto clamp = [](int32_t* v, int32_t limit) { *v = std::clamp(*v, -limit, limit); };
    clamp(&s->FontHeight, GAME_FONT_HEIGHT_LIMIT);
    for (int32_t* v : {&s->Picture2Pos[0], &s->Picture2Pos[1], &s->Picture3Pos[0],
                       &s->Picture3Pos[1], &s->Picture4Pos[0], &s->Picture4Pos[1], &s->TextRect[0],
                       &s->TextRect[1], &s->TextRect[2], &s->TextRect[3], &s->LineHeight})
        clamp(v, GAME_LAYOUT_LIMIT);
}
