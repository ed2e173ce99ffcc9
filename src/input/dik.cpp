// dik.cpp: key names of the script format.
#include "input/dik.h"

#include <cstring>

namespace {

// Letters in keyboard order, each row's codes consecutive.
constexpr const char* LetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
// Indexed by the same row number as LetterRows, so the two arrays must keep the same order and
// length.
constexpr int LetterRowStart[] = {DIK_Q, DIK_A, DIK_Z};

} // namespace

// Tries single characters first, then F followed by a number, then a short table of words.
// Matching is case-sensitive throughout: "q" and "esc" both give 0. No key here has code 0, so 0
// can only mean that nothing matched.
int DikFromName(const char* name) {
    if (!name || !*name) return 0;
    if (name[1] == 0) {
        char c = name[0];
        if (c >= '1' && c <= '9') return DIK_1 + (c - '1');
        // The code of 0 comes after that of 9, not before that of 1, so it can't share the
        // subtraction above.
        if (c == '0') return DIK_0;
        // The position in the row is the offset from the row's first code: 'D' is at index 2 of
        // row 1, giving 0x1E + 2 = 0x20.
        for (int row = 0; row < 3; ++row)
            if (const char* p = std::strchr(LetterRows[row], c); p && c != 0)
                return LetterRowStart[row] + static_cast<int>(p - LetterRows[row]);
        return 0;
    }
    // A lone "F" was already handled as a letter. "F0" and "F05" fail this test, fall through to
    // the word table and give 0.
    if (name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        int n = 0;
        for (const char* p = name + 1; *p; ++p) {
            // One stray character rejects the whole name, so "F5x" is not taken for F5.
            if (*p < '0' || *p > '9') return 0;
            n = n * 10 + (*p - '0');
        }
        // Only F1 to F10 are consecutive: "F10" gives 0x3B + 10 - 1 = 0x44. F11 starts again at
        // 0x57 and needs its own case.
        if (n >= 1 && n <= 10) return DIK_F1 + n - 1;
        if (n == 11) return DIK_F11;
        if (n == 12) return DIK_F12;
        return 0;
    }
    struct Named {
        const char* name;
        int code;
    };
    static constexpr Named Names[] = {
        {"ESC", DIK_ESCAPE},     {"LSHIFT", DIK_LSHIFT},  {"SPACE", DIK_SPACE},
        {"ENTER", DIK_RETURN},   {"BACKSPACE", DIK_BACK}, {"LCTRL", DIK_LCONTROL},
        {"RCTRL", DIK_RCONTROL},
    };
    for (const Named& n : Names)
        if (std::strcmp(n.name, name) == 0) return n.code;
    return 0;
}

namespace {

struct KeyName {
    int code;
    const char* name;
};

// Serves both DikName and DikFromKeyName, so codes and names must each stay unique: the searches
// stop at the first match and a repeated entry would be hidden.
constexpr KeyName KeyNames[] = {
    {0x01, "Esc"},
    {0x02, "1"},
    {0x03, "2"},
    {0x04, "3"},
    {0x05, "4"},
    {0x06, "5"},
    {0x07, "6"},
    {0x08, "7"},
    {0x09, "8"},
    {0x0A, "9"},
    {0x0B, "0"},
    {0x0C, "-"},
    {0x0D, "="},
    {0x0E, "Backspace"},
    {0x0F, "Tab"},
    {0x10, "Q"},
    {0x11, "W"},
    {0x12, "E"},
    {0x13, "R"},
    {0x14, "T"},
    {0x15, "Y"},
    {0x16, "U"},
    {0x17, "I"},
    {0x18, "O"},
    {0x19, "P"},
    {0x1A, "["},
    {0x1B, "]"},
    {0x1C, "Enter"},
    {0x1D, "Left Ctrl"},
    {0x1E, "A"},
    {0x1F, "S"},
    {0x20, "D"},
    {0x21, "F"},
    {0x22, "G"},
    {0x23, "H"},
    {0x24, "J"},
    {0x25, "K"},
    {0x26, "L"},
    {0x27, ";"},
    {0x28, "'"},
    {0x29, "`"},
    {0x2A, "Left Shift"},
    {0x2B, "\\"},
    {0x2C, "Z"},
    {0x2D, "X"},
    {0x2E, "C"},
    {0x2F, "V"},
    {0x30, "B"},
    {0x31, "N"},
    {0x32, "M"},
    {0x33, ","},
    {0x34, "."},
    {0x35, "/"},
    {0x36, "Right Shift"},
    {0x37, "Numpad *"},
    {0x38, "Left Alt"},
    {0x39, "Space"},
    {0x3A, "Caps Lock"},
    {0x3B, "F1"},
    {0x3C, "F2"},
    {0x3D, "F3"},
    {0x3E, "F4"},
    {0x3F, "F5"},
    {0x40, "F6"},
    {0x41, "F7"},
    {0x42, "F8"},
    {0x43, "F9"},
    {0x44, "F10"},
    {0x45, "Num Lock"},
    {0x46, "Scroll Lock"},
    {0x47, "Numpad 7"},
    {0x48, "Numpad 8"},
    {0x49, "Numpad 9"},
    {0x4A, "Numpad -"},
    {0x4B, "Numpad 4"},
    {0x4C, "Numpad 5"},
    {0x4D, "Numpad 6"},
    {0x4E, "Numpad +"},
    {0x4F, "Numpad 1"},
    {0x50, "Numpad 2"},
    {0x51, "Numpad 3"},
    {0x52, "Numpad 0"},
    {0x53, "Numpad ."},
    {0x56, "< >"},
    {0x57, "F11"},
    {0x58, "F12"},
    {0x64, "F13"},
    {0x65, "F14"},
    {0x66, "F15"},
    {0x70, "Kana"},
    {0x73, "Ro"},
    {0x79, "Convert"},
    {0x7B, "No Convert"},
    {0x7D, "Yen"},
    {0x8D, "Numpad ="},
    {0x9C, "Numpad Enter"},
    {0x9D, "Right Ctrl"},
    {0xB3, "Numpad ,"},
    {0xB5, "Numpad /"},
    {0xB7, "Print Screen"},
    {0xB8, "Right Alt"},
    {0xC5, "Pause"},
    {0xC7, "Home"},
    {0xC8, "Up"},
    {0xC9, "Page Up"},
    {0xCB, "Left"},
    {0xCD, "Right"},
    {0xCF, "End"},
    {0xD0, "Down"},
    {0xD1, "Page Down"},
    {0xD2, "Insert"},
    {0xD3, "Delete"},
    {0xDB, "Left Windows"},
    {0xDC, "Right Windows"},
    {0xDD, "Menu"},
    {0xDE, "Power"},
    {0xDF, "Sleep"},
};

} // namespace

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* DikName(int code) {
    for (const KeyName& k : KeyNames)
        if (k.code == code) return k.name;
    return nullptr;
}

// Takes the spelling of KeyNames, not that of DikFromName: "Esc" gives 1 here and "ESC" gives 0.
// Changing a name in the table therefore stops settings that use the old one from matching.
int DikFromKeyName(const char* name) {
    if (!name || !*name) return 0;
    for (const KeyName& k : KeyNames)
        if (std::strcmp(k.name, name) == 0) return k.code;
    return 0;
}
