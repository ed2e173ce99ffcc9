// messages.h: the window's message queue, in the manner of Windows'.
//
// The window system's events (the close box, typed text, Backspace, a
// picture that must be shown again) and the game's own posts arrive as
// messages with Windows' numbers; the game takes them one by one and hands
// each to its window procedure.
#pragma once

#include <cstdint>

enum : uint32_t {
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_KEYDOWN = 0x0100,
    WM_CHAR = 0x0102,
};
constexpr uint32_t VK_BACK = 0x08;

struct PlatformMessage {
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
};

// The game's window procedure; it receives every dispatched message.
using PlatformWindowProc = intptr_t (*)(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Appends a message to the queue of the window.
void PlatformPostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam);

// Appends WM_QUIT carrying the exit code: PlatformGetMessage returns false
// when it takes it.
void PlatformPostQuit(int exitCode);

// Gathers the window system's events into the queue and tells whether a
// message is waiting. Never blocks.
bool PlatformPeekMessage();

// Whether a message is waiting, without gathering the window system's
// events: for a check made again within the same frame.
bool PlatformMessageWaiting();

// Takes the oldest message, waiting for one when the queue is empty (a
// playing video shows its pictures meanwhile). Returns false when the
// message taken is WM_QUIT (its exit code is in wParam).
bool PlatformGetMessage(PlatformMessage* out);

// Calls the window procedure with the message and returns its result (0
// without a window procedure).
intptr_t PlatformDispatchMessage(const PlatformMessage& message);
