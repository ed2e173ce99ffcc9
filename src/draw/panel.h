// panel.h: the panels of the port's own boxes (notices, questions, message
// boxes, the dialogue history) in the look of a panel picture of the game:
// its frame with the corners as they are and the sides stretched, its inside
// shading from the colour of the picture's inside at the top to that at the
// bottom, so that a box of any size wears the game's frame and nothing the
// picture holds inside (its own words and buttons) comes with it. Without a
// picture a parchment with a brown frame is drawn in its place.
#pragma once

#include <cstdint>
#include <vector>

#include "draw/dc.h"
#include "draw/surface.h"
#include "platform/rect.h"

struct PanelArt {
    int Width = 0, Height = 0;
    int Corner = 0; // the corners' size; 0: no picture, the drawn parchment
    // How far the frame (with its shadow) reaches in from each side, left,
    // top, right, bottom: text stays inside.
    int Inset[4] = {5, 5, 5, 5};
    std::vector<uint8_t> Pixels;                // blue, green, red, alpha; rows top first
    uint8_t Fill[3] = {247, 231, 206};          // red, green, blue of the inside
    uint8_t Top[3] = {247, 231, 206};           // the inside's colour at its top
    uint8_t Bottom[3] = {247, 231, 206};        // and at its bottom
    uint8_t Frame[3] = {138, 75, 58};           // the drawn panel's frame
    ColorRef Ink = PlatformRgb(110, 60, 40);    // text on the inside
    ColorRef Accent = PlatformRgb(190, 70, 40); // a lit button's text, a caption
};

// The drawn parchment's art, or with dark a drawn panel of dark wood that
// white text reads on (in place of the dialogue box).
PanelArt DrawnPanelArt(bool dark = false);

// The art of a width x height picture of blue-green-red-alpha pixels. A
// picture under 24 x 24 pixels, fewer bytes than it needs or no opaque
// inside gives the fallback.
PanelArt MakePanelArt(int width, int height, const std::vector<uint8_t>& bgra,
                      const PanelArt& fallback = DrawnPanelArt());

// Whether the inside is light (text on it is dark).
bool PanelIsLight(const PanelArt& art);

// The panel's picture at the size of r: width x height pixels of blue,
// green, red and alpha, rows top first. Callers that draw the same box
// every frame keep it.
std::vector<uint8_t> PanelPixels(const PanelArt& art, int width, int height);

// Draws the panel at r of the surface, over what is there.
void DrawPanel(PlatformSurface* surface, const PlatformRect& r, const PanelArt& art);
