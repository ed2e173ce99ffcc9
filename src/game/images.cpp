// images.cpp: the start-up and exit steps of the settings that load pictures
// and the font.
#include "game/images.h"

#include "display/image_archive.h"
#include "game/screen_images.h"
#include "game/settings.h"
#include "platform/big5.h"
#include "ui/game_font.h"

namespace {

const char* const HourSignNames[10] = {"卯", "辰", "已", "午", "未", "申", "酉", "戌", "亥", "子"};

} // namespace

void LoadGameSettings() {
    ResetGameSettings();
    EmptyScreenImageSlots();
    for (int i = 0; i < 10; ++i)
        HourSigns[i] = LoadImageSurface("img\\story.im4", B5(HourSignNames[i]), 0);
    ReadGameSettingsFile();
    CreateGameFont(GameSettings.FontHeight, B5("新細明體"));
}

void FreeGameSettings() {
    ReleaseScreenImages();
    ReleaseHourSigns();
    DeleteGameFont();
}
