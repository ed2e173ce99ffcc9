// mainloop.cpp: entry point, window procedure, message loop and frame pacing.
#include "app/mainloop.h"

#include "app/comforts.h"
#include "app/engine.h"
#include "app/record.h"
#include "audio/video.h"
#include "display/display.h"
#include "display/surfaces.h"
#include "game/gather.h"
#include "game/images.h"
#include "game/items.h"
#include "game/play_time.h"
#include "input/input.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/processes.h"
#include "platform/window.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "story/history.h"
#include "story/seen_pages.h"
#include "story/story_screen.h"
#include "ui/textentry.h"

// Brings the program up, drives it and takes it down. RunGame starts the window, the engine and
// the game data in that order, then loops: waiting messages go to MainWindowProc, and an empty
// queue lets RunFrame call the current screen procedure. Closing releases the game data before the
// engine, so pictures and surfaces go while the display still exists. A failed start is remembered
// here for the exit code.
bool StartupFailed = false;

namespace {

FrameHook Hook = nullptr;

} // namespace

void SetFrameHook(FrameHook hook) {
    Hook = hook;
}

void PollFrame() {
    PollKeyboard();
    PollMouse();
    PollHotKeys();
    RecordFrame(PaceFrame());
}

bool ConfirmQuit(uintptr_t noQuestion) {
    if (noQuestion != 0) return true;
    std::string caption = PlatformWindowCaption();
    if (caption.size() > 255) caption.resize(255);
    return PlatformMessageBox("Quit?", caption.c_str(), MB_OKCANCEL) == IDOK;
}

intptr_t MainWindowProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_DESTROY:
        PlatformPostQuit(0);
        return 0;
    case WM_MOVE:
    case WM_SIZE:
        UpdateWindowRect();
        return 0;
    case WM_PAINT:
        // While a clip plays, its picture covers the game's.
        if (!RepaintVideo()) RepaintWindow();
        return 0;
    case WM_ERASEBKGND:
        // Reporting the background as erased keeps the system from filling the window before
        // WM_PAINT draws the picture.
        return 1;
    case WM_CLOSE:
        // Returning without the default procedure is what keeps the window open when the player
        // declines.
        if (!ConfirmQuit(wParam)) return 0;
        ShutdownGame();
        ShutdownEngine();
        return PlatformDefaultWindowProc(message, wParam, lParam);
    case WM_KEYDOWN:
        TextEntryKey(wParam);
        return 0;
    case WM_CHAR:
        TextEntryChar(wParam);
        return 0;
    case VideoNotifyMessage:
        // The video player's reports go to its own window procedure.
        return VideoWindowProc(message, wParam, lParam);
    default:
        return PlatformDefaultWindowProc(message, wParam, lParam);
    }
}

bool InitWindow() {
    if (!PlatformCreateWindow(GameCaption, MainWindowProc)) return false;
    // Set before the engine starts, so the loop has a screen procedure to call even if InitEngine
    // fails and InitGame never runs.
    SetScreen(EmptyScreenProc);
    if (!InitEngine()) return false;
    InitGame();
    PlatformShowWindow();
    return true;
}

void InitGame() {
    InitDisplaySurfaces();
    ResetScreens();
    LoadGameSettings();
    FreeItemTable();
    FreeGatherTable();
    ResetStoryEngine();
    LoadItemTable("prop.pro");
    LoadGatherTable("vg\\vg.vg");
    ClearStoryStore();
    LoadStoryFile("story\\story.sty");
    LoadComfortSettings();
    ClearDialogueHistory();
    SetScreen(PlayOpeningVideo);
}

void ShutdownGame() {
    FreePlacePictures();
    FreeAllFigureAnimations();
    FreeAllFigureTextures();
    FreeGameSettings();
    ReleaseDisplaySurfaces();
    FreeGatherTable();
    FreeItemTable();
    FreeStoryEngine();
    ReleaseHistoryPicture();
    ReleaseOptionsPage();
    SaveSeenPages();
}

int RunGame() {
    // Only one copy runs; the second one ends quietly.
    if (!PlatformAcquireInstanceLock(GameCaption)) return 0;
    if (!InitWindow()) {
        StartupFailed = true;
        // Without a window nothing could close it: end at once.
        if (!PlatformWindowExists()) {
            ShutdownGame();
            ShutdownEngine();
            return 1;
        }
        // The window exists, so the loop below closes it the usual way; a wParam of 1 makes
        // ConfirmQuit skip its question.
        PlatformPostMessage(WM_CLOSE, 1, 0);
    }
    for (;;) {
        // One message per pass, then back to the top: messages the hook has posted are handled
        // before it is asked again.
        if (PlatformPeekMessage()) {
            PlatformMessage msg;
            if (!PlatformGetMessage(&msg)) return StartupFailed ? 1 : static_cast<int>(msg.wParam);
            PlatformDispatchMessage(msg);
            continue;
        }
        if (Hook && !Hook()) continue;
        RunFrame();
    }
}

void RunFrame() {
    PollFrame();
    RunComforts();
    CurrentScreenProc();
    CountPlayTime(FrameTime);
    // Tested after the screen procedure, so a picture requested there is taken in the same frame.
    if (SlotPictureWaiting()) TakePendingSlotPicture();
    ++FrameCount;
}
