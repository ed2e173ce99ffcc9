// line_breaks.cpp: libunibreak behind the one interface the game uses.
#include "lang/line_breaks.h"

#include <linebreak.h>

#include <mutex>

void FindLineBreaks(const char* utf8, size_t length, const char* language,
                    std::vector<char>* breaks) {
    static std::once_flag started;
    std::call_once(started, init_linebreak);
    breaks->assign(length, LineBreakNone);
    if (length == 0) return;
    set_linebreaks_utf8(reinterpret_cast<const utf8_t*>(utf8), length, language, breaks->data());
    // libunibreak marks the end of the text as a mandatory break and the
    // inside of a character as its own value; the layout asks only whether
    // a line may end after a byte.
    for (char& b : *breaks)
        if (b != LINEBREAK_MUSTBREAK && b != LINEBREAK_ALLOWBREAK) b = LineBreakNone;
}
