// port_panel.h: the panels of the port's own pages (the volumes beside the
// sound options, the options page) drawn in the look of the game's own
// panels: the fill and the frame are the colours of a panel picture of the
// game, so that they match whatever art the game folder holds, and the text
// is the game's font in the frame's colour (white on a dark panel).
#pragma once

#include "display/image_archive.h"
#include "draw/dc.h"
#include "draw/surface.h"

struct PortPanelStyle {
    uint8_t Fill[3] = {247, 231, 206}; // a parchment, without a picture
    uint8_t Frame[3] = {138, 75, 58};
    ColorRef Text = PlatformRgb(138, 75, 58);
    ColorRef Hover = PlatformRgb(200, 60, 30); // a hovered control's text
};

// The colours of a panel picture: the first opaque pixel down the middle of
// its top edge is the frame, the pixel at its centre the fill. The default
// style for a null picture.
PortPanelStyle PanelStyleOf(const ImageRecord* picture);

// A panel at r of surface: filled, with a frame two pixels wide.
void DrawPortPanel(PlatformSurface* surface, const PlatformRect& r, const PortPanelStyle& style);

// Text of the shown language (lang/language.h: OwnText, ShownFromBig5) in
// the game's font at (x, y) of surface, in colour.
void DrawPanelText(PlatformSurface* surface, int x, int y, const char* shown, ColorRef colour);

// The width of such a text in the game's font (0 without a context).
int PanelTextWidth(const char* shown);

// Its width and height (0 and 0 without a context).
void PanelTextSize(const char* shown, int* width, int* height);
