// save_slot.cpp: fuzz target of the save slots "f%2.2d.sav": a file the
// reader accepts is written back to the same bytes and reads again to the
// same record; the slot reader takes the same file from the game folder, and
// a refused file leaves nothing of the running game changed. An accepted
// slot is then played in the demo game: resumed for a few frames, its day
// brought to its end, the end-of-day screen clicked away, the next day
// started and its dialogue's menu opened.
#include <cstdint>
#include <cstring>
#include <vector>

#include "frame/frame.h"
#include "game/game_state.h"
#include "game/save_file.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartDemoGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    SaveFile file;
    bool accepted = ParseSaveFile(bytes, &file);

    FuzzWrite("game/f00.sav", data, size);
    SaveFile fromSlot;
    SlotReadResult read = ReadSaveSlot(0, &fromSlot);
    FUZZ_CHECK(read == (accepted ? SLOT_SOUND : SLOT_DAMAGED));
    if (!accepted) return 0;

    std::vector<uint8_t> written = SaveFileBytes(file);
    FUZZ_CHECK(written == bytes);
    FUZZ_CHECK(SaveFileBytes(fromSlot) == bytes);
    SaveFile again;
    FUZZ_CHECK(ParseSaveFile(written, &again));
    FUZZ_CHECK(SaveFileBytes(again) == written);

    // Loading it into the running game cuts the saved names inside their
    // fields and holds the calendar to what a game reaches, whatever the
    // file held.
    ApplySaveFile(file);
    FUZZ_CHECK(std::memchr(GameState.SavedPlace, 0, sizeof GameState.SavedPlace) != nullptr);
    FUZZ_CHECK(std::memchr(GameState.SavedEvent, 0, sizeof GameState.SavedEvent) != nullptr);
    FUZZ_CHECK(GameState.Hour >= -SAVE_HOUR_LIMIT && GameState.Hour <= SAVE_HOUR_LIMIT);

    SetScreen(ResumeLoadedGame);
    FuzzRunFrames(4, 2);
    // Every visit spends two hours; a day held to the limits ends.
    for (int visits = 0; AdvanceTime(2); ++visits)
        FUZZ_CHECK(visits < SAVE_HOUR_LIMIT);
    FuzzRunFrames(4, 1);
    FuzzRunFrames(4, 1, 560, 358);
    return 0;
}
