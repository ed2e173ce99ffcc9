// game_panel.cpp: the game folder's panel art, and boxes of text in it.
#include "ui/game_panel.h"

#include "display/image_archive.h"
#include "draw/blend.h"
#include "platform/big5.h"
#include "ui/port_panel.h"

namespace {

// Supplies the art of two panel looks and builds boxes of text from it. GamePanelArt reads a
// look's image on first use and keeps the result until ForgetGamePanelArt. MakeTextPanel returns a
// finished pixel picture, which DrawPanelPicture can blend onto a surface as often as needed.
constexpr int PadX = 8, PadY = 3;

struct Borrowed {
    const char* Archive;
    const char* Name; // UTF-8
    bool Dark;        // the drawn panel in its place is dark
    PanelArt Art;
    bool Read = false;
};

// GamePanelArt picks by index: 0 for Parchment, 1 for the other look.
Borrowed Looks[2] = {{"img\\yesno.im4", "是否底", false, {}, false},
                     {"img\\story.im4", "對話框底", true, {}, false}};

} // namespace

// The reference is to the kept entry, which ForgetGamePanelArt empties, so fetch it again after
// that call.
const PanelArt& GamePanelArt(GamePanelLook look) {
    Borrowed& b = Looks[look == GamePanelLook::Parchment ? 0 : 1];
    if (!b.Read) {
        ImageRecord record;
        PanelArt drawn = DrawnPanelArt(b.Dark);
        b.Art = ReadArchiveImage(b.Archive, B5(b.Name), &record)
                    ? MakePanelArt(record.Width, record.Height, record.Pixels, drawn)
                    : drawn;
        // Set after a failed read too, so a missing image is not looked for on every call; the
        // drawn panel stands in until the art is forgotten.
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

PanelPicture MakeTextPanel(const std::string& shown, GamePanelLook look) {
    PanelPicture picture;
    int w = 0, h = 0;
    PanelTextSize(shown.c_str(), &w, &h);
    // A text without height still gets a box with 16 rows of room.
    if (h <= 0) h = 16;
    const PanelArt& art = GamePanelArt(look);
    const int* inset = art.Inset;
    // Side insets of 6 and a text 100 wide give 6 + 8 + 100 + 8 + 6 = 128.
    picture.Width = inset[0] + PadX + w + PadX + inset[2];
    picture.Height = inset[1] + PadY + h + PadY + inset[3];
    picture.Pixels = PanelPixels(art, picture.Width, picture.Height);
    // The text is drawn on a scratch copy of the panel and its colours
    // taken back; the panel's own alpha stays (text lies on its opaque
    // inside).
    PlatformSurface* scratch = CreateSurface(picture.Width, picture.Height, PixelLayout::XRGB8888);
    // Without a scratch surface the caller still gets the panel, only with no text on it.
    if (!scratch) return picture;
    BlendPixels(scratch, 0, 0, picture.Pixels.data(), picture.Width, picture.Height,
                picture.Width * 4);
    DrawPanelText(scratch, inset[0] + PadX, inset[1] + PadY, shown.c_str(), art.Ink);
    for (int y = 0; y < picture.Height; ++y)
        for (int x = 0; x < picture.Width; ++x) {
            uint8_t* p = &picture.Pixels[(static_cast<size_t>(y) * picture.Width + x) * 4];
            // Where the panel is not opaque, the scratch colour is a blend with what lay beneath,
            // so the panel's own colour is kept.
            if (p[3] != 255) continue;
            uint8_t rgb[3];
            UnpackPixel(PixelLayout::XRGB8888, SurfacePixel(scratch, x, y), rgb);
            // The picture's bytes run blue, green, red, the reverse of rgb.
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
