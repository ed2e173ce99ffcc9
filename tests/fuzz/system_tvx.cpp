// system_tvx.cpp: fuzz target of the engine configuration "system.tvx": the
// check, the configurator's model on the file (load, what it would save
// loading back to itself, every row's value, clicks and a key), and, for
// some, the engine's start-up and shutdown on it in a headless game folder.
#include <cstdint>
#include <vector>

#include "app/engine.h"
#include "config/engine_config.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/start.h"
#include "tests/fuzz/support.h"
#include "tools/setup/model.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    PlatformOptions o;
    o.headless = true;
    if (!PlatformStart(o)) FuzzFail("headless platform", __FILE__, __LINE__);
    PlatformScriptAnswer(IDOK);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    bool valid = EngineConfigValid(data, size);

    SetupState state;
    SetupDevice keyboard;
    keyboard.guid[0] = 1;
    keyboard.name = "keyboard";
    SetupLoad(&state, bytes, {keyboard});
    FUZZ_CHECK(state.config.size() == EngineConfigSize);
    // What the configurator would save loads back to itself.
    SetupState again;
    SetupLoad(&again, state.config, {keyboard});
    FUZZ_CHECK(again.config == state.config);
    for (int row = 0; row < RowCount; ++row) {
        SetupRowValue(state, row);
        SetupClickRow(&state, row, row % 2 ? 1 : -1);
        if (state.waitingHotKey >= 0) SetupPressKey(&state, 0x3F);
    }
    FUZZ_CHECK(EngineConfigValid(state.config.data(), state.config.size()));

    // A start-up costs as much as a thousand checks: the first valid input
    // of a process (what a replay of one kept input or of the seeds is) and
    // one in 1024 after it (by a hash of all its bytes, so that a kept input
    // does the same again) get one.
    static bool started = false;
    uint32_t hash = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 16777619u;
    if (!valid || (started && hash % 1024 != 0)) return 0;
    started = true;
    FuzzWrite("system.tvx", data, size);
    if (!SetGameDirectory(FuzzScratch())) FuzzFail("game folder", __FILE__, __LINE__);
    if (InitEngine()) ShutdownEngine();
    return 0;
}
