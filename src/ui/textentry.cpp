// textentry.cpp: the name-entry line.
#include "ui/textentry.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "draw/dc.h"
#include "frame/frame.h"
#include "platform/messages.h"
#include "platform/text_input.h"

// Keeps one line of Big5 text in a single global record that the functions here share.
// BeginTextEntry resets it and switches it on, and typed bytes then arrive one per call, with
// TrailPending carrying a half-received character to the next call. DrawTextEntry moves the caret
// timer as well as painting, so the blink depends on being called each frame. GetTextEntry has to
// run before EndTextEntry, which wipes the text.
TextEntryRecord TextEntry;

namespace {

// The lower range overlaps ASCII: 0x41 is both "A" and a possible trail. A byte alone therefore
// can't tell where a character starts, which is why the text is walked from its beginning.
bool IsTrailByte(unsigned c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE);
}

// Checks no room itself: the caller must leave space for the byte and the zero after it.
void Append(unsigned char c) {
    TextEntry.Text[TextEntry.Length++] = static_cast<char>(c);
    TextEntry.Text[TextEntry.Length] = 0;
}

// Where the last character of the text begins, walking from the start.
int32_t LastCharStart() {
    int32_t i = 0, last = 0;
    while (i < TextEntry.Length) {
        last = i;
        // For the bytes 41 A7 41, i goes 0, 1, 3 and last ends at 1, the lead byte of the second
        // character.
        i += static_cast<unsigned char>(TextEntry.Text[i]) >= 0x80 ? 2 : 1;
    }
    return last;
}

} // namespace

void BeginTextEntry(int capacity, int caretPeriodMs) {
    TextEntry = TextEntryRecord{};
    // The upper limit is the size of Text, so staying below Capacity also stays inside the array.
    TextEntry.Capacity = capacity < 1 ? 1 : capacity > 256 ? 256 : capacity;
    TextEntry.CaretPeriod = caretPeriodMs;
    TextEntry.Active = 1;
}

void EndTextEntry() {
    TextEntry = TextEntryRecord{};
    PlatformTextInput(false, 0, 0, 0, 0);
}

void TextEntryKey(uintptr_t virtualKey) {
    if (!TextEntry.Active || virtualKey != VK_BACK || TextEntry.Length <= 0) return;
    int32_t cut = LastCharStart();
    TextEntry.Text[cut] = 0;
    TextEntry.Length = static_cast<int32_t>(std::strlen(TextEntry.Text));
    // A lead byte still waiting for its trail counts as the last character and is cut, so the wait
    // must end with it.
    TextEntry.TrailPending = 0;
}

void TextEntryChar(uintptr_t byte) {
    if (!TextEntry.Active) return;
    auto c = static_cast<unsigned char>(byte & 0xFF);
    // Comes before the check for a full line: an accepted lead has already reserved room for its
    // trail, and the trail of a refused one must be swallowed, or 0x41 would be entered as "A".
    if (TextEntry.TrailPending) {
        int32_t pending = TextEntry.TrailPending;
        TextEntry.TrailPending = 0;
        if (IsTrailByte(c)) {
            if (pending == 1) Append(c);
            return;
        }
        // The character never completed: its lead byte must not stay alone.
        if (pending == 1) TextEntry.Text[--TextEntry.Length] = 0;
    }
    if (TextEntry.Length >= TextEntry.Capacity - 1) return;
    if (c < 32) return;
    if (c >= 0x80) {
        // Both bytes must fit, else the whole character is refused.
        if (TextEntry.Length + 2 > TextEntry.Capacity - 1) {
            // With Capacity 8 and 6 bytes stored, one ASCII byte still fits, but 6 + 2 > 7 refuses
            // a lead byte.
            TextEntry.TrailPending = 2;
            return;
        }
        Append(c);
        TextEntry.TrailPending = 1;
        return;
    }
    Append(c);
}

namespace {

// As much of the input method's composition as the line still has room for,
// cut at a character boundary.
std::string CompositionThatFits() {
    const std::string& c = PlatformComposition();
    size_t room = static_cast<size_t>(std::max(0, TextEntry.Capacity - 1 - TextEntry.Length));
    size_t n = 0;
    while (n < c.size()) {
        size_t len = static_cast<unsigned char>(c[n]) >= 0x80 ? 2 : 1;
        // With room for 3 bytes and two double-byte characters composed, n stops at 2.
        if (n + len > room || n + len > c.size()) break;
        n += len;
    }
    return c.substr(0, n);
}

int TextWidth(PlatformDC* dc, const char* big5, int length, int* height) {
    int w = 0, h = 0;
    if (length > 0 && PlatformGetTextExtent(dc, big5, length, &w, &h) && h > *height) *height = h;
    return w;
}

} // namespace

void DrawTextEntry(PlatformDC* dc, int x, int y) {
    TextEntry.CaretCountdown -= static_cast<int32_t>(FrameTime);
    if (TextEntry.CaretCountdown < 0) {
        // Adding the period keeps the overshoot: 10 ms left, a 16 ms frame and a period of 500
        // give 494.
        TextEntry.CaretCountdown += TextEntry.CaretPeriod;
        TextEntry.CaretVisible = !TextEntry.CaretVisible;
    }
    // What the input method composes stands at the caret, in grey, until it
    // is committed and arrives as typed characters.
    std::string composing = TextEntry.Active ? CompositionThatFits() : std::string();
    int height = 0;
    int textWidth = TextWidth(dc, TextEntry.Text, TextEntry.Length, &height);
    int composingWidth =
        TextWidth(dc, composing.data(), static_cast<int>(composing.size()), &height);
    // Measured only for its height, so that an empty line still has one.
    TextWidth(dc, "_", 1, &height);
    if (TextEntry.Active)
        PlatformTextInput(true, x + textWidth + composingWidth, y, 1, height > 0 ? height : 16);
    else
        PlatformTextInput(false, 0, 0, 0, 0);
    if (composing.empty()) {
        // Holds the longest text, 255 bytes, and the caret; the length is passed along, so no zero
        // byte is needed.
        char line[258];
        int n = TextEntry.Length;
        std::memcpy(line, TextEntry.Text, static_cast<size_t>(n));
        if (TextEntry.CaretVisible) line[n++] = '_';
        if (n > 0) PlatformTextOut(dc, x, y, line, n);
        return;
    }
    if (TextEntry.Length > 0) PlatformTextOut(dc, x, y, TextEntry.Text, TextEntry.Length);
    ColorRef colour = PlatformSetTextColor(dc, PlatformRgb(128, 128, 128));
    PlatformTextOut(dc, x + textWidth, y, composing.data(), static_cast<int>(composing.size()));
    PlatformSetTextColor(dc, colour);
    if (TextEntry.CaretVisible) PlatformTextOut(dc, x + textWidth + composingWidth, y, "_", 1);
}

int GetTextEntry(size_t size, char* destination) {
    if (size == 0 || !destination) return 0;
    size_t length = static_cast<size_t>(TextEntry.Length);
    if (length < size) {
        std::memcpy(destination, TextEntry.Text, length + 1);
        return static_cast<int>(length + 1);
    }
    size_t n = 0;
    while (n < size - 1) {
        size_t len = static_cast<unsigned char>(TextEntry.Text[n]) >= 0x80 ? 2 : 1;
        // With size 4 and two double-byte characters, n stops at 2 and the result is 3, zero byte
        // included.
        if (n + len > size - 1) break;
        n += len;
    }
    std::memcpy(destination, TextEntry.Text, n);
    destination[n] = 0;
    return static_cast<int>(n + 1);
}
