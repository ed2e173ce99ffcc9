// textbox.cpp: the wrapped text box of dialogue and item descriptions.
#include <cstdint>
#include <cstring>

#include "draw/dc.h"
#include "platform/big5.h"
#include "ui/text.h"
#include "ui/textbox_shown.h"

namespace {

bool IsPageBreak(const char* p) {
    return p[0] == '[' && p[1] == 'B' && p[2] == 'N' && p[3] == ']';
}

bool IsCrLf(const char* p) {
    return p[0] == 13 && p[1] == 10;
}

// The six marks in Big5, looked up once.
struct Marks {
    const char* open[3];
    const char* close[3];
    ColorRef colour[3];
};

const Marks& QuoteMarks() {
    static const Marks marks = {{B5("「"), B5("＜"), B5("“")},
                                {B5("」"), B5("＞"), B5("”")},
                                {QuoteGreen, QuoteYellow, QuoteRed}};
    return marks;
}

bool SameChar(const char* token, size_t length, const char* mark) {
    return length == 2 && token[0] == mark[0] && token[1] == mark[1];
}

// The colour an opening mark starts, or NoColour for any other token.
constexpr ColorRef NoColour = 0xFFFFFFFFu;
ColorRef OpeningColour(const char* token, size_t length) {
    const Marks& m = QuoteMarks();
    for (int i = 0; i < 3; ++i)
        if (SameChar(token, length, m.open[i])) return m.colour[i];
    return NoColour;
}

bool IsClosingMark(const char* token, size_t length) {
    const Marks& m = QuoteMarks();
    for (const char* mark : m.close)
        if (SameChar(token, length, mark)) return true;
    return false;
}

const char* SkipSpaces(const char* p) {
    while (*p == ' ')
        ++p;
    return p;
}

// The length of the token at p (after spaces): one character from 0x80 on,
// else the printable ASCII run up to "[BN]" with one trailing space.
size_t CutToken(const char* p) {
    if (static_cast<unsigned char>(*p) >= 0x80) return static_cast<size_t>(TextCharLength(p));
    size_t n = 0;
    for (;;) {
        auto c = static_cast<unsigned char>(p[n]);
        if (c <= 0x20 || c >= 0x80 || IsPageBreak(p + n)) break;
        ++n;
    }
    if (n > 0 && p[n] == ' ') ++n;
    return n;
}

struct Pen {
    int64_t x, y, lineBottom;
};

// Starts a further line; false when it would end below the box.
bool NewLine(Pen* pen, const BoxRect& box, int lineHeight) {
    pen->x = box.left;
    pen->y += lineHeight;
    pen->lineBottom += lineHeight;
    return pen->lineBottom <= box.bottom;
}

// Lays text out into box, drawing it when draw is set; *height gets the
// height of the lines used.
const char* LayOut(PlatformDC* dc, const BoxRect& box, const char* text, int lineHeight,
                   uint32_t flags, bool draw, int* height) {
    if (height) *height = 0;
    if (!dc || !text) return nullptr;
    if (lineHeight <= 0) {
        int w = 0, h = 0;
        PlatformGetTextExtent(dc, B5("我"), 2, &w, &h);
        lineHeight = h;
    }
    const bool quotes = flags & ColourQuotes;
    const ColorRef normal = PlatformGetTextColor(dc);
    Pen pen{box.left, box.top, int64_t{box.top} + lineHeight};
    // Whichever way the layout ends, the lines used reach the last line's
    // bottom, or the one before when a line did not fit.
    struct Used {
        const Pen& pen;
        const BoxRect& box;
        int lineHeight;
        int* out;
        ~Used() {
            int64_t bottom =
                pen.lineBottom > box.bottom ? pen.lineBottom - lineHeight : pen.lineBottom;
            if (out) *out = static_cast<int>(bottom - box.top);
        }
    } used{pen, box, lineHeight, height};
    bool drawn = false; // a token of this page
    const char* p = text;
    while (*p) {
        p = SkipSpaces(p);
        size_t n = CutToken(p);
        if (n > 0) {
            if (quotes && IsClosingMark(p, n)) PlatformSetTextColor(dc, normal);
            int w = 0, h = 0;
            PlatformGetTextExtent(dc, p, static_cast<int>(n), &w, &h);
            if (pen.x + w > box.right && !NewLine(&pen, box, lineHeight)) {
                if (drawn) return p;
                // Not even the page's first token fits the box: it is drawn
                // on the first line all the same, so that every page moves
                // on and a box too small for one character cannot stall.
                pen.x = box.left;
                pen.y = box.top;
            }
            drawn = true;
            if (draw)
                PlatformTextOut(dc, static_cast<int>(pen.x), static_cast<int>(pen.y), p,
                                static_cast<int>(n));
            if (quotes) {
                ColorRef c = OpeningColour(p, n);
                if (c != NoColour) PlatformSetTextColor(dc, c);
            }
            pen.x += w;
            p += n;
        }
        p = SkipSpaces(p);
        if (IsCrLf(p)) {
            p += 2;
            if (!NewLine(&pen, box, lineHeight)) return *p ? p : nullptr;
        } else if (IsPageBreak(p)) {
            p += 4;
            if (IsCrLf(p)) p += 2;
            return p;
        } else if (n == 0 && *p) {
            // A control byte that is not part of CR LF would stop the scan
            // for good: a lone CR or LF breaks the line, any other is passed.
            bool lineBreak = *p == 13 || *p == 10;
            ++p;
            if (lineBreak && !NewLine(&pen, box, lineHeight)) return *p ? p : nullptr;
        }
    }
    return nullptr;
}

} // namespace

const char* DrawTextBox(PlatformDC* dc, const BoxRect& box, const char* text, int lineHeight,
                        uint32_t flags, const TextWriting* writing) {
    if (dc && writing) dc->utf8 = writing->Utf8;
    if (dc && dc->utf8)
        return LayOutShownText(dc, box, text, lineHeight, flags, true, nullptr,
                               writing ? *writing : ShownWriting());
    return LayOut(dc, box, text, lineHeight, flags, true, nullptr);
}

const char* MeasureTextBox(PlatformDC* dc, const BoxRect& box, const char* text, int lineHeight,
                           int* height, const TextWriting* writing) {
    if (dc && writing) dc->utf8 = writing->Utf8;
    // The marks are measured as they are drawn: a face for Latin text shows
    // some of them otherwise.
    if (dc && dc->utf8)
        return LayOutShownText(dc, box, text, lineHeight, ColourQuotes, false, height,
                               writing ? *writing : ShownWriting());
    return LayOut(dc, box, text, lineHeight, 0, false, height);
}
