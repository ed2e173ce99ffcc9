// message_box_picture.h: the picture of a message box drawn inside the
// window, in the game's own look. The platform runs the box's loop
// (platform/message_box.h); a program gives it MessageBoxPicture when it
// starts the platform.
#pragma once

#include <string>

#include "draw/panel.h"
#include "draw/surface.h"
#include "platform/message_box.h"

// What the program gives the box: the art of its panel (asked for when a box
// is drawn; null: the drawn parchment) and the words of its two buttons, in
// UTF-8, in the shown language.
struct MessageBoxLook {
    const PanelArt& (*art)() = nullptr;
    std::string ok = "OK";
    std::string cancel = "Cancel";
};

// The look of every box drawn from now on.
void SetMessageBoxLook(const MessageBoxLook& look);

// Lays out the box of a UTF-8 text and caption with one or two buttons.
// Returns false when no font can be had to measure the text with.
bool LayOutMessageBox(const std::string& textUtf8, const std::string& captionUtf8, int buttonCount,
                      MessageBoxLayout* layout);

// Draws the box over the last presented picture (dimmed) into out, a
// 640 x 480 X-R-G-B surface; hovered is the button under the pointer or
// with the keyboard's focus (-1 for none). Returns false when it cannot draw.
bool DrawMessageBox(PlatformSurface* out, const std::string& textUtf8,
                    const std::string& captionUtf8, const MessageBoxLayout& layout, int hovered);

// The procedures above for PlatformOptions::messageBoxPicture.
extern const PlatformMessageBoxPicture MessageBoxPicture;
