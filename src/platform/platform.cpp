// platform.cpp: the parts of the platform that both backends share: the
// window, its message queue, the scripted input, text input, the observer
// and the message boxes, each calling the running backend.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/observer.h"
#include "platform/start.h"
#include "platform/text_input.h"
#include "platform/video.h"
#include "platform/window.h"

namespace {

// Points at the headless table from the outset, so a call made before PlatformStart still has
// functions to go through. PlatformStop leaves the pointer as it is.
const PlatformBackend* Backend = &HeadlessBackend;
PlatformOptions Options;
bool Started = false;

PlatformWindowProc WindowProc = nullptr;
bool WindowAlive = false;
std::string Caption;

// Window system events and messages posted by the game share this one queue and leave it in the
// order they came.
std::deque<PlatformMessage> Queue;
std::vector<PlatformMessageRecord> MessageLog;

// Set by the first scripted mouse, button, key, wheel or lost-keyboard call and not cleared again
// here.
bool Scripted = false;
PlatformInput ScriptedInput;
// Zero means no script answers the boxes, which works because IDOK and IDCANCEL are both nonzero.
int ScriptedAnswer = 0;

const PlatformObserver* Observer = nullptr;

bool TextInputOn = false;
int TextInputRect[4] = {};
std::string Composition; // Big5

} // namespace

bool PlatformStart(const PlatformOptions& options) {
    Options = options;
    Backend = options.headless ? &HeadlessBackend : &SdlBackend;
    // Options and Backend are already replaced when this fails; Started then stays false and
    // PlatformStop does nothing.
    Started = Backend->start(options);
    return Started;
}

void PlatformStop() {
    if (!Started) return;
    TextInputOn = false;
    Composition.clear();
    // The window goes while the backend still runs, because destroying it calls both the backend
    // and the window procedure.
    if (WindowAlive) PlatformDestroyWindow();
    Backend->stop();
    Started = false;
}

bool PlatformIsHeadless() {
    return Backend == &HeadlessBackend;
}

const PlatformOptions& PlatformStartOptions() {
    return Options;
}

const PlatformBackend& PlatformRunningBackend() {
    return *Backend;
}

bool PlatformCreateWindow(const char* captionBig5, PlatformWindowProc proc) {
    if (WindowAlive) return false;
    if (!Backend->createWindow(Utf8FromBig5(captionBig5).c_str())) return false;
    Caption = captionBig5;
    WindowProc = proc;
    WindowAlive = true;
    // A new window has shown nothing yet, so the next picture must reach it even if it equals the
    // last one presented.
    PlatformPictureLost();
    return true;
}

void PlatformShowWindow() {
    if (WindowAlive) Backend->showWindow();
}

void PlatformDestroyWindow() {
    if (!WindowAlive) return;
    // Cleared before the window procedure runs, so a nested PlatformDestroyWindow returns at the
    // check above and WM_DESTROY arrives once. The call bypasses the queue.
    WindowAlive = false;
    Backend->destroyWindow();
    if (WindowProc) WindowProc(WM_DESTROY, 0, 0);
}

bool PlatformWindowExists() {
    return WindowAlive;
}

std::string PlatformWindowCaption() {
    return WindowAlive ? Caption : std::string();
}

intptr_t PlatformDefaultWindowProc(uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_CLOSE) PlatformDestroyWindow();
    return 0;
}

void PlatformDesktopMode(int* width, int* height, int* bits) {
    Backend->desktopMode(width, height, bits);
}

bool PlatformSetDisplayMode(int width, int height, int bits) {
    return Backend->setDisplayMode(width, height, bits);
}

bool PlatformChangeDesktopMode(int width, int height, int bits) {
    return Backend->changeDesktopMode(width, height, bits);
}

void PlatformPlaceWindow(WindowPlacement placement, int x, int y) {
    Backend->placeWindow(placement, x, y);
}

void PlatformSetWindowScale(int scale) {
    // Anything outside 0..3 becomes 0, the automatic size: 2 stays 2, while 4 and -1 both give 0.
    Backend->setWindowScale(scale < 0 || scale > 3 ? 0 : scale);
}

