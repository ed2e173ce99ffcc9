// message_box_picture.cpp: a message box in the game's own look, drawn into
// the game's picture: the picture behind it dimmed, a panel of the game's
// parchment (draw/panel.h), the caption above the text in the game's Ming
// face, and the buttons of the system's box (OK, Cancel, in the words the
// program gives) as framed cells, the hovered one lit.
#include "draw/message_box_picture.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "draw/dc.h"
#include "draw/panel.h"
#include "platform/big5.h"
#include "platform/font.h"
#include "platform/message_box.h"
#include "platform/picture.h"

namespace {

constexpr int PanelWidth = 420;
constexpr int TextWidth = PanelWidth - 48;
constexpr int ButtonWidth = 96, ButtonHeight = 28;
constexpr int MaxLines = 12;

MessageBoxLook Look;

const PanelArt& Art() {
    static const PanelArt drawn = DrawnPanelArt();
    return Look.art ? Look.art() : drawn;
}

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

// The panel's rectangle for a number of text rows.
void PanelRect(int rows, int lineHeight, int* x0, int* y0, int* x1, int* y1) {
    const int* inset = Art().Inset;
    int height =
        inset[1] + 12 + lineHeight + 10 + rows * lineHeight + 16 + ButtonHeight + 12 + inset[3];
    *x0 = (640 - PanelWidth) / 2;
    *x1 = *x0 + PanelWidth;
    *y0 = (480 - height) / 2;
    *y1 = *y0 + height;
}

uint32_t Xrgb(ColorRef c) {
    return static_cast<uint32_t>(c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
}

uint32_t Xrgb(const uint8_t rgb[3]) {
    return static_cast<uint32_t>(rgb[0]) << 16 | rgb[1] << 8 | rgb[2];
}

// A quarter of the way from one colour to another.
uint32_t Towards(uint32_t from, uint32_t to) {
    uint32_t out = 0;
    for (int shift : {0, 8, 16}) {
        uint32_t a = from >> shift & 0xFF, b = to >> shift & 0xFF;
        out |= (a * 3 + b) / 4 << shift;
    }
    return out;
}

// A button cell: its fill, a frame of the ink with its corners rounded off.
void Button(PlatformSurface* s, const int* b, uint32_t fill, uint32_t frame) {
    FillRect(s, b[0] + 1, b[1] + 1, b[2] - 1, b[3] - 1, fill);
    FillRect(s, b[0] + 2, b[1], b[2] - 2, b[1] + 1, frame);
    FillRect(s, b[0] + 2, b[3] - 1, b[2] - 2, b[3], frame);
    FillRect(s, b[0], b[1] + 2, b[0] + 1, b[3] - 2, frame);
    FillRect(s, b[2] - 1, b[1] + 2, b[2], b[3] - 2, frame);
    for (int x : {b[0] + 1, b[2] - 2})
        for (int y : {b[1] + 1, b[3] - 2})
            FillRect(s, x, y, x + 1, y + 1, frame);
}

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
    const PanelArt& art = Art();
    DrawPanel(out, PlatformRect{x0, y0, x1, y1}, art);
    uint32_t ink = Xrgb(art.Ink), fill = Xrgb(art.Fill), rule = Towards(Towards(fill, ink), ink);
    // The caption, and a rule under it.
    int left = x0 + art.Inset[0] + 19, y = y0 + art.Inset[1] + 12;
    PlatformSetTextColor(dc, art.Accent);
    std::string caption = captionUtf8.substr(0, 180);
    PlatformTextOut(dc, left, y, caption.data(), static_cast<int>(caption.size()));
    y += lines.lineHeight;
    FillRect(out, left - 4, y + 2, x1 - art.Inset[2] - 15, y + 3, rule);
    y += 10;
    PlatformSetTextColor(dc, art.Ink);
    for (const std::string& row : lines.rows) {
        if (!row.empty()) PlatformTextOut(dc, left, y, row.data(), static_cast<int>(row.size()));
        y += lines.lineHeight;
    }
    for (int i = 0; i < layout.buttonCount; ++i) {
        const int* b = layout.buttons[i];
        bool lit = i == hovered;
        // A lit button takes a tint of the accent, as the game's do.
        Button(out, b, lit ? Towards(Xrgb(art.Top), Xrgb(art.Accent)) : Xrgb(art.Top),
               lit ? Xrgb(art.Accent) : ink);
        const std::string& name = i == 0 ? Look.ok : Look.cancel;
        int n = static_cast<int>(name.size());
        int w = 0, h = 0;
        PlatformGetTextExtent(dc, name.data(), n, &w, &h);
        PlatformSetTextColor(dc, lit ? art.Accent : art.Ink);
        PlatformTextOut(dc, (b[0] + b[2] - w) / 2, (b[1] + b[3] - h) / 2, name.data(), n);
    }
    PlatformReleaseDC(dc);
    return true;
}

void SetMessageBoxLook(const MessageBoxLook& look) {
    Look = look;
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
