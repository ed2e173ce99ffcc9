// observer.h: watching a session, for recording it as a script.
//
// The observer sees what the game is given (each frame's input, the window
// system's messages, the answers to message boxes) and when a frame ends,
// which is all a script needs to give the same session again.
#pragma once

#include <cstdint>

#include "platform/input.h"

struct PlatformObserver {
    // The input read for a frame (devices or script).
    void (*input)(const PlatformInput& sample);
    // A message from the window system (typed text, Backspace, the close box).
    void (*event)(uint32_t message, uintptr_t wParam, intptr_t lParam);
    // A message is taken from the queue: the frame before it has ended.
    void (*dispatch)();
    // How an OK/Cancel message box was answered (IDOK or IDCANCEL).
    void (*answer)(int answer);
};

// Installs the observer (null removes it). The record must outlive its use.
void PlatformSetObserver(const PlatformObserver* observer);
