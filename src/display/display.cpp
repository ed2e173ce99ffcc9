// display.cpp: display set-up, presentation and shutdown.
#include "display/display.h"

#include <cstring>

#include "display/camera.h"
#include "platform/picture.h"
#include "platform/rect.h"
#include "platform/window.h"

// Sets up the 640 x 480 picture, shows it and takes it down again. SetupDisplay first undoes an
// earlier set-up, then picks the pixel layout and window placement for the mode, creates
// BackBuffer and tries to put a 3D device with a depth buffer on it. PresentFrame hands BackBuffer
// to the platform, with PresentOverlay called around it. The objects are globals that are null
// while they do not exist, and the present and clear functions test them before use.
// RestoreDesktop and ReleaseObjects serve the repeated set-up, the failed one and the shutdown
// alike.
int DisplayMode = 0;
int ScreenWidth = 640, ScreenHeight = 480;
PlatformSurface* BackBuffer = nullptr;
PixelLayout DisplayLayout = PixelLayout::XRGB8888;
PlatformSurfaceDesc DisplayPixelFormat;
PlatformDevice3D* Device3D = nullptr;
uint8_t DeviceDescription[DeviceDescriptionSize] = {};
ZBuffer3D* ZBuffer = nullptr;
uint32_t ClearFlags3D = 0;
int SavedDesktopWidth = 0, SavedDesktopHeight = 0, SavedDesktopBits = 0;
int SavedScreenSaverActive = 0;
PlatformRect WindowRect;
PlatformSurface* MenuSnapshot = nullptr;
void (*PresentOverlay)(bool before) = nullptr;

