// message_box_picture.h: the picture of a message box drawn inside the
// game's window (internal to platform/; the SDL backend runs its loop).
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/surface.h"

struct MessageBoxLayout {
    int buttonCount = 1;    // 1: OK; 2: OK and Cancel
    int buttons[2][4] = {}; // left, top, right, bottom in picture coordinates
};

// Lays out the box of a UTF-8 text and caption with one or two buttons.
// Returns false when no font can be had to measure the text with.
bool LayOutMessageBox(const std::string& textUtf8, const std::string& captionUtf8, int buttonCount,
                      MessageBoxLayout* layout);

// Draws the box over the last presented picture (dimmed) into out, a
// 640 x 480 X-R-G-B surface; hovered is the button under the pointer or
// with the keyboard's focus (-1 for none). Returns false when it cannot draw.
bool DrawMessageBox(PlatformSurface* out, const std::string& textUtf8,
                    const std::string& captionUtf8, const MessageBoxLayout& layout, int hovered);

// The button at (x, y) of the picture, or -1.
int MessageBoxButtonAt(const MessageBoxLayout& layout, int x, int y);
