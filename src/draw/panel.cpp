// panel.cpp: panels of any size cut from a picture of the game, or drawn.
#include "draw/panel.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <map>

#include "draw/blend.h"

namespace {

int Luminance(int r, int g, int b) {
    return (r * 77 + g * 150 + b * 29) >> 8;
}

const uint8_t* Pixel(const PanelArt& art, int x, int y) {
    return &art.Pixels[(static_cast<size_t>(y) * art.Width + x) * 4];
}

void Put(std::vector<uint8_t>& out, int width, int x, int y, const uint8_t* bgra) {
    std::copy(bgra, bgra + 4, &out[(static_cast<size_t>(y) * width + x) * 4]);
}

void PutRgb(std::vector<uint8_t>& out, int width, int x, int y, const uint8_t* rgb) {
    const uint8_t bgra[4] = {rgb[2], rgb[1], rgb[0], 255};
    Put(out, width, x, y, bgra);
}

int Bin(const uint8_t* bgra) {
    return (bgra[2] >> 4) << 8 | (bgra[1] >> 4) << 4 | bgra[0] >> 4;
}

// The colour most of the opaque pixels of the rows [top, bottom) between
// the corners have: counted by their colour cut to four bits a channel, the
// winners' exact colours averaged. False when there is none.
bool CommonColour(const PanelArt& art, int top, int bottom, uint8_t rgb[3]) {
    std::map<int, int> counts;
    int c = art.Corner;
    for (int y = std::max(top, 0); y < std::min(bottom, art.Height); ++y)
        for (int x = c; x < art.Width - c; ++x) {
            const uint8_t* p = Pixel(art, x, y);
            if (p[3] >= 200) ++counts[Bin(p)];
        }
    if (counts.empty()) return false;
    int best = std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                   return a.second < b.second;
               })->first;
    long sum[3] = {}, n = 0;
    for (int y = std::max(top, 0); y < std::min(bottom, art.Height); ++y)
        for (int x = c; x < art.Width - c; ++x) {
            const uint8_t* p = Pixel(art, x, y);
            if (p[3] < 200 || Bin(p) != best) continue;
            sum[0] += p[2], sum[1] += p[1], sum[2] += p[0], ++n;
        }
    for (int i = 0; i < 3; ++i)
        rgb[i] = static_cast<uint8_t>(sum[i] / n);
    return true;
}

int LuminanceAt(const PanelArt& art, int x, int y) {
    const uint8_t* p = Pixel(art, x, y);
    return Luminance(p[2], p[1], p[0]);
}

// An opaque pixel about as bright as the inside (which may shade from one
// side to the other).
bool LikeFill(const PanelArt& art, int x, int y) {
    return Pixel(art, x, y)[3] >= 200 &&
           std::abs(LuminanceAt(art, x, y) - Luminance(art.Fill[0], art.Fill[1], art.Fill[2])) < 48;
}

// From the middle of each side inwards, the frame ends where three pixels
// in a row are of the inside: like its colour and smooth from one to the
// next. At most a quarter of the picture.
void FindInsets(PanelArt* art) {
    int w = art->Width, h = art->Height;
    const int steps[4][4] = {// x, y of the start, dx, dy
                             {0, h / 2, 1, 0},
                             {w / 2, 0, 0, 1},
                             {w - 1, h / 2, -1, 0},
                             {w / 2, h - 1, 0, -1}};
    for (int side = 0; side < 4; ++side) {
        const int* s = steps[side];
        auto x = [&](int i) { return s[0] + s[2] * i; };
        auto y = [&](int i) { return s[1] + s[3] * i; };
        int limit = (s[2] ? w : h) / 4, at = limit;
        for (int i = 0; i < limit && at == limit; ++i) {
            bool inside = true;
            for (int k = 0; k < 3 && inside; ++k)
                inside = LikeFill(*art, x(i + k), y(i + k)) &&
                         (k == 0 || std::abs(LuminanceAt(*art, x(i + k), y(i + k)) -
                                             LuminanceAt(*art, x(i + k - 1), y(i + k - 1))) <= 10);
            if (inside) at = i;
        }
        art->Inset[side] = std::min(at, 16);
    }
}

std::vector<uint8_t> DrawnPixels(const PanelArt& art, int width, int height) {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    // A frame two pixels wide and a rule inside it, halfway to the inside.
    uint8_t rule[3];
    for (int i = 0; i < 3; ++i)
        rule[i] = static_cast<uint8_t>((art.Frame[i] + art.Fill[i]) / 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            const uint8_t* rgb = edge < 2 ? art.Frame : edge == 4 ? rule : art.Fill;
            PutRgb(out, width, x, y, rgb);
        }
    // The outer corners rounded off by a pixel.
    const uint8_t clear[4] = {};
    for (int x : {0, width - 1})
        for (int y : {0, height - 1})
            Put(out, width, x, y, clear);
    return out;
}

} // namespace

