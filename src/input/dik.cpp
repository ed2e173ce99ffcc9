// dik.cpp: key names of the script format.
#include "input/dik.h"

#include <cstring>

namespace {

// Letters in keyboard order, each row's codes consecutive.
constexpr const char* LetterRows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
constexpr int LetterRowStart[] = {DIK_Q, DIK_A, DIK_Z};

} // namespace

int DikFromName(const char* name) {
    if (!name || !*name) return 0;
    if (name[1] == 0) {
        char c = name[0];
        if (c >= '1' && c <= '9') return DIK_1 + (c - '1');
        if (c == '0') return DIK_0;
        for (int row = 0; row < 3; ++row)
            if (const char* p = std::strchr(LetterRows[row], c); p && c != 0)
                return LetterRowStart[row] + static_cast<int>(p - LetterRows[row]);
        return 0;
    }
    if (name[0] == 'F' && name[1] >= '1' && name[1] <= '9') {
        int n = 0;
        for (const char* p = name + 1; *p; ++p) {
            if (*p < '0' || *p > '9') return 0;
            n = n * 10 + (*p - '0');
        }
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
        {"ESC", DIK_ESCAPE},   {"LSHIFT", DIK_LSHIFT},  {"SPACE", DIK_SPACE},
        {"ENTER", DIK_RETURN}, {"BACKSPACE", DIK_BACK},
    };
    for (const Named& n : Names)
        if (std::strcmp(n.name, name) == 0) return n.code;
    return 0;
}
