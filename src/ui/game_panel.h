// game_panel.h: the port's own boxes (notices, questions, message boxes,
// the dialogue history, the options pages) in the look of the game folder's
// own panels, with the game's font.
//
// (The pages of the port's options, ui/port_panel.h, take the colours of a
// panel picture of their screen; these boxes wear the picture's frame.)
//
// Two looks are borrowed: the parchment of the yes/no question ("是否底" of
// "img\yesno.im4"), light with dark text, for notices and questions; and
// the dialogue box ("對話框底" of "img\story.im4"), dark with white text,
// for what reads like dialogue. Each is read from the game folder the
// first time it is asked for, without a message box, and kept for the run;
// a game folder without it gets a drawn panel (draw/panel.h): the parchment,
// or dark wood in place of the dialogue box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "draw/dc.h"
#include "draw/panel.h"
#include "draw/surface.h"
#include "platform/rect.h"

enum class GamePanelLook { Parchment, Dialogue };

// The art of a look (see above).
const PanelArt& GamePanelArt(GamePanelLook look);

// Forgets the art read so far, so that the next use reads it again (the
// tests' game folders).
void ForgetGamePanelArt();

// A panel of the look at r of surface.
void DrawGamePanel(PlatformSurface* surface, const PlatformRect& r, GamePanelLook look);

// A box of the look holding one line of shown text in the look's ink,
// padded as the port's notices are (the text in the game's font, as
// ui/port_panel.h draws it): width x height pixels of blue, green, red and
// alpha. Callers that show it for many frames keep it.
struct PanelPicture {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Pixels;
};
PanelPicture MakeTextPanel(const std::string& shown, GamePanelLook look);

// Draws a picture made by MakeTextPanel at (x, y) of surface.
void DrawPanelPicture(PlatformSurface* surface, int x, int y, const PanelPicture& picture);
