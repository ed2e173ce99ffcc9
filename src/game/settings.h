// settings.h: the game settings of "faxsys.tvx": the story screen's layout
// and the mana level table. Read once at start-up, fixed for the whole run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct GameSettingsRecord {
    int32_t FontHeight;           // height given to the game font's creation
    int32_t Picture2Pos[2];       // x, y of story picture layer 2
    int32_t Picture3Pos[2];       // x, y of layer 3
    int32_t Picture4Pos[2];       // x, y of layer 4
    int32_t TextRect[4];          // left, top, right, bottom of dialogue text and choice rows
    int32_t LineHeight;           // line pitch of dialogue text and choice rows
    int32_t LevelThresholds[256]; // [L] = Mana needed to rise from level L; <= 0 = no more
};

static_assert(offsetof(GameSettingsRecord, FontHeight) == 0);
static_assert(offsetof(GameSettingsRecord, Picture2Pos) == 4);
static_assert(offsetof(GameSettingsRecord, Picture3Pos) == 12);
static_assert(offsetof(GameSettingsRecord, Picture4Pos) == 20);
static_assert(offsetof(GameSettingsRecord, TextRect) == 28);
static_assert(offsetof(GameSettingsRecord, LineHeight) == 44);
static_assert(offsetof(GameSettingsRecord, LevelThresholds) == 48);
static_assert(sizeof(GameSettingsRecord) == 1072);

constexpr size_t GAME_SETTINGS_BYTES = 1072;

extern GameSettingsRecord GameSettings;

// The start values: LineHeight 20, everything else 0. LoadGameSettings
// starts from them; they stay when "faxsys.tvx" is missing.
void ResetGameSettings();

// Fills *out from the bytes of a settings file, field by field in file
// order. False when fewer than 1072 bytes are given; bytes after them are
// not read.
bool ParseGameSettings(const std::vector<uint8_t>& bytes, GameSettingsRecord* out);

// The 1072 bytes of a settings record (the tool's writer).
std::vector<uint8_t> GameSettingsBytes(const GameSettingsRecord& settings);

// The layout as the game uses it: positions, the text rectangle and the
// line height within +-GAME_LAYOUT_LIMIT and the font height within
// +-GAME_FONT_HEIGHT_LIMIT, so that the screens' sums and products of them
// stay far inside the int range and no font is absurdly large. A real file's
// values lie well inside; ReadGameSettingsFile applies it.
constexpr int32_t GAME_LAYOUT_LIMIT = 32767;
constexpr int32_t GAME_FONT_HEIGHT_LIMIT = 512;
void ClampGameSettingsLayout(GameSettingsRecord* settings);

// Start-up, the data side of LoadGameSettings: start values, story flags all
// zero, then "faxsys.tvx" when it opens. A missing file shows nothing; a
// file too short to hold the settings shows the damaged-file message and
// the start values stay.
void ReadGameSettingsFile();
