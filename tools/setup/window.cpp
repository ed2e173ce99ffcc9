// window.cpp: the configurator's window: one row per setting, clicked to
// change it (the left button steps forward, the right one back), and the
// buttons to save, to go back to the defaults and to leave.
#include <cstdio>
#include <cstring>

#include "config/engine_config.h"
#include "draw/dc.h"
#include "draw/message_box_picture.h"
#include "draw/surface.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/font.h"
#include "platform/input.h"
#include "platform/input_devices.h"
#include "platform/messages.h"
#include "platform/picture.h"
#include "platform/start.h"
#include "platform/window.h"
#include "tools/setup/model.h"
#include "tools/setup/setup.h"
#include "ui/text.h"

namespace {

// Shows the settings held in one SetupState and redraws them on every pass of a loop that also
// reads the mouse and keys. Rows and buttons have no objects of their own: RowAt and ButtonAt work
// out what lies under the pointer from the constants here, and Draw uses the same constants, so
// picture and clicks agree. Changes go through the model's functions and stay in memory until the
// save button writes them. Devices and settings are loaded before the language is started, and the
// language before the first drawing.
constexpr int Width = 640, Height = 480;
// Twenty-eight rows of 15 pixels under the title and the status line, and
// the buttons below.
constexpr int RowTop = 28, RowStep = 15, RowLeft = 40, RowRight = 600, ValueLeft = 280;
// The rows end at 28 + 28 * 15 = 448, just above the buttons, so one click cannot hit both.
// Another row would need these numbers changed.
constexpr int ButtonTop = 450, ButtonHeight = 26, ButtonWidth = 120;
constexpr int ButtonLefts[3] = {100, 260, 420};

// The window procedure has no access to the loop's variables, so it leaves its request here, and
// the loop looks at it after handling the messages.
bool Closing = false;

// The close box leaves without saving, as the Leave button does.
intptr_t SetupWindowProc(uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_CLOSE) Closing = true;
    return 0;
}

// Cuts the rectangle at the right and bottom edges only, so x and y must not be negative. The
// colour is 0xRRGGBB, copied whole into each four-byte pixel.
void Fill(PlatformSurface* s, int x, int y, int w, int h, uint32_t rgb) {
    uint8_t* p = LockSurface(s);
    for (int row = y; row < y + h && row < s->height; ++row)
        for (int col = x; col < x + w && col < s->width; ++col)
            std::memcpy(p + row * s->pitch + col * 4, &rgb, 4);
    UnlockSurface(s);
}

void Text(PlatformDC* dc, int x, int y, const std::string& big5, ColorRef color) {
    PlatformSetTextColor(dc, color);
    PlatformTextOut(dc, x, y, big5.c_str(), static_cast<int>(big5.size()));
}

int RowAt(int x, int y) {
    // Without the test on y, the division would round towards zero and a point just above the
    // list, such as y = 20, would count as row 0.
    if (x < RowLeft - 10 || x >= RowRight || y < RowTop) return -1;
    int row = (y - RowTop) / RowStep;
    return row < RowCount ? row : -1;
}

int ButtonAt(int x, int y) {
    if (y < ButtonTop || y >= ButtonTop + ButtonHeight) return -1;
    for (int i = 0; i < 3; ++i)
        if (x >= ButtonLefts[i] && x < ButtonLefts[i] + ButtonWidth) return i;
    return -1;
}

void Draw(PlatformSurface* s, PlatformDC* dc, const SetupState& state, int mx, int my,
          const std::string& status) {
    // The surface is reused, so this wipes the previous pass's picture.
    Fill(s, 0, 0, Width, Height, 0x102038);
    Text(dc, RowLeft, 12, "Yunmira " + std::string(OwnText("裝置設定器")),
         PlatformRgb(255, 230, 160));
    int hoverRow = RowAt(mx, my), hoverButton = ButtonAt(mx, my);
    for (int row = 0; row < RowCount; ++row) {
        int y = RowTop + row * RowStep;
        // A waiting row stays lit wherever the pointer is. The test for >= 0 matters: with
        // waitingHotKey at -1, row 9, the last player slot, would give 9 - 10 = -1 and light up
        // too.
        if (row == hoverRow ||
            (state.waitingHotKey >= 0 && row - RowHotKey0 == state.waitingHotKey) ||
            (state.waitingOptionsKey && row == RowOptionsKey))
            Fill(s, RowLeft - 10, y - 2, RowRight - RowLeft + 10, RowStep - 2, 0x28406A);
        Text(dc, RowLeft, y, SetupRowLabel(row), PlatformRgb(220, 220, 220));
        Text(dc, ValueLeft, y, SetupRowValue(state, row), PlatformRgb(255, 255, 255));
    }
    static const char* const Buttons[3] = {OwnTextMark("儲存"), OwnTextMark("預設值"),
                                           OwnTextMark("離開")};
    for (int i = 0; i < 3; ++i) {
        Fill(s, ButtonLefts[i], ButtonTop, ButtonWidth, ButtonHeight,
             i == hoverButton ? 0x5070A0 : 0x304870);
        std::string label = OwnText(Buttons[i]);
        int w = 0, h = 0;
        PlatformGetTextExtent(dc, label.c_str(), static_cast<int>(label.size()), &w, &h);
        // Centres the label: one 28 pixels wide on the first button starts at 100 + (120 - 28) / 2
        // = 146.
        Text(dc, ButtonLefts[i] + (ButtonWidth - w) / 2, ButtonTop + (ButtonHeight - h) / 2, label,
             PlatformRgb(255, 255, 255));
    }
    if (!status.empty()) Text(dc, ValueLeft, 12, status, PlatformRgb(160, 255, 160));
}

