// textbox_shown.h: the text box's layout of UTF-8 text (a translation),
// which DrawTextBox and MeasureTextBox use for a DC whose text is UTF-8.
#pragma once

#include <cstdint>

#include "draw/dc.h"
#include "lang/language.h"
#include "ui/rect.h"

// As DrawTextBox (draw set) or MeasureTextBox (draw clear, *height set when
// given), with lines broken by the Unicode rules: between words in
// languages written with spaces, between characters in Chinese (never
// before a closing mark or after an opening one). A word wider than the box
// is broken between its characters, so that nothing is drawn past the
// box's right edge; a line that would pass the bottom begins the next page.
// writing says how the text's lines break and its marks show.
const char* LayOutShownText(PlatformDC* dc, const BoxRect& box, const char* text, int lineHeight,
                            uint32_t flags, bool draw, int* height, const TextWriting& writing);
