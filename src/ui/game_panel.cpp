// game_panel.cpp: the game folder's panel art, and boxes of text in it.
#include "ui/game_panel.h"

#include "display/image_archive.h"
#include "draw/blend.h"
#include "platform/big5.h"
#include "ui/game_font.h"
#include "ui/text.h"

namespace {

constexpr int PadX = 8, PadY = 3;

struct Borrowed {
    const char* Archive;
    const char* Name; // UTF-8
    PanelArt Art;
    bool Read = false;
};

Borrowed Looks[2] = {{"img\\yesno.im4", "是否底", {}, false},
                     {"img\\story.im4", "對話框底", {}, false}};

PlatformDC* TextDC(PlatformSurface* surface) {
    PlatformDC* dc = PlatformGetDC(surface);
    if (!dc) return nullptr;
    if (GameFont) PlatformSelectFont(dc, GameFont);
    UseShownText(dc);
    PlatformSetBkMode(dc, TRANSPARENT);
    return dc;
}

} // namespace

const PanelArt& GamePanelArt(GamePanelLook look) {
    Borrowed& b = Looks[look == GamePanelLook::Parchment ? 0 : 1];
    if (!b.Read) {
        ImageRecord record;
        b.Art = ReadArchiveImage(b.Archive, B5(b.Name), &record)
                    ? MakePanelArt(record.Width, record.Height, record.Pixels)
                    : DrawnPanelArt();
        b.Read = true;
    }
    return b.Art;
}

void ForgetGamePanelArt() {
    for (Borrowed& b : Looks) {
        b.Art = PanelArt{};
        b.Read = false;
    }
}

void DrawGamePanel(PlatformSurface* surface, const PlatformRect& r, GamePanelLook look) {
    DrawPanel(surface, r, GamePanelArt(look));
}

bool MeasureGameText(const std::string& shown, int* width, int* height) {
    *width = *height = 0;
    PlatformSurface* probe = CreateSurface(1, 1, PixelLayout::XRGB8888);
    PlatformDC* dc = probe ? TextDC(probe) : nullptr;
    bool measured = dc && PlatformGetTextExtent(dc, shown.data(), static_cast<int>(shown.size()),
                                                width, height);
    PlatformReleaseDC(dc);
    DestroySurface(probe);
    return measured;
}

void DrawGameText(PlatformSurface* surface, int x, int y, const std::string& shown,
                  ColorRef colour) {
    PlatformDC* dc = TextDC(surface);
    if (!dc) return;
    PlatformSetTextColor(dc, colour);
    PlatformTextOut(dc, x, y, shown.data(), static_cast<int>(shown.size()));
    PlatformReleaseDC(dc);
}

PanelPicture MakeTextPanel(const std::string& shown, GamePanelLook look) {
    PanelPicture picture;
    int w = 0, h = 0;
    MeasureGameText(shown, &w, &h);
    if (h <= 0) h = 16;
    const PanelArt& art = GamePanelArt(look);
    const int* inset = art.Inset;
    picture.Width = inset[0] + PadX + w + PadX + inset[2];
    picture.Height = inset[1] + PadY + h + PadY + inset[3];
    picture.Pixels = PanelPixels(art, picture.Width, picture.Height);
    // The text is drawn on a scratch copy of the panel and its colours
    // taken back; the panel's own alpha stays (text lies on its opaque
    // inside).
    PlatformSurface* scratch = CreateSurface(picture.Width, picture.Height, PixelLayout::XRGB8888);
    if (!scratch) return picture;
    BlendPixels(scratch, 0, 0, picture.Pixels.data(), picture.Width, picture.Height,
                picture.Width * 4);
    DrawGameText(scratch, inset[0] + PadX, inset[1] + PadY, shown, art.Ink);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            uint8_t* p = &picture.Pixels[(static_cast<size_t>(y) * picture.Width + x) * 4];
            if (p[3] != 255) continue;
            uint8_t rgb[3];
            UnpackPixel(PixelLayout::XRGB8888, SurfacePixel(scratch, x, y), rgb);
            p[0] = rgb[2], p[1] = rgb[1], p[2] = rgb[0];
        }
    DestroySurface(scratch);
    return picture;
}

void DrawPanelPicture(PlatformSurface* surface, int x, int y, const PanelPicture& picture) {
    if (picture.Pixels.empty()) return;
    BlendPixels(surface, x, y, picture.Pixels.data(), picture.Width, picture.Height,
                picture.Width * 4);
}
