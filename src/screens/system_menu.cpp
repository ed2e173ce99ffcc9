// system_menu.cpp: two panels over the game menu's snapshot: the system
// menu (back to the title, saving, loading) and the sound options (the
// music and effects switches, each shown as its state).
#include "audio/sound.h"
#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "ui/hotregion.h"
#include "ui/snapshot.h"

namespace {

constexpr const char* SystemArchive = "img\\syssl.im4";
constexpr const char* SoundArchive = "img\\soundwav.im4";

struct PanelButton {
    const char* name;
    int x, y;
    ScreenProc action;
};

const PanelButton SystemButtons[3] = {
    {"離開遊戲", 290, 132, ShowTitle},
    {"遊戲存檔", 226, 181, OpenSaveScreen},
    {"遊戲取檔", 349, 181, OpenLoadScreen},
};

enum SoundButton { MusicOn, MusicOff, EffectsOn, EffectsOff };
const PanelButton SoundButtons[4] = {
    {"音樂開", 234, 224, nullptr},
    {"音樂關", 269, 224, nullptr},
    {"音效開", 354, 224, nullptr},
    {"音效關", 389, 224, nullptr},
};

// The panel blended over the menu's snapshot becomes the scene.
void ComposePanel(const char* archive, const char* utf8Name) {
    ImageRecord* panel = LoadImageRecord(archive, B5(utf8Name));
    if (MenuSnapshot) BlitSurfaceFast(ComposeSurface, 0, 0, MenuSnapshot, nullptr, DDBLTFAST_WAIT);
    if (panel) BlendRecord(199, 99, panel, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    if (panel) FreeImageRecord(panel);
}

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
    ComposePanel(SoundArchive, "系統選項底");
    for (int i = 0; i < 4; ++i)
        Register(i, SoundButtons[i]);
    SetScreen(SoundOptionsFrame);
    return 0;
}

int SoundOptionsFrame() {
    HitTestRegions(MousePos.x, MousePos.y, 4);
    if (MouseLeftClick && HoverIndex >= 0) {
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
    PresentFrame();
    return 0;
}
