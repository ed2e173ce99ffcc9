// textentry.cpp: the name-entry line.
#include "ui/textentry.h"

#include <cstring>

#include "frame/frame.h"
#include "platform/platform.h"

TextEntryRecord TextEntry;

namespace {

bool IsTrailByte(unsigned c) {
    return (c >= 0x40 && c <= 0x7E) || (c >= 0xA1 && c <= 0xFE);
}

void Append(unsigned char c) {
    TextEntry.Text[TextEntry.Length++] = static_cast<char>(c);
    TextEntry.Text[TextEntry.Length] = 0;
}

// Where the last character of the text begins, walking from the start.
int32_t LastCharStart() {
    int32_t i = 0, last = 0;
    while (i < TextEntry.Length) {
        last = i;
        i += static_cast<unsigned char>(TextEntry.Text[i]) >= 0x80 ? 2 : 1;
    }
    return last;
}

} // namespace

void BeginTextEntry(int capacity, int caretPeriodMs) {
    TextEntry = TextEntryRecord{};
    TextEntry.Capacity = capacity < 1 ? 1 : capacity > 256 ? 256 : capacity;
    TextEntry.CaretPeriod = caretPeriodMs;
    TextEntry.Active = 1;
}

void EndTextEntry() {
    TextEntry = TextEntryRecord{};
}

void TextEntryKey(uintptr_t virtualKey) {
    if (!TextEntry.Active || virtualKey != VK_BACK || TextEntry.Length <= 0) return;
    int32_t cut = LastCharStart();
    TextEntry.Text[cut] = 0;
    TextEntry.Length = static_cast<int32_t>(std::strlen(TextEntry.Text));
    TextEntry.TrailPending = 0;
}

void TextEntryChar(uintptr_t byte) {
    if (!TextEntry.Active) return;
    auto c = static_cast<unsigned char>(byte & 0xFF);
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
            TextEntry.TrailPending = 2;
            return;
        }
        Append(c);
        TextEntry.TrailPending = 1;
        return;
    }
    Append(c);
}

void DrawTextEntry(PlatformDC* dc, int x, int y) {
    TextEntry.CaretCountdown -= static_cast<int32_t>(FrameTime);
    if (TextEntry.CaretCountdown < 0) {
        TextEntry.CaretCountdown += TextEntry.CaretPeriod;
        TextEntry.CaretVisible = !TextEntry.CaretVisible;
    }
    char line[258];
    int n = TextEntry.Length;
    std::memcpy(line, TextEntry.Text, static_cast<size_t>(n));
    if (TextEntry.CaretVisible) line[n++] = '_';
    if (n > 0) PlatformTextOut(dc, x, y, line, n);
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
        if (n + len > size - 1) break;
        n += len;
    }
    std::memcpy(destination, TextEntry.Text, n);
    destination[n] = 0;
    return static_cast<int>(n + 1);
}
