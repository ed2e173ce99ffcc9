// textentry.h: the one-line text-entry field of the fox's name, fed by the
// window procedure with typed Big5 bytes and Backspace.
#pragma once

#include <cstddef>
#include <cstdint>

#include "draw/dc.h"

struct TextEntryRecord {
    int32_t Active = 0;         // 1 while the line accepts typing
    int32_t Capacity = 0;       // size of the text with its zero byte, 1..256
    int32_t Length = 0;         // bytes of text
    char Text[256] = {};        // zero-terminated
    int32_t CaretCountdown = 0; // ms until the caret toggles
    int32_t CaretPeriod = 0;    // ms between toggles
    int32_t CaretVisible = 0;   // 1 while "_" is shown
    // 1 after a lead byte was stored: the next byte completes the character.
    // 2 after a lead byte was refused: the next byte is its trail, dropped.
    int32_t TrailPending = 0;
};

// All zero while switched off. The name screen reads Length directly.
extern TextEntryRecord TextEntry;

// The name screen when it opens: an empty line of capacity bytes (with the
// zero byte; limited to 1..256), caret hidden, switched on.
void BeginTextEntry(int capacity, int caretPeriodMs);

// The name screen when it closes: clears the record, switching it off.
void EndTextEntry();

// MainWindowProc on WM_KEYDOWN: Backspace removes the last character (a
// Big5 character whole); every other key is ignored.
void TextEntryKey(uintptr_t virtualKey);

// MainWindowProc on WM_CHAR: appends one byte. Control bytes and a full
// line are ignored; a Big5 character arrives as two calls, and one whose
// two bytes do not both fit is refused whole, so the text never ends in
// half a character.
void TextEntryChar(uintptr_t byte);

// Each frame of the name screen: the text with the caret "_" blinking by
// FrameTime, at (x, y). Draws whether or not the line is on.
void DrawTextEntry(PlatformDC* dc, int x, int y);

// The name screen on confirming: copies the text, zero-terminated, into
// destination of size bytes (cut at a character boundary when it does not
// fit) and returns the bytes written with the zero byte; 0 when size is 0.
int GetTextEntry(size_t size, char* destination);