// The devices the player slots may get, as the game lists them.
std::vector<SetupDevice> FoundDevices() {
    std::vector<SetupDevice> found;
    // Without an input system the list is empty, and the slots can still be offered "none".
    if (!PlatformOpenInputSystem()) return found;
    EnumerateInputDevices();
    for (const InputDevice& d : InputDeviceList) {
        SetupDevice s;
        std::memcpy(s.guid, d.instanceGuid, 16);
        s.name = d.instanceName;
        found.push_back(s);
    }
    return found;
}

} // namespace

int RunSetupWindow() {
    PlatformOptions options;
    options.messageBoxPicture = &MessageBoxPicture;
    if (!PlatformStart(options)) return 1;
    if (!PlatformCreateWindow(B5("裝置設定器"), SetupWindowProc)) {
        // Only a platform that did start is stopped here; the failure above returns directly.
        PlatformStop();
        return 1;
    }
    SetupState state;
    std::vector<uint8_t> existing;
    // The result is not checked, since SetupLoad starts from the defaults and keeps only what a
    // valid file chose.
    ReadGameFile(EngineConfigFile, MaxEngineConfigBytes, &existing);
    SetupLoad(&state, existing, FoundDevices());
    SetupLoadPort(&state);
    ShutdownInput();
    // The configurator speaks the language chosen last; a new choice shows
    // from the next start.
    StartLanguage(state.language);

    PlatformSurface* surface = CreateSurface(Width, Height, PixelLayout::XRGB8888);
    PlatformFont* font = PlatformCreateFont(-14, B5("新細明體"));
    PlatformDC* dc = PlatformGetDC(surface);
    PlatformSelectFont(dc, font);
    // Keeps the text from painting a background box over the row highlights and button colours.
    PlatformSetBkMode(dc, TRANSPARENT);
    UseShownText(dc);
    PlatformShowWindow();

    int32_t leftClick = 0, leftDown = 0, rightClick = 0, rightDown = 0;
    // Starts all zero, so a key already held when the window opens counts as pressed on the first
    // pass.
    uint8_t lastKeys[256] = {};
    std::string status;
    int code = 0;
    bool done = false;
    while (!done) {
        while (PlatformPeekMessage()) {
            PlatformMessage m;
            if (!PlatformGetMessage(&m)) {
                // Leaves only the inner loop; the rest of this pass still runs before the outer
                // loop ends.
                done = true;
                break;
            }
            PlatformDispatchMessage(m);
        }
        if (Closing) break;
        PlatformInput in;
        PlatformReadInput(&in);
        ApplyWentDown(in.mouseLeft, &leftClick, &leftDown);
        ApplyWentDown(in.mouseRight, &rightClick, &rightDown);
        // A key counts once, when its 0x80 bit is set now but was not on the last pass. Keys go
        // before clicks, so a key pressed in the same pass as a click reaches the row that was
        // already waiting, not the one just clicked.
        for (int k = 1; k < 256; ++k)
            if ((in.keys[k] & 0x80) && !(lastKeys[k] & 0x80)) SetupPressKey(&state, k);
        std::memcpy(lastKeys, in.keys, sizeof lastKeys);
        if (leftClick || rightClick) {
            int row = RowAt(in.mouseX, in.mouseY);
            if (row >= 0) {
                // If both buttons go down in one pass, the left one wins and the step is +1.
                SetupClickRow(&state, row, leftClick ? 1 : -1);
                status.clear();
            }
            // The buttons answer to the left click only; a right click gives -1 and falls to the
            // default case.
            switch (leftClick ? ButtonAt(in.mouseX, in.mouseY) : -1) {
            case 0: {
                // Through the game's resolver: a read-only game folder gets
                // the file in its per-game folder, where the game looks first.
                std::string path;
                ResolveGamePath(EngineConfigFile, true, &path);
                // The port's choices are written only after the configuration has been. On failure
                // the window stays open with the edits intact.
                if (WriteGameFileAtomic(EngineConfigFile, state.config.data(),
                                        state.config.size()) &&
                    SetupSavePort(state)) {
                    std::printf("%s written\n", path.c_str());
                    done = true;
                } else {
                    status = OwnText("無法寫入 system.tvx");
                    code = 2;
                }
                break;
            }
            case 1:
                SetupDefaults(&state);
                status = OwnText("已還原預設值（尚未儲存）");
                break;
            case 2:
                done = true;
                break;
            default:
                break;
            }
        }
        Draw(surface, dc, state, in.mouseX, in.mouseY, status);
        // The view points into the surface's own pixels, so the surface must stay alive until the
        // picture is presented.
        PictureView view;
        view.pixels = surface->pixels.data();
        view.pitch = surface->pitch;
        view.layout = surface->layout;
        PlatformPresent(view);
        PlatformSleep(15);
    }
    // Released in the reverse order of creation: the device context uses both the font and the
    // surface, and the platform goes last.
    PlatformReleaseDC(dc);
    PlatformDeleteFont(font);
    DestroySurface(surface);
    PlatformStop();
    return done && code == 0 ? 0 : code;
}
