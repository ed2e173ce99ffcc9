// textbox_shown.cpp: the text box's layout of UTF-8 text.
#include "ui/textbox_shown.h"

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "lang/language.h"
#include "lang/line_breaks.h"
#include "platform/big5.h"
#include "ui/text.h"

namespace {

// The colour marks in UTF-8, and what a face made for Latin text shows for
// each: the corner brackets of speech become curly quotes, the angle
// brackets only colour the words between them.
struct Mark {
    std::string_view text;
    bool opens;
    ColorRef colour;
    std::string_view inWords;
};
const Mark Marks[] = {
    {"\u300C", true, QuoteGreen, "\u201C"}, {"\u300D", false, 0, "\u201D"},
    {"\uFF1C", true, QuoteYellow, ""},      {"\uFF1E", false, 0, ""},
    {"\u201C", true, QuoteRed, "\u201C"},   {"\u201D", false, 0, "\u201D"},
};

const Mark* MarkAt(const char* p, size_t n) {
    for (const Mark& m : Marks)
        if (m.text.size() <= n && std::memcmp(p, m.text.data(), m.text.size()) == 0) return &m;
    return nullptr;
}

bool IsPageBreak(const char* p) {
    return std::strncmp(p, "[BN]", 4) == 0;
}

int CharLength(const char* p, size_t n) {
    int len = 1;
    Utf8DecodeChar(p, n, &len);
    return len;
}

struct Pen {
    int64_t x, y, lineBottom;
};

// The break opportunities of the runs drawn last: a page is drawn again
// every frame, and its runs are found here instead of being broken anew.
struct BrokenRun {
    std::string text;
    std::string language; // the rules it was broken by
    std::vector<char> breaks;
};

const std::vector<char>& BreaksOf(const char* p, size_t n, const std::string& language) {
    static BrokenRun cache[8];
    static size_t next = 0;
    for (const BrokenRun& r : cache)
        if (r.text.size() == n && r.language == language && std::memcmp(r.text.data(), p, n) == 0)
            return r.breaks;
    BrokenRun& r = cache[next];
    next = (next + 1) % 8;
    r.text.assign(p, n);
    r.language = language;
    FindLineBreaks(p, n, language.c_str(), &r.breaks);
    return r.breaks;
}

struct Layout {
    PlatformDC* dc;
    const BoxRect& box;
    int lineHeight;
    bool quotes, words, draw;
    const std::string& breakLanguage;
    ColorRef normal;
    Pen pen;
    bool drawn = false; // a character of this page

    bool NewLine() {
        pen.x = box.left;
        pen.y += lineHeight;
        pen.lineBottom += lineHeight;
        return pen.lineBottom <= box.bottom;
    }

    int Width(const char* p, size_t n) const {
        int w = 0, h = 0;
        if (n > 0) PlatformGetTextExtent(dc, p, static_cast<int>(n), &w, &h);
        return w;
    }

    // What a mark shows in this layout.
    std::string_view Shown(const Mark& m) const { return quotes && words ? m.inWords : m.text; }

    // Walks [p, p + n): text(q, k) for each stretch without a mark,
    // mark(m) for each mark, in order.
    template <typename Text, typename OnMark>
    void Walk(const char* p, size_t n, Text text, OnMark mark) const {
        size_t run = 0;
        for (size_t i = 0; i < n;) {
            const Mark* m = quotes ? MarkAt(p + i, n - i) : nullptr;
            if (!m) {
                i += static_cast<size_t>(CharLength(p + i, n - i));
                continue;
            }
            text(p + run, i - run);
            mark(*m);
            i += m->text.size();
            run = i;
        }
        text(p + run, n - run);
    }

    // The width of [p, p + n) as drawn, its marks as they are shown.
    int DrawnWidth(const char* p, size_t n) const {
        int w = 0;
        Walk(
            p, n, [&](const char* q, size_t k) { w += Width(q, k); },
            [&](const Mark& m) { w += Width(Shown(m).data(), Shown(m).size()); });
        return w;
    }

    void Out(const char* p, size_t n) {
        if (n == 0) return;
        if (draw)
            PlatformTextOut(dc, static_cast<int>(pen.x), static_cast<int>(pen.y), p,
                            static_cast<int>(n));
        pen.x += Width(p, n);
    }

