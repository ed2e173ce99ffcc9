// message_box_picture.cpp: a message box in the game's own look, drawn into
// the game's picture: the picture behind it dimmed, a dark panel with a
// light frame like the game's dialogue panels, the caption above the text
// in the game's Ming face, and the buttons of the system's box ("OK",
// "Cancel") as framed cells, the hovered one lit.
#include "draw/message_box_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "draw/dc.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/message_box.h"
#include "platform/picture.h"

namespace {

constexpr int PanelWidth = 420;
constexpr int TextWidth = PanelWidth - 48;
constexpr int ButtonWidth = 96, ButtonHeight = 28;
constexpr int MaxLines = 12;

// The box's own font, made on first use and kept for the run.
PlatformFont* BoxFont() {
    static PlatformFont* font = PlatformCreateFont(16, B5("新細明體"));
    return font;
}

struct Lines {
    std::vector<std::string> rows;
    int lineHeight = 16;
};

int Width(PlatformDC* dc, const std::string& utf8) {
    int w = 0, h = 0;
    if (utf8.empty() ||
        !PlatformGetTextExtent(dc, utf8.data(), static_cast<int>(utf8.size()), &w, &h))
        return 0;
    return w;
}

// The text cut into rows that fit TextWidth, at its line breaks and else
// between characters (a character stays whole).
Lines WrapText(PlatformDC* dc, const std::string& text) {
    Lines out;
    int w = 0, h = 0;
    if (PlatformGetTextExtent(dc, "國", 3, &w, &h) && h > 0) out.lineHeight = h + 4;
    std::string row;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\r') {
            ++i;
            continue;
        }
        if (text[i] == '\n') {
            out.rows.push_back(row);
            row.clear();
            ++i;
            continue;
        }
        int n = 1;
        Utf8DecodeChar(text.data() + i, text.size() - i, &n);
        auto len = static_cast<size_t>(n);
        std::string next = row + text.substr(i, len);
        if (!row.empty() && Width(dc, next) > TextWidth) {
            out.rows.push_back(row);
            row = text.substr(i, len);
        } else {
            row = next;
        }
        i += len;
    }
    out.rows.push_back(row);
    if (out.rows.size() > MaxLines) out.rows.resize(MaxLines);
    return out;
}

void FillRect(PlatformSurface* s, int x0, int y0, int x1, int y1, uint32_t rgb) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, s->width), y1 = std::min(y1, s->height);
    MarkSurfaceWritten(s, {x0, y0, x1, y1});
    for (int y = y0; y < y1; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(s->pixels.data() + static_cast<size_t>(y) * s->pitch);
        for (int x = x0; x < x1; ++x)
            row[x] = rgb;
    }
}

void Frame(PlatformSurface* s, int x0, int y0, int x1, int y1, uint32_t rgb) {
    FillRect(s, x0, y0, x1, y0 + 1, rgb);
    FillRect(s, x0, y1 - 1, x1, y1, rgb);
    FillRect(s, x0, y0, x0 + 1, y1, rgb);
    FillRect(s, x1 - 1, y0, x1, y1, rgb);
}

// The panel's rectangle for a number of text rows.
void PanelRect(int rows, int lineHeight, int* x0, int* y0, int* x1, int* y1) {
    int height = 16 + lineHeight + 10 + rows * lineHeight + 16 + ButtonHeight + 16;
    *x0 = (640 - PanelWidth) / 2;
    *x1 = *x0 + PanelWidth;
    *y0 = (480 - height) / 2;
    *y1 = *y0 + height;
}

const char* const ButtonNames[2] = {"OK", "Cancel"};

} // namespace

bool LayOutMessageBox(const std::string& textUtf8, const std::string&, int buttonCount,
                      MessageBoxLayout* layout) {
    PlatformFont* font = BoxFont();
    if (!font) return false;
    PlatformSurface* probe = CreateSurface(1, 1, PixelLayout::XRGB8888);
    if (!probe) return false;
    PlatformDC* dc = PlatformGetDC(probe);
    PlatformSelectFont(dc, font);
    dc->utf8 = true;
    Lines lines = WrapText(dc, textUtf8);
    PlatformReleaseDC(dc);
    DestroySurface(probe);
    int x0, y0, x1, y1;
    PanelRect(static_cast<int>(lines.rows.size()), lines.lineHeight, &x0, &y0, &x1, &y1);
    layout->buttonCount = buttonCount == 2 ? 2 : 1;
    int top = y1 - 16 - ButtonHeight;
    for (int i = 0; i < layout->buttonCount; ++i) {
        int centre = layout->buttonCount == 1 ? 320 : (i == 0 ? 320 - 64 : 320 + 64);
        int* b = layout->buttons[i];
        b[0] = centre - ButtonWidth / 2;
        b[1] = top;
        b[2] = centre + ButtonWidth / 2;
        b[3] = top + ButtonHeight;
    }
    return true;
}

