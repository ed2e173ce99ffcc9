// engine.cpp: engine start-up and shutdown.
#include "app/engine.h"

#include "display/display.h"
#include "game/random.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/platform.h"

std::string StartupDirectory;
long long CommandLineSeed = -1;

bool InitEngine() {
    StartupDirectory = GameDirectory();
    SeedRandom(CommandLineSeed >= 0 ? static_cast<uint32_t>(CommandLineSeed) : PlatformUnixTime());
    if (!SetupDisplay(nullptr, 0, nullptr)) {
        PlatformMessageBox(B5("繪圖系統初使化失敗"), "Torvex 4.0", MB_OK);
        return false;
    }
    InitInput(nullptr, OnHotKey);
    ClearBackBuffer();
    return true;
}

void ShutdownEngine() {
    ShutdownInput();
    ShutdownDisplay();
    StartupDirectory.clear();
}

void RestoreStartupDirectory() {
    if (!StartupDirectory.empty()) SetGameDirectory(StartupDirectory);
}

int OnHotKey(int index) {
    if (index == 4) PlatformPostMessage(WM_CLOSE, 0, 0);
    return 1;
}
