// port_panel.cpp: the port's panels in the game's colours.
#include "ui/port_panel.h"

#include <cstring>

#include "display/display.h"
#include "display/surfaces.h"
#include "ui/game_font.h"
#include "ui/text.h"

// Reduces a panel picture to a few colours and draws flat panels and text with the game's font.
// PanelStyleOf samples the picture into a style, DrawPortPanel paints with its fill and frame, and
// the caller hands a colour to DrawPanelText. PanelTextSize selects the same font and encoding as
// DrawPanelText, so that measured and drawn text agree; keep the two in step. It measures on the
// back buffer's context.
PortPanelStyle PanelStyleOf(const ImageRecord* picture) {
    PortPanelStyle style;
    if (!picture || picture->Width < 8 || picture->Height < 8 ||
        picture->Pixels.size() < size_t(picture->Width) * size_t(picture->Height) * 4)
        return style;
    auto pixel = [&](int x, int y) {
        return &picture->Pixels[(size_t(y) * picture->Width + x) * 4];
    };
    const uint8_t* centre = pixel(picture->Width / 2, picture->Height / 2);
    // Stands if no pixel in the upper half of the middle column is opaque; the frame then has the
    // fill's colour.
    const uint8_t* edge = centre;
    for (int y = 0; y < picture->Height / 2; ++y)
        if (pixel(picture->Width / 2, y)[3] >= 128) {
            edge = pixel(picture->Width / 2, y);
            break;
        }
    // The pixels are blue, green, red, alpha.
    for (int c = 0; c < 3; ++c) {
        style.Fill[c] = centre[2 - c];
        style.Frame[c] = edge[2 - c];
    }
    // Brightness from 0 to 255, with green weighing most. The default parchment (247, 231, 206)
    // gives 2333 / 10 = 233, which counts as light.
    int light = (style.Fill[0] * 3 + style.Fill[1] * 6 + style.Fill[2]) / 10;
    style.Text = light >= 128 ? PlatformRgb(style.Frame[0], style.Frame[1], style.Frame[2])
                              : PlatformRgb(255, 255, 255);
    style.Hover = light >= 128 ? PlatformRgb(200, 60, 30) : PlatformRgb(255, 220, 120);
    return style;
}

void DrawPortPanel(PlatformSurface* surface, const PlatformRect& r, const PortPanelStyle& style) {
    if (!surface) return;
    const uint8_t* f = style.Frame;
    const uint8_t* i = style.Fill;
    FillSurface(surface, &r, PixelValue(surface, f[0], f[1], f[2]));
    // The frame colour was laid over the whole of r, and the fill now covers all but a two-pixel
    // rim. A panel 4 pixels wide or less stays all frame.
    PlatformRect inside{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2};
    if (inside.right > inside.left && inside.bottom > inside.top)
        FillSurface(surface, &inside, PixelValue(surface, i[0], i[1], i[2]));
}

void DrawPanelText(PlatformSurface* surface, int x, int y, const char* shown, ColorRef colour) {
    PlatformDC* dc = PlatformGetDC(surface);
    if (!dc) return;
    if (GameFont) PlatformSelectFont(dc, GameFont);
    UseShownText(dc);
    PlatformSetBkMode(dc, TRANSPARENT);
    PlatformSetTextColor(dc, colour);
    PlatformTextOut(dc, x, y, shown, static_cast<int>(std::strlen(shown)));
    PlatformReleaseDC(dc);
}

void PanelTextSize(const char* shown, int* width, int* height) {
    *width = *height = 0;
    PlatformDC* dc = PlatformGetDC(BackBuffer);
    if (!dc) return;
    if (GameFont) PlatformSelectFont(dc, GameFont);
    UseShownText(dc);
    PlatformGetTextExtent(dc, shown, static_cast<int>(std::strlen(shown)), width, height);
    PlatformReleaseDC(dc);
}

int PanelTextWidth(const char* shown) {
    int w = 0, h = 0;
    PanelTextSize(shown, &w, &h);
    return w;
}