    // Draws [p, p + n) at the pen, switching colours at the marks: a closing
    // mark is drawn in the caller's colour, an opening one in the colour
    // before it, and the text after it in its own.
    void Put(const char* p, size_t n) {
        drawn = true;
        Walk(
            p, n, [&](const char* q, size_t k) { Out(q, k); },
            [&](const Mark& m) {
                if (!m.opens && draw) PlatformSetTextColor(dc, normal);
                Out(Shown(m).data(), Shown(m).size());
                if (m.opens && draw) PlatformSetTextColor(dc, m.colour);
            });
    }

    // The bytes of [p, p + n) that fit in width, whole characters, at
    // least one.
    size_t FittingPart(const char* p, size_t n, int64_t width) const {
        size_t fit = static_cast<size_t>(CharLength(p, n));
        while (fit < n) {
            size_t next = fit + static_cast<size_t>(CharLength(p + fit, n - fit));
            if (DrawnWidth(p, next) > width) break;
            fit = next;
        }
        return fit;
    }

    // Lays out one word (its trailing spaces included): false when the page
    // is full, *stop then being where the next page begins.
    bool Word(const char* p, size_t n, const char** stop) {
        size_t visible = n;
        while (visible > 0 && p[visible - 1] == ' ')
            --visible;
        if (pen.x == box.left) { // spaces do not begin a line
            size_t lead = 0;
            while (lead < visible && p[lead] == ' ')
                ++lead;
            p += lead;
            n -= lead;
            visible -= lead;
        }
        if (visible == 0) {
            pen.x += DrawnWidth(p, n);
            return true;
        }
        while (visible > 0) {
            int64_t w = DrawnWidth(p, visible);
            if (pen.x + w > box.right && pen.x > box.left) {
                if (!NewLine()) {
                    *stop = p;
                    return false;
                }
                continue;
            }
            if (pen.x + w > box.right) {
                // Wider than the box: as much as fits, the rest on the next
                // line.
                size_t fit = FittingPart(p, visible, box.right - pen.x);
                Put(p, fit);
                p += fit;
                n -= fit;
                visible -= fit;
                if (visible > 0 && !NewLine()) {
                    *stop = p;
                    return false;
                }
                continue;
            }
            Put(p, n);
            return true;
        }
        return true;
    }

    // Lays out a run of text without line or page breaks.
    bool Run(const char* p, size_t n, const char** stop) {
        const std::vector<char>& breaks = BreaksOf(p, n, breakLanguage);
        size_t start = 0;
        for (size_t i = 0; i < n; ++i) {
            if (breaks[i] == LineBreakNone && i + 1 < n) continue;
            if (!Word(p + start, i + 1 - start, stop)) return false;
            start = i + 1;
        }
        return true;
    }
};

} // namespace

const char* LayOutShownText(PlatformDC* dc, const BoxRect& box, const char* text, int lineHeight,
                            uint32_t flags, bool draw, int* height, const TextWriting& writing) {
    if (height) *height = 0;
    if (!dc || !text) return nullptr;
    if (lineHeight <= 0) {
        int w = 0, h = 0;
        PlatformGetTextExtent(dc, "\u6211", 3, &w, &h);
        lineHeight = h;
    }
    Layout l{dc,
             box,
             lineHeight,
             (flags & ColourQuotes) != 0,
             writing.Words,
             draw,
             writing.BreakLanguage,
             PlatformGetTextColor(dc),
             Pen{box.left, box.top, int64_t{box.top} + lineHeight}};
    auto finish = [&](const char* rest) {
        if (height) {
            int64_t bottom =
                l.pen.lineBottom > box.bottom ? l.pen.lineBottom - lineHeight : l.pen.lineBottom;
            *height = static_cast<int>(bottom - box.top);
        }
        return rest && *rest ? rest : nullptr;
    };
    const char* p = text;
    while (*p) {
        size_t n = 0;
        while (p[n] && p[n] != '\r' && p[n] != '\n' && !IsPageBreak(p + n))
            ++n;
        const char* stop = nullptr;
        if (n > 0 && !l.Run(p, n, &stop)) {
            if (l.drawn) return finish(stop);
            // Not even the page's first word fits below the top line: it is
            // drawn on the first line all the same, so that pages move on.
            l.pen = Pen{box.left, box.top, int64_t{box.top} + lineHeight};
            l.Put(stop, static_cast<size_t>(p + n - stop));
        }
        p += n;
        if (IsPageBreak(p)) {
            p += 4;
            if (p[0] == '\r' && p[1] == '\n') p += 2;
            return finish(p);
        }
        if (*p == '\r' || *p == '\n') {
            p += (p[0] == '\r' && p[1] == '\n') ? 2 : 1;
            if (!l.NewLine()) return finish(p);
        }
    }
    return finish(nullptr);
}