PanelArt DrawnPanelArt(bool dark) {
    PanelArt art;
    if (!dark) return art;
    const uint8_t wood[3] = {92, 60, 42}, frame[3] = {206, 168, 120};
    for (uint8_t* c : {art.Fill, art.Top, art.Bottom})
        std::copy(wood, wood + 3, c);
    std::copy(frame, frame + 3, art.Frame);
    art.Ink = PlatformRgb(255, 255, 255);
    art.Accent = PlatformRgb(255, 220, 120);
    return art;
}

PanelArt MakePanelArt(int width, int height, const std::vector<uint8_t>& bgra,
                      const PanelArt& fallback) {
    if (width < 24 || height < 24 ||
        bgra.size() / 4 / static_cast<size_t>(width) < static_cast<size_t>(height))
        return fallback;
    PanelArt art;
    art.Width = width;
    art.Height = height;
    art.Corner = std::clamp(std::min(width, height) / 8, 6, 16);
    art.Pixels.assign(bgra.begin(), bgra.begin() + static_cast<std::ptrdiff_t>(width) * height * 4);
    if (!CommonColour(art, art.Corner, height - art.Corner, art.Fill)) return fallback;
    FindInsets(&art);
    // The inside's shading: its first and last rows of four.
    if (!CommonColour(art, art.Inset[1], art.Inset[1] + 4, art.Top))
        std::copy(art.Fill, art.Fill + 3, art.Top);
    if (!CommonColour(art, height - art.Inset[3] - 4, height - art.Inset[3], art.Bottom))
        std::copy(art.Fill, art.Fill + 3, art.Bottom);
    for (int side : art.Inset)
        art.Corner = std::max(art.Corner, std::min(side + 2, 16));
    // The frame: the first opaque pixel down the middle from the top edge.
    uint8_t frame[3] = {art.Frame[0], art.Frame[1], art.Frame[2]};
    for (int y = 0; y < height / 2; ++y) {
        const uint8_t* p = Pixel(art, width / 2, y);
        if (p[3] < 128) continue;
        frame[0] = p[2], frame[1] = p[1], frame[2] = p[0];
        break;
    }
    if (PanelIsLight(art)) {
        // Dark text: the frame's colour, darkened while it is not dark enough.
        int r = frame[0], g = frame[1], b = frame[2];
        while (Luminance(r, g, b) > 110)
            r = r * 3 / 4, g = g * 3 / 4, b = b * 3 / 4;
        art.Ink = PlatformRgb(r, g, b);
        art.Accent = PlatformRgb(200, 60, 30);
    } else {
        art.Ink = PlatformRgb(255, 255, 255);
        art.Accent = PlatformRgb(255, 220, 120);
    }
    return art;
}

bool PanelIsLight(const PanelArt& art) {
    return Luminance(art.Fill[0], art.Fill[1], art.Fill[2]) >= 128;
}

std::vector<uint8_t> PanelPixels(const PanelArt& art, int width, int height) {
    if (width <= 0 || height <= 0) return {};
    if (art.Corner == 0) return DrawnPixels(art, width, height);
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * 4);
    int cornerX = std::min(art.Corner, width / 2), cornerY = std::min(art.Corner, height / 2);
    auto map = [](int at, int size, int corner, int sourceSize, int sourceCorner) {
        if (at < corner) return at;
        if (at >= size - corner) return sourceSize - (size - at);
        int span = std::max(size - 2 * corner, 1);
        return sourceCorner + (at - corner) * (sourceSize - 2 * sourceCorner) / span;
    };
    const int* inset = art.Inset;
    int top = inset[1], span = std::max(height - inset[1] - inset[3] - 1, 1);
    for (int y = 0; y < height; ++y) {
        int t = std::clamp(y - top, 0, span);
        uint8_t shade[3];
        for (int i = 0; i < 3; ++i)
            shade[i] = static_cast<uint8_t>((art.Top[i] * (span - t) + art.Bottom[i] * t) / span);
        int sy = map(y, height, cornerY, art.Height, art.Corner);
        bool cornerRow = y < cornerY || y >= height - cornerY;
        bool frameRow = y < inset[1] || y >= height - inset[3];
        for (int x = 0; x < width; ++x) {
            bool cornerColumn = x < cornerX || x >= width - cornerX;
            bool frameColumn = x < inset[0] || x >= width - inset[2];
            int sx = map(x, width, cornerX, art.Width, art.Corner);
            // The frame's pixels come from the picture; what is of the
            // inside's colour there is shaded as the inside is.
            if (((cornerRow && cornerColumn) || frameRow || frameColumn) && !LikeFill(art, sx, sy))
                Put(out, width, x, y, Pixel(art, sx, sy));
            else
                PutRgb(out, width, x, y, shade);
        }
    }
    return out;
}

void DrawPanel(PlatformSurface* surface, const PlatformRect& r, const PanelArt& art) {
    int w = r.right - r.left, h = r.bottom - r.top;
    std::vector<uint8_t> pixels = PanelPixels(art, w, h);
    if (!pixels.empty()) BlendPixels(surface, r.left, r.top, pixels.data(), w, h, w * 4);
}