void PlatformSetFullScreen(bool on) {
    Backend->setFullScreen(on);
}

bool PlatformFullScreen() {
    return Backend->fullScreen();
}

void PlatformClientOrigin(int* x, int* y) {
    Backend->clientOrigin(x, y);
}

bool PlatformScreenSaverActive() {
    return Backend->screenSaverActive();
}

void PlatformSetScreenSaverActive(bool active) {
    Backend->setScreenSaverActive(active);
}

void PlatformQueueEvent(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // What the window showed is gone or no longer fits it.
    if (message == WM_PAINT || message == WM_SIZE) PlatformPictureLost();
    Queue.push_back({message, wParam, lParam});
    if (Observer) Observer->event(message, wParam, lParam);
}

void PlatformSetObserver(const PlatformObserver* observer) {
    Observer = observer;
}

// Unlike PlatformQueueEvent, this neither tells the observer nor marks the picture lost, even for
// WM_PAINT.
void PlatformPostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Queue.push_back({message, wParam, lParam});
}

void PlatformPostQuit(int exitCode) {
    // The quit waits behind messages already queued, so those are still taken first.
    Queue.push_back({WM_QUIT, static_cast<uintptr_t>(exitCode), 0});
}

bool PlatformPeekMessage() {
    Backend->pumpEvents();
    PlatformPumpVideo(false);
    return !Queue.empty();
}

bool PlatformMessageWaiting() {
    return !Queue.empty();
}

bool PlatformGetMessage(PlatformMessage* out) {
    while (Queue.empty()) {
        // A playing clip shows its pictures while the queue is waited on,
        // and says how long the wait may last before the next one is due.
        int wait = PlatformPumpVideo(true);
        // Pumping the video may itself have queued a message; without this check it would sit
        // through the wait below.
        if (!Queue.empty()) break;
        // A negative value means no picture is due, so the wait is given 100 ms before the loop
        // looks again; a value of 20 is passed on as 20.
        Backend->waitForEvent(wait < 0 ? 100 : wait);
        Backend->pumpEvents();
    }
    *out = Queue.front();
    Queue.pop_front();
    // Told after the message leaves the queue but before the caller can dispatch it; WM_QUIT is
    // reported too.
    if (Observer) Observer->dispatch();
    return out->message != WM_QUIT;
}

intptr_t PlatformDispatchMessage(const PlatformMessage& message) {
    // WindowProc is kept after the window is destroyed, so messages still queued then reach it as
    // well.
    if (!WindowProc) return 0;
    return WindowProc(message.message, message.wParam, message.lParam);
}

uint32_t PlatformTimeMs() {
    return Backend->timeMs();
}

void PlatformWaitUntil(uint32_t deadline) {
    Backend->waitUntil(deadline);
}

void PlatformSleep(uint32_t ms) {
    // The sum may wrap: at 4294967290, a sleep of 10 gives deadline 4, which works because
    // deadlines are compared by their unsigned difference.
    Backend->waitUntil(Backend->timeMs() + ms);
}

void PlatformFrameBoundary() {
    Backend->frameBoundary();
}

void PlatformSetFrameLength(uint32_t ms) {
    Backend->setFrameLength(ms);
}

void PlatformReadInput(PlatformInput* out) {
    if (Scripted) {
        *out = ScriptedInput;
        // These two are events, so they are cleared once copied out; position, buttons and keys
        // are states and hold until the script changes them.
        ScriptedInput.keyboardLost = false;
        ScriptedInput.wheel = 0;
    } else {
        Backend->readDevices(out);
    }
    if (Observer) Observer->input(*out);
}

void PlatformScriptMouse(int x, int y) {
    Scripted = true;
    ScriptedInput.mouseX = x;
    ScriptedInput.mouseY = y;
}

void PlatformScriptButton(int button, bool down) {
    // Button 0 is the left one; any other number sets the right.
    Scripted = true;
    (button == 0 ? ScriptedInput.mouseLeft : ScriptedInput.mouseRight) = down;
}