namespace {

// True between the screen saver being switched off and its restore.
bool ScreenSaverSaved = false;

// Without a BackBuffer neither the overlay nor the platform is called, so PresentFrame does
// nothing before a set-up.
void ShowBackBuffer() {
    if (!BackBuffer) return;
    if (PresentOverlay) PresentOverlay(true);
    PlatformPresentSurface(BackBuffer);
    if (PresentOverlay) PresentOverlay(false);
}

// Full screen: the whole picture goes to the screen.
void FlipPresent() {
    ShowBackBuffer();
}

// Windowed: the picture goes to the client area at WindowRect, 640 x 480;
// the platform scales the window's contents, never the picture's layout.
void BlitPresent() {
    ShowBackBuffer();
}

PixelLayout LayoutOfDepth(int bits) {
    switch (bits) {
    case 15:
        return PixelLayout::RGB555;
    case 16:
        return PixelLayout::RGB565;
    case 24:
        return PixelLayout::BGR24;
    default:
        // 32 bits, and desktops of a depth no picture operation exists for
        // (8 bits): the platform converts a 32-bit picture for them.
        return PixelLayout::XRGB8888;
    }
}

// Mode 2's desktop switch. On success *bits is the depth obtained.
bool SwitchDesktop(int* bits) {
    // When this first request succeeds no desktop mode is saved, and RestoreDesktop later leaves
    // the desktop mode alone.
    if (PlatformSetDisplayMode(640, 480, 16)) {
        *bits = 16;
        return true;
    }
    PlatformDesktopMode(&SavedDesktopWidth, &SavedDesktopHeight, &SavedDesktopBits);
    if (PlatformChangeDesktopMode(640, 480, 16)) {
        *bits = 16;
        return PlatformSetDisplayMode(640, 480, 16);
    }
    *bits = SavedDesktopBits;
    // A 15-bit desktop is requested as 16, but *bits stays 15, so LayoutOfDepth still picks
    // RGB555.
    return PlatformSetDisplayMode(640, 480, SavedDesktopBits == 15 ? 16 : SavedDesktopBits);
}

bool FullScreenSetup() {
    if (!PlatformSetDisplayMode(640, 480, 16)) return false;
    DisplayLayout = PixelLayout::RGB565;
    BackBuffer = CreateSurfaceWithCaps(ScreenWidth, ScreenHeight, DisplayLayout,
                                       DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY);
    if (!BackBuffer) return false;
    PlatformPlaceWindow(WindowPlacement::FullScreen, 0, 0);
    PresentFrame = FlipPresent;
    return true;
}

bool WindowedSetup() {
    int bits = 0;
    // When mode 2's switch fails, the picture goes into a centred window instead, and the depth is
    // read from the desktop as it is then.
    bool borderless = DisplayMode == 2 && SwitchDesktop(&bits);
    if (borderless) {
        DisplayLayout = LayoutOfDepth(bits);
    } else {
        int w = 0, h = 0, depth = 0;
        PlatformDesktopMode(&w, &h, &depth);
        DisplayLayout = LayoutOfDepth(depth);
    }
    BackBuffer = CreateSurfaceWithCaps(ScreenWidth, ScreenHeight, DisplayLayout,
                                       DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE);
    if (!BackBuffer) return false;
    if (borderless) {
        PlatformPlaceWindow(WindowPlacement::Borderless, 0, 0);
    } else {
        // A 1920 x 1080 desktop puts the window at (640, 300).
        int w = 0, h = 0, depth = 0;
        PlatformDesktopMode(&w, &h, &depth);
        // Integer division truncates towards zero: a desktop narrower than
        // the picture gives a negative left edge.
        PlatformPlaceWindow(WindowPlacement::Centred, (w - 640) / 2, (h - 480) / 2);
    }
    UpdateWindowRect();
    PresentFrame = BlitPresent;
    return true;
}

bool IsHardwareType(const Device3DType& t) {
    return SameDevice3DType(t, IID_IDirect3DHALDevice) ||
           SameDevice3DType(t, IID_IDirect3DTnLHalDevice);
}

void AttachZBuffer() {
    // Each early return below leaves ZBuffer null and only the target flag set, so ClearBackBuffer
    // never asks for a depth buffer that is not attached.
    ClearFlags3D = D3DCLEAR_TARGET;
    // A device with this capability removes hidden surfaces without a depth buffer.
    if (Device3D->rasterCaps & D3DPRASTERCAPS_ZBUFFERLESSHSR) return;
    PlatformSurfaceDesc desc = DescribeSurface(BackBuffer);
    uint32_t caps = DDSCAPS_ZBUFFER |
                    (IsHardwareType(Device3D->type) ? DDSCAPS_VIDEOMEMORY : DDSCAPS_SYSTEMMEMORY);
    std::vector<Device3DPixelFormat> formats = Device3DZBufferFormats(Device3D, desc.bitCount);
    if (formats.empty()) formats = Device3DZBufferFormats(Device3D, 16);
    const Device3DPixelFormat* chosen = nullptr;
    for (const Device3DPixelFormat& f : formats)
        if ((f.flags & DDPF_ZBUFFER) && !chosen) chosen = &f;
    if (!chosen) return;
    ZBuffer = CreateZBuffer3D(desc.width, desc.height, *chosen, caps);
    if (!ZBuffer) return;
    if (Device3DAttachZBuffer(Device3D, ZBuffer) != D3D_OK) {
        DestroyZBuffer3D(ZBuffer);
        ZBuffer = nullptr;
        return;
    }
    ClearFlags3D = D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER;
}

// Failure is not reported: Device3D stays null and SetupDisplay still succeeds, with
// ClearBackBuffer filling the surface directly. The caller's description is copied only once its
// device exists; for a fallback device just the identifier is written into the zeroed record.
void CreateDevice(const uint8_t* deviceDesc) {
    if (deviceDesc) {
        Device3DType wanted;
        std::memcpy(wanted.bytes, deviceDesc + DeviceDescriptionGuidOffset, 16);
        Device3D = CreateDevice3D(wanted, BackBuffer);
        if (Device3D) std::memcpy(DeviceDescription, deviceDesc, DeviceDescriptionSize);
    }
    if (!Device3D) {
        // The hardware types are tried before the software ones, and the first that can be created
        // is kept.
        for (const Device3DType* t : {&IID_IDirect3DTnLHalDevice, &IID_IDirect3DHALDevice,
                                      &IID_IDirect3DRGBDevice, &IID_IDirect3DRefDevice}) {
            Device3D = CreateDevice3D(*t, BackBuffer);
            if (Device3D) {
                std::memcpy(DeviceDescription + DeviceDescriptionGuidOffset, t->bytes, 16);
                break;
            }
        }
    }
    if (!Device3D) return;
    AttachZBuffer();
    D3DVIEWPORT7 vp{0, 0, 640, 480, 0.0f, 1.0f};
    if (Device3DSetViewport(Device3D, vp) != D3D_OK) return;
    D3DMATRIX identity{}, projection{};
    for (int i = 0; i < 4; ++i)
        identity.m[i][i] = 1.0f;
    // With row vectors, a point (x, y, z) gets w = z and depth (z - 1) / z, so the near plane lies
    // at z = 1: depth 0 there, 0.99 at z = 100. The factor 2 makes x and y reach the picture's
    // edge at z / 2, which is 50 at z = 100.
    projection.m[0][0] = 2.0f;
    projection.m[1][1] = 2.0f;
    projection.m[2][2] = 1.0f;
    projection.m[2][3] = 1.0f;
    projection.m[3][2] = -1.0f;
    projection.m[3][3] = 0.0f;
    Device3DSetTransform(Device3D, D3DTRANSFORMSTATE_WORLD, identity);
    Device3DSetTransform(Device3D, D3DTRANSFORMSTATE_PROJECTION, projection);
    Device3DSetRenderState(Device3D, D3DRENDERSTATE_AMBIENT, 0xFFFFFFFF);
    // Starting values only: AnimateFigure sets both factors for each layer it draws.
    Device3DSetRenderState(Device3D, D3DRENDERSTATE_SRCBLEND, D3DBLEND_ONE);
    Device3DSetRenderState(Device3D, D3DRENDERSTATE_DESTBLEND, D3DBLEND_ONE);
    Device3DSetRenderState(Device3D, D3DRENDERSTATE_DITHERENABLE, 1);
    Device3DSetRenderState(Device3D, D3DRENDERSTATE_SPECULARENABLE, 0);
    Device3DSetRenderState(Device3D, D3DRENDERSTATE_ZENABLE, D3DZB_TRUE);
    Device3DSetTextureStageState(Device3D, 0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    Device3DSetTextureStageState(Device3D, 0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    // Texture colour times vertex colour: a white diffuse leaves the texture as it is.
    Device3DSetTextureStageState(Device3D, 0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    Device3DSetTextureStageState(Device3D, 0, D3DTSS_MINFILTER, D3DTFN_LINEAR);
    Device3DSetTextureStageState(Device3D, 0, D3DTSS_MAGFILTER, D3DTFG_LINEAR);
    // Clamping keeps linear filtering from mixing in texels of the opposite edge.
    Device3DSetTextureStageState(Device3D, 0, D3DTSS_ADDRESS, D3DTADDRESS_CLAMP);
}

// Releases the objects in the order the display was built up in reverse.
void ReleaseObjects() {
    // Cleared first, so the device does not point at a destroyed depth buffer.
    if (Device3D) Device3D->zbuffer = nullptr;
    DestroyZBuffer3D(ZBuffer);
    ZBuffer = nullptr;
    DestroyDevice3D(Device3D);
    Device3D = nullptr;
    DestroySurface(MenuSnapshot);
    MenuSnapshot = nullptr;
    DestroySurface(BackBuffer);
    BackBuffer = nullptr;
}

void RestoreDesktop() {
    if (SavedDesktopWidth != 0)
        PlatformChangeDesktopMode(SavedDesktopWidth, SavedDesktopHeight, SavedDesktopBits);
    // Zeroed, so that a second call does not change the desktop again.
    SavedDesktopWidth = SavedDesktopHeight = SavedDesktopBits = 0;
    // Only a saved flag is put back: a shutdown without a set-up must not
    // switch the user's screen saver off.
    if (ScreenSaverSaved) PlatformSetScreenSaverActive(SavedScreenSaverActive != 0);
    ScreenSaverSaved = false;
}

} // namespace

void (*PresentFrame)() = BlitPresent;

int SetupDisplay(const uint8_t*, int displayMode, const uint8_t* deviceDesc) {
    // A second call after a failure starts from nothing again.
    ReleaseObjects();
    // This has to come before the screen saver's state is read below: otherwise a repeated set-up
    // would take its own switching off for the user's choice.
    RestoreDesktop();
    ScreenWidth = 640;
    ScreenHeight = 480;
    ClearFlags3D = 0;
    SavedScreenSaverActive = 0;
    std::memset(DeviceDescription, 0, sizeof DeviceDescription);
    DisplayPixelFormat = PlatformSurfaceDesc{};
    WindowRect = PlatformRect{};

    if (displayMode == 0) {
        int w = 0, h = 0, bits = 0;
        PlatformDesktopMode(&w, &h, &bits);
        // A desktop 640 wide or less turns mode 0 into mode 2; one 800 wide keeps the window.
        if (w <= 640) displayMode = 2;
    }
    DisplayMode = displayMode;

    SavedScreenSaverActive = PlatformScreenSaverActive() ? 1 : 0;
    ScreenSaverSaved = true;
    PlatformSetScreenSaverActive(false);

    bool ok = DisplayMode == 1 ? FullScreenSetup() : WindowedSetup();
    if (!ok) {
        ReleaseObjects();
        RestoreDesktop();
        return 0;
    }
    // The device needs BackBuffer, and ResetOrbitCamera needs the device, whose view transform it
    // sets.
    CreateDevice(deviceDesc);
    UpdateWindowRect();
    DisplayPixelFormat = DescribeSurface(BackBuffer);
    ResetOrbitCamera();
    return 1;
}

void ShutdownDisplay() {
    RestoreDesktop();
    ReleaseObjects();
    ClearFlags3D = 0;
}

void ClearBackBuffer() {
    if (Device3D) {
        Device3DClear(Device3D, ClearFlags3D, 0, 1.0f);
    } else if (BackBuffer) {
        // Without a device the screens still get a black picture to draw on.
        FillSurface(BackBuffer, nullptr, 0);
    }
}

void ClearBackBufferBehind(const PlatformSurface* background) {
    // A smaller background, say 320 x 240, would leave old pixels around it, so it gets the full
    // clear.
    bool covered = background && BackBuffer && background->width == BackBuffer->width &&
                   background->height == BackBuffer->height &&
                   background->layout == BackBuffer->layout;
    if (!covered) {
        ClearBackBuffer();
        return;
    }
    // Without the target flag only the depth buffer is cleared; when there is none, nothing is
    // left to clear.
    if (Device3D && (ClearFlags3D & D3DCLEAR_ZBUFFER))
        Device3DClear(Device3D, ClearFlags3D & ~uint32_t{D3DCLEAR_TARGET}, 0, 1.0f);
}

void RepaintWindow() {
    if (BackBuffer) PresentFrame();
}

void UpdateWindowRect() {
    int x = 0, y = 0;
    PlatformClientOrigin(&x, &y);
    WindowRect = PlatformRect{x, y, x + 640, y + 480};
}
