// story_screen.cpp: the story screen's frame, its entry procedures and the
// composed background.
#include "story/story_screen.h"

#include "audio/sound.h"
#include "display/display.h"
#include "display/surfaces.h"
#include "game/screen_images.h"
#include "game/settings.h"
#include "input/dik.h"
#include "input/input.h"
#include "platform/big5.h"
#include "screens/screens.h"
#include "story/event_runner.h"

ScreenProc StoryStepProc = EventRunner;
ScreenProc StoryDrawProc = nullptr;
ImageRecord* StoryLayers[5] = {};
ImageRecord* DialogueBoxRecord = nullptr;

namespace {

const char* const STORY_PICTURES = "story\\story.im4";
const char* const STORY_IMAGES = "img\\story.im4";

void ReplaceRecord(ImageRecord** slot, ImageRecord* record) {
    if (*slot && *slot != record) FreeImageRecord(*slot);
    *slot = record;
}

void BlendAt(const ImageRecord* record, const int32_t* pos) {
    if (record) BlendRecord(pos[0], pos[1], record, nullptr);
}

} // namespace

int EnterStory() {
    LoadDialogBox();
    SetScreen(StoryScreen);
    StoryStepProc = EventRunner;
    StoryDrawProc = nullptr;
    return 0;
}

int EnterStoryClean() {
    if (!RunningEvent()) {
        // Nothing to show: rather than stand on an empty screen, go where
        // the screens of the day send the player when no event qualifies.
        SetScreen(ShowPlaceMap);
        return 0;
    }
    ReleaseScreenImages();
    FreeAllImageRecords();
    ForgetStoryPictures();
    ReleaseAllSounds();
    SetScreen(EnterStory);
    return 0;
}

int StoryScreen() {
    StoryStepProc();
    // The step may have left the story (the event ended, a video began):
    // the frame is still drawn as the story screen's.
    // The scene covers the whole back buffer, so clearing it first would
    // only be overwritten; it is cleared when the scene cannot be copied.
    if (BlitSurfaceFast(BackBuffer, 0, 0, SceneSurface, nullptr, DDBLTFAST_WAIT) != DD_OK)
        ClearBackBuffer();
    if (StoryDrawProc) StoryDrawProc();
    DrawDayCounter();
    if (KeyState[DIK_F] & 0x80) DrawStatusOverlay();
    PresentFrame();
    return 0;
}

int ResumeEventRunner() {
    StoryStepProc = EventRunner;
    StoryDrawProc = nullptr;
    SetScreen(StoryScreen);
    return 0;
}

void ComposeStoryBackground() {
    ClearSurface(ComposeSurface);
    if (StoryLayers[1]) CopyRecordToSurface(ComposeSurface, 0, 0, StoryLayers[1], nullptr);
    BlendAt(StoryLayers[3], GameSettings.Picture3Pos);
    BlendAt(StoryLayers[4], GameSettings.Picture4Pos);
    BlendAt(StoryLayers[2], GameSettings.Picture2Pos);
    if (DialogueBoxRecord) BlendRecord(DIALOGUE_BOX_X, DIALOGUE_BOX_Y, DialogueBoxRecord, nullptr);
    BlitSurfaceFast(SceneSurface, 0, 0, ComposeSurface, nullptr, DDBLTFAST_WAIT);
    DrawHourSign(SceneSurface, HOUR_SIGN_X, HOUR_SIGN_Y);
}

void SetPictureLayer(uint32_t code, const char* name) {
    if (code >= CMD_SET_PICTURE1 && code <= CMD_SET_PICTURE4) {
        // An empty name or one the archive lacks empties the layer.
        ImageRecord* record = name && *name ? LoadImageRecord(STORY_PICTURES, name) : nullptr;
        ReplaceRecord(&StoryLayers[code - CMD_SET_PICTURE1 + 1], record);
    }
    ComposeStoryBackground();
}

void LoadDialogBox() {
    ReplaceRecord(&DialogueBoxRecord, LoadImageRecord(STORY_IMAGES, B5("對話框底")));
    if (!StoryButtonImages[1]) StoryButtonImages[1] = LoadImageSurface(STORY_IMAGES, "eye", 0);
    ComposeStoryBackground();
}

void ForgetStoryPictures() {
    for (ImageRecord*& layer : StoryLayers)
        layer = nullptr;
    DialogueBoxRecord = nullptr;
}