void PlatformScriptKey(int dikCode, bool down) {
    Scripted = true;
    // A code outside the table is dropped, though the call has still switched input to the script.
    if (dikCode >= 0 && dikCode < 256) ScriptedInput.keys[dikCode] = down ? 0x80 : 0;
}

void PlatformScriptWheel(int notches) {
    Scripted = true;
    // Turns add up until the next read: 1 and then 2 are read as 3, while 1 and then -1 cancel
    // out.
    ScriptedInput.wheel += notches;
}

void PlatformScriptEvent(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    // Does not set Scripted, so the devices stay in use if only events are scripted.
    PlatformQueueEvent(message, wParam, lParam);
}

void PlatformScriptKeyboardLost() {
    Scripted = true;
    ScriptedInput.keyboardLost = true;
}

void PlatformTextInput(bool on, int x, int y, int w, int h) {
    int rect[4] = {x, y, w, h};
    // While off, the rectangle does not matter, so repeated off calls stop here; while on, a moved
    // or resized caret still goes through.
    if (on == TextInputOn && (!on || std::memcmp(rect, TextInputRect, sizeof rect) == 0)) return;
    TextInputOn = on;
    std::memcpy(TextInputRect, rect, sizeof rect);
    if (!on) Composition.clear();
    Backend->textInput(on, x, y, w, h);
}

bool PlatformTextInputOn() {
    return TextInputOn;
}

const std::string& PlatformComposition() {
    return Composition;
}

void PlatformSetComposition(const char* utf8) {
    // Null text, or any text while input is off, leaves the composition empty.
    Composition = TextInputOn && utf8 ? Big5FromUtf8(utf8) : std::string();
}

void PlatformScriptComposition(const char* utf8) {
    PlatformSetComposition(utf8);
}

namespace {

// Optional hook that changes the UTF-8 text and caption before they are printed and shown.
MessageShower Shower = nullptr;

} // namespace

void PlatformSetMessageShower(MessageShower shower) {
    Shower = shower;
}

int PlatformMessageBox(const char* textBig5, const char* captionBig5, int buttons) {
    std::string text = Utf8FromBig5(textBig5 ? textBig5 : "");
    std::string caption = Utf8FromBig5(captionBig5 ? captionBig5 : "");
    if (Shower) {
        text = Shower(text);
        caption = Shower(caption);
    }
    // The log takes the caller's Big5 bytes, untouched by Shower, and is written before the box
    // waits for its answer.
    MessageLog.push_back({captionBig5 ? captionBig5 : "", textBig5 ? textBig5 : ""});
    std::fprintf(stderr, "message: %s: %s\n", caption.c_str(), text.c_str());
    std::fflush(stderr);
    // A scripted IDCANCEL applies only to boxes that have a Cancel button; a box with only OK
    // still returns IDOK.
    int answer = ScriptedAnswer != 0 ? ((buttons & MB_OKCANCEL) ? ScriptedAnswer : IDOK)
                                     : Backend->messageBox(text.c_str(), caption.c_str(), buttons);
    // A box with only OK says nothing about how the player answers.
    if (Observer && (buttons & MB_OKCANCEL)) Observer->answer(answer);
    return answer;
}

void PlatformScriptAnswer(int answer) {
    // Any value but IDCANCEL counts as IDOK, so 0 does not bring the real boxes back.
    ScriptedAnswer = answer == IDCANCEL ? IDCANCEL : IDOK;
}

const std::vector<PlatformMessageRecord>& PlatformMessageLog() {
    return MessageLog;
}

int MessageBoxButtonAt(const MessageBoxLayout& layout, int x, int y) {
    for (int i = 0; i < layout.buttonCount; ++i) {
        const int* b = layout.buttons[i];
        // Right and bottom edges are exclusive: a button from 10 to 90 takes x 10 to 89, so
        // neighbours sharing an edge never both match.
        if (x >= b[0] && x < b[2] && y >= b[1] && y < b[3]) return i;
    }
    return -1;
}

std::string PlatformDesktopIdentity() {
    return Backend->desktopIdentity();
}
