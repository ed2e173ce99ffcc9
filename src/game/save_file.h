// save_file.h: the save slots "f00.sav" to "f10.sav": their byte layout, the
// headers the slot lists show, and writing and reading a slot so that no
// crash, full disk or damaged file can cost the player a game.
//
// A slot file is the 152-byte header, GameState (1088 bytes), StoryFlags
// (240 bytes), an item count and that many records (name length, the name
// without its zero, the held count), all little-endian. Every save keeps the
// slot's previous sound file beside it as "f%2.2d.sav.bak"; a slot whose
// file is damaged loads that backup instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_state.h"

constexpr int SAVE_SLOT_COUNT = 11; // 0..9 the player's, 10 the day-start save
constexpr int DAY_START_SLOT = 10;
// The port's quick save, "quick.sav": a slot like the others (same layout,
// same writer, same load), told by this number, which no slot list shows.
constexpr int QUICK_SAVE_SLOT = SAVE_SLOT_COUNT;
constexpr size_t SAVE_HEADER_BYTES = 152;
constexpr size_t SAVE_FIXED_BYTES = 1484;   // header, state, flags, item count
constexpr size_t SAVE_NAME_MAX_BYTES = 255; // of an item record's name
// No save of a real game comes near this (an item record takes at most 263
// bytes); anything larger is not a save file.
constexpr size_t SAVE_FILE_MAX_BYTES = 16u << 20;
// The calendar a loaded game is held to (see ApplySaveFile).
constexpr int32_t SAVE_HOUR_LIMIT = 1000;
constexpr int32_t SAVE_DAY_LIMIT = 1000000;

// The slot list's record of a save. Level 0 marks an empty slot.
struct SlotHeader {
    char Name[128];                         // FoxName at save time, zero-terminated
    int32_t Level;                          // ManaLevel at save time
    int32_t Year, Month, Day, Hour, Minute; // local time of saving
};
static_assert(sizeof(SlotHeader) == SAVE_HEADER_BYTES);

// One header per slot; the save and load screens fill them when they open,
// every save updates its own.
// The quick save's comes last.
extern SlotHeader SlotHeaders[SAVE_SLOT_COUNT + 1];

struct SaveItemRecord {
    std::string Name; // Big5, as written (may be empty or unknown)
    int32_t Held = 0;
};

// A whole slot file in memory.
struct SaveFile {
    SlotHeader Header = {};
    GameStateRecord State = {};
    uint16_t Flags[STORY_FLAG_COUNT] = {};
    std::vector<SaveItemRecord> Items;
    std::vector<uint8_t> Trailing; // bytes after the last record; not read by the game
};

// "f%2.2d.sav" with the slot number ("quick.sav" for the quick save), and
// its backup, the same name with ".bak".
std::string SaveFileName(int slot);
std::string SaveBackupName(int slot);

// Checks and reads a whole slot file. False (and *out untouched) for a file
// shorter than its fixed part, larger than SAVE_FILE_MAX_BYTES, with an item
// count or a name length that runs past the end, or a name longer than 255
// bytes.
bool ParseSaveFile(const std::vector<uint8_t>& bytes, SaveFile* out);

// The bytes of a slot file (the writer of the game and of the save tool).
std::vector<uint8_t> SaveFileBytes(const SaveFile& file);

// The running game as a slot file: GameState, StoryFlags and every item held
// more than 0 times in table order. An item whose name could not be read
// back (empty, or longer than 255 bytes) is left out. The header is the
// caller's.
void CaptureRunningGame(SaveFile* out);

// Makes a loaded slot the running game: GameState, StoryFlags and every
// item's Held (items not in the table are skipped). A SavedPlace or
// SavedEvent without its zero is cut at the end of its field; Hour is held
// within +-SAVE_HOUR_LIMIT, Day and DayCount within +-SAVE_DAY_LIMIT.
void ApplySaveFile(const SaveFile& file);

// Writes the slot: the previous file, when it is sound, becomes the backup
// (a second name of it, made in one step); then the new bytes replace the
// slot through the atomic writer, so the slot
// holds either the old save or the new one whatever happens. False when
// either could not be written (nothing of the slot has changed then).
bool WriteSaveSlot(int slot, const std::vector<uint8_t>& bytes);

enum SlotReadResult {
    SLOT_EMPTY,       // no file
    SLOT_SOUND,       // the slot's file
    SLOT_FROM_BACKUP, // the file is damaged; its sound backup was read
    SLOT_DAMAGED,     // the file is damaged and so is the backup, or there is none
};

// Reads a slot whole (the game folder's working directory must be set).
// *out is filled only for SLOT_SOUND and SLOT_FROM_BACKUP.
SlotReadResult ReadSaveSlot(int slot, SaveFile* out);

// The header a slot list shows: that of the file a load would read, or, for
// a damaged slot, whatever header the file holds (so that its damage is
// reported when it is picked); all zero for an empty slot.
SlotHeader ReadSaveSlotHeader(int slot);
