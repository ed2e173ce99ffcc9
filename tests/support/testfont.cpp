// testfont.cpp: writes the fixed-width test font as BDF text.
#include "tests/support/testfont.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/font.h"
#include "tests/support/support.h"

const char* const TestFontWideChars =
    "我你好世界他說走吧「」＜＞“”中鐵礦木材靈狐洞一二三四五六七八九十";

namespace {

std::vector<uint32_t> CodePoints(const std::string& utf8) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        int n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte, and each following byte adds six bits.
        // For 我, E6 88 91, n is 3: 0xE6 & 0x0F is 6, then 0x188, then 0x6211. The input must be
        // well-formed UTF-8.
        uint32_t v = n == 1 ? c : c & (0x7F >> n);
        for (int k = 1; k < n; ++k)
            v = v << 6 | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        out.push_back(v);
        i += static_cast<size_t>(n);
    }
    return out;
}

void AddChar(std::string* bdf, uint32_t cp, int width, bool solid) {
    char head[256];
    std::snprintf(head, sizeof head,
                  "STARTCHAR U+%04X\nENCODING %u\nSWIDTH %d 0\nDWIDTH %d 0\nBBX %d 16 0 -2\n"
                  "BITMAP\n",
                  cp, cp, width * 1000 / 16, width, width);
    *bdf += head;
    int bytes = (width + 7) / 8;
    for (int row = 0; row < 16; ++row) {
        for (int b = 0; b < bytes; ++b) {
            // A row is padded to whole bytes, with the pixels in the high bits. A width of 12
            // takes two bytes: 8 bits give FF, the remaining 4 give F0.
            int bits = width - b * 8 >= 8 ? 8 : width - b * 8;
            unsigned v = solid ? (0xFFu << (8 - bits)) & 0xFF : 0;
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", v);
            *bdf += hex;
        }
        *bdf += '\n';
    }
    *bdf += "ENDCHAR\n";
}

} // namespace

bool InstallTestFont() {
    // A failure is remembered as well as a success, so later calls repeat the first answer without
    // writing the font again.
    static int state = 0; // 0 not yet, 1 installed, 2 failed
    if (state) return state == 1;
    std::vector<uint32_t> wide = CodePoints(TestFontWideChars);
    std::string bdf =
        "STARTFONT 2.1\n"
        "FONT -yunmira-Yunmira Test Mono-medium-r-normal--16-160-75-75-c-80-iso10646-1\n"
        "SIZE 16 75 75\nFONTBOUNDINGBOX 16 16 0 -2\n"
        "STARTPROPERTIES 11\nFAMILY_NAME \"Yunmira Test Mono\"\nWEIGHT_NAME \"Medium\"\n"
        "SLANT \"R\"\nPIXEL_SIZE 16\nPOINT_SIZE 160\nRESOLUTION_X 75\nRESOLUTION_Y 75\n"
        "FONT_ASCENT 14\nFONT_DESCENT 2\nCHARSET_REGISTRY \"ISO10646\"\n"
        "CHARSET_ENCODING \"1\"\nENDPROPERTIES\n";
    // The count must match the AddChar calls below: 95 for 0x20 to 0x7E, one for each wide
    // character and one for U+FFFD.
    bdf += "CHARS " + std::to_string(95 + wide.size() + 1) + "\n";
    for (uint32_t c = 0x20; c < 0x7F; ++c)
        AddChar(&bdf, c, 8, c != 0x20);
    for (uint32_t c : wide)
        AddChar(&bdf, c, 16, true);
    // 12 is neither the narrow nor the wide width, so this character can be told from the others
    // by its measure.
    AddChar(&bdf, 0xFFFD, 12, true);
    bdf += "ENDFONT\n";
    std::string path = MakeTempDir() + "/yunmira-test-mono.bdf";
    WriteTextFile(path, bdf);
    state = PlatformAddFontFile(path.c_str()) ? 1 : 2;
    return state == 1;
}
