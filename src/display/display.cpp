// display.cpp: display set-up and presentation.
#include "display/display.h"

#include <cstring>

int DisplayMode = 0;
int ScreenWidth = 640, ScreenHeight = 480;
PlatformSurface* BackBuffer = nullptr;
PixelLayout DisplayLayout = PixelLayout::XRGB8888;

namespace {

void PresentBackBuffer() {
    if (!BackBuffer) return;
    PictureView view;
    view.pixels = BackBuffer->pixels.data();
    view.width = BackBuffer->width;
    view.height = BackBuffer->height;
    view.pitch = BackBuffer->pitch;
    view.layout = BackBuffer->layout;
    PlatformPresent(view);
}

} // namespace

void (*PresentFrame)() = PresentBackBuffer;

int SetupDisplay(const uint8_t*, int displayMode, const uint8_t*) {
    ShutdownDisplay();
    DisplayMode = displayMode;
    DisplayLayout = PixelLayout::XRGB8888;
    BackBuffer = CreateSurface(ScreenWidth, ScreenHeight, DisplayLayout);
    return BackBuffer ? 1 : 0;
}

void ShutdownDisplay() {
    DestroySurface(BackBuffer);
    BackBuffer = nullptr;
}

void ClearBackBuffer() {
    if (BackBuffer) std::memset(BackBuffer->pixels.data(), 0, BackBuffer->pixels.size());
}

void RepaintWindow() {
    if (BackBuffer) PresentFrame();
}

void UpdateWindowRect() {}
