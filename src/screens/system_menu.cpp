// system_menu.cpp: two panels over the game menu's snapshot: the system
// menu (back to the title, saving, loading) and the sound options (the
// music and effects switches, each shown as its state). Below the sound
// options the port adds its three volumes, each with a button down and up,
// in a panel of the sound panel's colours.
#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "lang/language.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "ui/hotregion.h"
#include "ui/port_panel.h"
#include "ui/snapshot.h"

namespace {

constexpr const char* SystemArchive = "img\\syssl.im4";
constexpr const char* SoundArchive = "img\\soundwav.im4";

// One button of a panel. Its row number is also its slot in ScreenImages and its hot region, so
// moving a row moves all three.
struct PanelButton {
    const char* name;
    int x, y;
    ScreenProc action;
};

// The actions are whole screens, not steps: SystemMenuFrame hands them to SetScreen.
const PanelButton SystemButtons[3] = {
    {"離開遊戲", 290, 132, ShowTitle},
    {"遊戲存檔", 226, 181, OpenSaveScreen},
    {"遊戲取檔", 349, 181, OpenLoadScreen},
};

// The order must match SoundButtons, since these values serve both as clicked region numbers and
// as the pictures to draw.
enum SoundButton { MusicOn, MusicOff, EffectsOn, EffectsOff };
// No actions here, because a click changes a setting and stays on the panel; SoundOptionsFrame
// decides by index.
const PanelButton SoundButtons[4] = {
    {"音樂開", 234, 224, nullptr},
    {"音樂關", 269, 224, nullptr},
    {"音效開", 354, 224, nullptr},
    {"音效關", 389, 224, nullptr},
};

constexpr int PanelX = 199, PanelY = 99;

// The port's volumes below the sound panel: a row each, with the label, a
// button down, the value and a button up (regions 4 to 9).
constexpr int VolumeRegion = 4, VolumeRowHeight = 22, VolumeWidth = 242;
constexpr int VolumeLabelX = PanelX + 14, VolumeDownX = PanelX + 132, VolumeUpX = PanelX + 200;
constexpr int VolumeButtonSize = 20;
const char* const VolumeLabels[VOLUME_KINDS] = {OwnTextMark("音樂音量"), OwnTextMark("音效音量"),
                                                OwnTextMark("影片音量")};
int VolumeTop = 0; // the strip's top: below the panel picture
PortPanelStyle VolumeStyle;

// The panel blended over the menu's snapshot becomes the scene. Returns the
// panel's height (0 without its picture) and, when style is given, its
// colours.
int ComposePanel(const char* archive, const char* utf8Name, PortPanelStyle* style = nullptr) {
    ImageRecord* panel = LoadImageRecord(archive, B5(utf8Name));
    if (MenuSnapshot) BlitSurfaceFast(ComposeSurface, 0, 0, MenuSnapshot, nullptr, DDBLTFAST_WAIT);
    if (panel) BlendRecord(PanelX, PanelY, panel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    if (style) *style = PanelStyleOf(panel);
    int height = panel ? panel->Height : 0;
    if (panel) FreeImageRecord(panel);
    return height;
}

int VolumeRowY(int kind) {
    return VolumeTop + 6 + kind * VolumeRowHeight;
}

// The strip and its labels go into the scene once; the values are drawn
// each frame.
void ComposeVolumes(int panelHeight) {
    VolumeTop = PanelY + (panelHeight > 0 ? panelHeight : 160) + 3;
    PlatformRect strip{PanelX, VolumeTop, PanelX + VolumeWidth, VolumeRowY(VOLUME_KINDS) + 4};
    DrawPortPanel(SceneSurface, strip, VolumeStyle);
    for (int k = 0; k < VOLUME_KINDS; ++k) {
        int y = VolumeRowY(k);
        DrawPanelText(SceneSurface, VolumeLabelX, y + 2, OwnText(VolumeLabels[k]),
                      VolumeStyle.Text);
        SetHotRect(VolumeRegion + 2 * k, nullptr, nullptr, VolumeDownX, y,
                   BoxRect{0, 0, VolumeButtonSize, VolumeButtonSize});
        SetHotRect(VolumeRegion + 2 * k + 1, nullptr, nullptr, VolumeUpX, y,
                   BoxRect{0, 0, VolumeButtonSize, VolumeButtonSize});
    }
}

void DrawVolumes() {
    for (int k = 0; k < VOLUME_KINDS; ++k) {
        int y = VolumeRowY(k) + 2;
        auto colour = [&](int region) {
            return HoverIndex == region ? VolumeStyle.Hover : VolumeStyle.Text;
        };
        DrawPanelText(BackBuffer, VolumeDownX + 2, y, ShownFromBig5(B5("－")).c_str(),
                      colour(VolumeRegion + 2 * k));
        DrawPanelText(BackBuffer, VolumeUpX + 2, y, ShownFromBig5(B5("＋")).c_str(),
                      colour(VolumeRegion + 2 * k + 1));
        std::string value = std::to_string(Volume(static_cast<VolumeKind>(k)));
        int w = PanelTextWidth(value.c_str());
        DrawPanelText(BackBuffer, (VolumeDownX + VolumeUpX + VolumeButtonSize - w) / 2, y,
                      value.c_str(), VolumeStyle.Text);
    }
}

// A click on a volume's button: a step down or up, heard at once; the
// effects' own is heard in a click of the new volume.
void StepVolume(int region) {
    auto kind = static_cast<VolumeKind>((region - VolumeRegion) / 2);
    int step = (region - VolumeRegion) % 2 ? VOLUME_STEP : -VOLUME_STEP;
    SetVolume(kind, Volume(kind) + step); // the app keeps it in the port's settings
    if (kind == VOLUME_EFFECTS) PlaySoundFile("wav\\bbb.wav", 0);
}

// Takes the picture from the slot of the same index, so that slot must be loaded before this is
// called.
void Register(int index, const PanelButton& button) {
    SetHotRegion(index, ScreenImages[index], button.action, button.x, button.y, 1, 1);
}

} // namespace

int SystemMenu() {
    ReleaseScreenImages();
    ClearHotRegions();
    ComposePanel(SystemArchive, "存取檔案底");
    for (int i = 0; i < 3; ++i) {
        ScreenImages[i] = LoadImageSurface(SystemArchive, B5(SystemButtons[i].name), 0);
        Register(i, SystemButtons[i]);
    }
    SetScreen(SystemMenuFrame);
    return 0;
}

int SystemMenuFrame() {
    HitTestRegions(MousePos.x, MousePos.y, 3);
    if (MouseRightClick) {
        SetScreen(ReopenGameMenu);
        return 0;
    }
    if (ScreenProc action = ClickedRegionAction()) {
        SetScreen(action);
        return 0;
    }
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(HoverIndex, 0, DDBLTFAST_WAIT);
    PresentFrame();
    return 0;
}

int SoundOptions() {
    ReleaseScreenImages();
    ClearHotRegions();
    for (int i = 0; i < 4; ++i)
        if (!ScreenImages[i])
            ScreenImages[i] = LoadImageSurface(SoundArchive, B5(SoundButtons[i].name), 0);
    int height = ComposePanel(SoundArchive, "系統選項底", &VolumeStyle);
    for (int i = 0; i < 4; ++i)
        Register(i, SoundButtons[i]);
    ComposeVolumes(height);
    SetScreen(SoundOptionsFrame);
    return 0;
}

int SoundOptionsFrame() {
    HitTestRegions(MousePos.x, MousePos.y, VolumeRegion + 2 * VOLUME_KINDS);
    if (MouseLeftClick && HoverIndex >= VolumeRegion) {
        StepVolume(HoverIndex);
    } else if (MouseLeftClick && HoverIndex >= 0) {
        switch (HoverIndex) {
        case MusicOn:
            SetMusicEnabled(1);
            break;
        case MusicOff:
            SetMusicEnabled(0);
            break;
        case EffectsOn:
            SetEffectsEnabled(1);
            break;
        case EffectsOff:
            SetEffectsEnabled(0);
            break;
        }
    } else if (MouseRightClick) {
        SetScreen(ReopenGameMenu);
        return 0;
    }
    BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT);
    DrawRegionCell(MusicEnabled() ? MusicOn : MusicOff, 0, DDBLTFAST_WAIT);
    DrawRegionCell(EffectsEnabled() ? EffectsOn : EffectsOff, 0, DDBLTFAST_WAIT);
    DrawVolumes();
    PresentFrame();
    return 0;
}
