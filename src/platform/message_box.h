// message_box.h: modal message boxes with Windows' buttons and answers.
//
// A box is drawn inside the game's window when the window can be seen and a
// picture of the box was given to PlatformStart (PlatformMessageBoxPicture
// below); otherwise the system's box is shown. The platform runs the box's
// loop either way: the frames wait until it is answered.
#pragma once

#include <string>
#include <vector>

struct PictureView; // picture.h

enum { MB_OK = 0x0, MB_OKCANCEL = 0x1 };
enum { IDOK = 1, IDCANCEL = 2 };

// Shows a modal message box (Big5 text and caption) and returns IDOK or
// IDCANCEL. Every box is also written to standard error as
// "message: CAPTION: TEXT" and kept in the message log. Once
// PlatformScriptAnswer was called, boxes are answered without being shown.
int PlatformMessageBox(const char* textBig5, const char* captionBig5, int buttons);

// The shown language's form of a message box's text or caption, given and
// returned in UTF-8; null (the default) shows them as they are. The message
// log keeps the original Big5.
using MessageShower = std::string (*)(const std::string& utf8);
void PlatformSetMessageShower(MessageShower shower);

// From now on message boxes are answered with IDOK or IDCANCEL (any other
// value is IDOK); a box with only OK is answered IDOK.
void PlatformScriptAnswer(int answer);

struct PlatformMessageRecord {
    std::string caption; // Big5
    std::string text;    // Big5
};

// Every box shown or answered in this run, oldest first.
const std::vector<PlatformMessageRecord>& PlatformMessageLog();

// Where a box drawn in the window has its buttons.
struct MessageBoxLayout {
    int buttonCount = 1;    // 1: OK; 2: OK and Cancel
    int buttons[2][4] = {}; // left, top, right, bottom in picture coordinates
};

// The button of the layout at (x, y) of the picture: 0 OK, 1 Cancel, -1 none.
int MessageBoxButtonAt(const MessageBoxLayout& layout, int x, int y);

// What draws a box inside the window; the platform runs the box's keys,
// clicks and focus and shows the pictures it is given.
struct PlatformMessageBoxPicture {
    // Lays out the box of a UTF-8 text and caption (in the shown language,
    // see PlatformSetMessageShower) with one or two buttons. False when it
    // cannot (no font to measure the text with).
    bool (*layOut)(const std::string& textUtf8, const std::string& captionUtf8, int buttonCount,
                   MessageBoxLayout* layout);
    // Draws the box over the last presented picture (dimmed), hovered being
    // the button under the pointer or with the keyboard's focus (-1 for
    // none), and gives the 640 x 480 picture in *out, valid until the next
    // draw or release. False when it cannot draw.
    bool (*draw)(const std::string& textUtf8, const std::string& captionUtf8,
                 const MessageBoxLayout& layout, int hovered, PictureView* out);
    // The box is answered: what draw kept for its picture may go.
    void (*release)();
};
