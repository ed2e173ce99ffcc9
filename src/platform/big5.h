// big5.h: Big5 (Windows code page 950) and UTF-8.
//
// The game keeps its text in Big5 bytes, exactly as its files hold them. UTF-8
// appears only at the boundary: drawing, message boxes, typed text, JSON,
// logs and the tools' sources.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Big5 to UTF-8. An invalid or cut byte pair becomes U+FFFD and decoding
// goes on with the next byte.
std::string Utf8FromBig5(std::string_view big5);

// UTF-8 to Big5. A character that Big5 lacks (or invalid UTF-8) becomes '?'
// and sets *lossy when given.
std::string Big5FromUtf8(std::string_view utf8, bool* lossy = nullptr);

// The game's own texts: a UTF-8 literal in the sources, converted to Big5
// once. The returned pointer stays valid for the whole run.
const char* B5(const char* utf8Literal);

// A message box's text or caption of the program's own: B5 of the literal,
// which also marks it for the program's catalogue of translations (the box
// shows the translation of the shown language, see PlatformSetMessageShower).
inline const char* MessageText(const char* utf8Literal) {
    return B5(utf8Literal);
}

// Length in bytes of the Big5 character that starts at s (1 or 2); a lead
// byte followed by the terminating zero counts as 1.
int Big5CharLength(const char* s);

// The character at s, of at most n bytes: its code point and, in *length,
// its byte count. ASCII is one byte; a valid pair is two; any other byte
// (an invalid or cut pair) gives U+FFFD for that one byte, so that reading
// goes on with the next byte and never passes s + n.
uint32_t Big5DecodeChar(const char* s, size_t n, int* length);

// True for a byte that starts a two-byte Big5 character.
inline bool IsBig5Lead(unsigned char c) {
    return c >= 0x81 && c <= 0xFE;
}

// The UTF-8 character at s, of at most n bytes: its code point and, in
// *length, its byte count; an invalid or cut sequence gives U+FFFD for one
// byte, so that reading goes on with the next byte and never passes s + n.
uint32_t Utf8DecodeChar(const char* s, size_t n, int* length);

// The longest start of utf8 of at most limit bytes that does not cut a
// character: a text made shorter for a field or a line ends between two
// characters.
std::string_view Utf8Prefix(std::string_view utf8, size_t limit);