bool DrawMessageBox(PlatformSurface* out, const std::string& textUtf8,
                    const std::string& captionUtf8, const MessageBoxLayout& layout, int hovered) {
    PlatformFont* font = BoxFont();
    if (!font || !out || out->layout != PixelLayout::XRGB8888 || out->width != 640 ||
        out->height != 480)
        return false;
    // The game's picture behind the box, at half its brightness.
    std::vector<uint8_t> under = PlatformLastPictureRgba();
    MarkSurfaceWritten(out, {0, 0, 640, 480});
    for (int y = 0; y < 480; ++y) {
        auto* row =
            reinterpret_cast<uint32_t*>(out->pixels.data() + static_cast<size_t>(y) * out->pitch);
        const uint8_t* src = &under[static_cast<size_t>(y) * 640 * 4];
        for (int x = 0; x < 640; ++x)
            row[x] = static_cast<uint32_t>(src[x * 4] / 2) << 16 |
                     static_cast<uint32_t>(src[x * 4 + 1] / 2) << 8 | (src[x * 4 + 2] / 2);
    }
    PlatformDC* dc = PlatformGetDC(out);
    if (!dc) return false;
    PlatformSelectFont(dc, font);
    PlatformSetBkMode(dc, TRANSPARENT);
    dc->utf8 = true;
    Lines lines = WrapText(dc, textUtf8);
    int x0, y0, x1, y1;
    PanelRect(static_cast<int>(lines.rows.size()), lines.lineHeight, &x0, &y0, &x1, &y1);
    FillRect(out, x0, y0, x1, y1, 0x1C1830);
    Frame(out, x0, y0, x1, y1, 0xC8AA6E);
    Frame(out, x0 + 3, y0 + 3, x1 - 3, y1 - 3, 0x6E5C3C);
    // The caption, and a rule under it.
    int y = y0 + 16;
    PlatformSetTextColor(dc, PlatformRgb(0xE8, 0xC8, 0x82));
    std::string caption(Utf8Prefix(captionUtf8, 180));
    PlatformTextOut(dc, x0 + 24, y, caption.data(), static_cast<int>(caption.size()));
    y += lines.lineHeight;
    FillRect(out, x0 + 20, y + 2, x1 - 20, y + 3, 0x6E5C3C);
    y += 10;
    PlatformSetTextColor(dc, PlatformRgb(0xF0, 0xEC, 0xE0));
    for (const std::string& row : lines.rows) {
        if (!row.empty()) PlatformTextOut(dc, x0 + 24, y, row.data(), static_cast<int>(row.size()));
        y += lines.lineHeight;
    }
    for (int i = 0; i < layout.buttonCount; ++i) {
        const int* b = layout.buttons[i];
        bool lit = i == hovered;
        FillRect(out, b[0], b[1], b[2], b[3], lit ? 0x6E5C3C : 0x2C2644);
        Frame(out, b[0], b[1], b[2], b[3], 0xC8AA6E);
        const char* name = ButtonNames[i];
        int n = static_cast<int>(std::strlen(name));
        int w = 0, h = 0;
        PlatformGetTextExtent(dc, name, n, &w, &h);
        PlatformSetTextColor(dc,
                             lit ? PlatformRgb(0xFF, 0xFF, 0xFF) : PlatformRgb(0xE8, 0xC8, 0x82));
        PlatformTextOut(dc, (b[0] + b[2] - w) / 2, (b[1] + b[3] - h) / 2, name, n);
    }
    PlatformReleaseDC(dc);
    return true;
}

namespace {

// The surface the box is drawn on while it is up.
PlatformSurface* BoxSurface = nullptr;

bool DrawForWindow(const std::string& textUtf8, const std::string& captionUtf8,
                   const MessageBoxLayout& layout, int hovered, PictureView* out) {
    if (!BoxSurface) BoxSurface = CreateSurface(640, 480, PixelLayout::XRGB8888);
    if (!DrawMessageBox(BoxSurface, textUtf8, captionUtf8, layout, hovered)) return false;
    *out = SurfacePicture(BoxSurface);
    return true;
}

void Release() {
    DestroySurface(BoxSurface);
    BoxSurface = nullptr;
}

} // namespace

const PlatformMessageBoxPicture MessageBoxPicture = {
    .layOut = LayOutMessageBox,
    .draw = DrawForWindow,
    .release = Release,
};
