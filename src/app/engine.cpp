// engine.cpp: engine start-up and shutdown.
#include "app/engine.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "app/comforts.h"
#include "audio/sound.h"
#include "audio/video.h"
#include "config/engine_config.h"
#include "display/display.h"
#include "display/figures.h"
#include "game/random.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "platform/messages.h"

long long CommandLineSeed = -1;

namespace {

constexpr const char* EngineCaption = "Torvex 4.0";

// True once start-up has succeeded. Only then are the switches written back:
// a start-up that failed leaves "system.tvx" exactly as it was.
bool EngineStarted = false;

void EngineError(const char* utf8) {
    PlatformMessageBox(MessageText(utf8), EngineCaption, MB_OK);
}

// Reads the whole configuration; false when it is missing or unusable.
bool ReadEngineConfig(std::vector<uint8_t>* bytes) {
    int file = FileOpen(EngineConfigFile, FILE_READ);
    if (file == FILE_ERROR) return false;
    float version = ReadConfigHeader(file);
    FileClose(file);
    if (version == 0.0f) return false;
    // Shorter than the layout counts as missing too; the configurator
    // shows no reason, so standard error names the file.
    if (ReadGameFile(EngineConfigFile, MaxEngineConfigBytes, bytes) &&
        EngineConfigValid(bytes->data(), bytes->size()))
        return true;
    std::fprintf(stderr,
                 "yunmira: %s/%s is damaged or shorter than its %zu bytes; the device "
                 "configurator writes it again\n",
                 GameDirectory().c_str(), EngineConfigFile, EngineConfigSize);
    return false;
}

} // namespace

bool InitEngine() {
    ResetSound();
    EngineStarted = false;
    SeedRandom(CommandLineSeed >= 0 ? static_cast<uint32_t>(CommandLineSeed) : PlatformUnixTime());

    std::vector<uint8_t> config;
    if (!ReadEngineConfig(&config)) {
        StartDeviceConfigurator();
        return false;
    }
    const uint8_t* driverGuid = &config[ConfigDriverGuidOffset];
    const uint8_t* deviceDesc = &config[ConfigDeviceDescOffset];
    const uint8_t* block = &config[ConfigEngineBlockOffset];
    int displayMode = ConfigInt(block + BlockDisplayModeOffset);

    if (!SetupDisplay(driverGuid, displayMode, deviceDesc) &&
        !SetupDisplay(nullptr, displayMode, deviceDesc)) {
        EngineError("繪圖系統初使化失敗");
        return false;
    }
    if (!InitSound()) {
        EngineError("聲音系統初使化失敗");
        return false;
    }
    SetMusicEnabled(ConfigInt(block + BlockMusicOffset) != 0);
    SetEffectsEnabled(ConfigInt(block + BlockEffectsOffset) != 0);
    LoadVolumeSettings();
    if (!InitInput(block, OnHotKey)) {
        EngineError(" 輸入裝置建立失敗");
        return false;
    }
    ClearBackBuffer();
    for (FigureVertex& v : FigureQuad) {
        v = FigureVertex{};
        v.z = 0.5f;
        v.rhw = 0.5f;
    }
    EngineStarted = true;
    return true;
}

void SaveSoundSwitches() {
    if (!EngineStarted) return;
    std::vector<uint8_t> bytes;
    if (!ReadGameFile(EngineConfigFile, MaxEngineConfigBytes, &bytes)) return;
    if (bytes.size() < ConfigEngineBlockOffset + EngineBlockSize) return;
    // The switches go where the block was read from, so nothing else in the
    // file moves, whatever its length.
    uint8_t* block = &bytes[ConfigEngineBlockOffset];
    if (ConfigInt(block + BlockMusicOffset) == MusicEnabled() &&
        ConfigInt(block + BlockEffectsOffset) == EffectsEnabled())
        return;
    SetConfigInt(block + BlockMusicOffset, MusicEnabled());
    SetConfigInt(block + BlockEffectsOffset, EffectsEnabled());
    WriteGameFileAtomic(EngineConfigFile, bytes.data(), bytes.size());
}

void ShutdownEngine() {
    SaveSoundSwitches();
    EngineStarted = false;
    // A clip still playing (the window closed during it) goes first: its
    // sound plays through the device.
    StopVideo(nullptr);
    ShutdownSound();
    ShutdownInput();
    ShutdownDisplay();
}

int OnHotKey(int index) {
    switch (index) {
    case 0:
        ToggleMusic();
        break;
    case 3:
        ToggleEffects();
        break;
    case 4:
        PlatformPostMessage(WM_CLOSE, 0, 0);
        break;
    default:
        break;
    }
    return 1;
}
