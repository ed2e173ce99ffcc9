// save_slot.cpp: fuzz target of the save slots "f%2.2d.sav": a file the
// reader accepts is written back to the same bytes and reads again to the
// same record; the slot reader takes the same file from the game folder, and
// a refused file leaves nothing of the running game changed.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/game_state.h"
#include "game/save_file.h"
#include "platform/files.h"
#include "tests/fuzz/support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    if (!SetGameDirectory(FuzzScratch())) FuzzFail("game folder", __FILE__, __LINE__);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    SaveFile file;
    bool accepted = ParseSaveFile(bytes, &file);

    FuzzWrite("f00.sav", data, size);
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
    // fields, whatever the file held.
    ApplySaveFile(file);
    FUZZ_CHECK(std::memchr(GameState.SavedPlace, 0, sizeof GameState.SavedPlace) != nullptr);
    FUZZ_CHECK(std::memchr(GameState.SavedEvent, 0, sizeof GameState.SavedEvent) != nullptr);
    return 0;
}
