// map_places.cpp: the two maps' place tables and show rules, where the fox
// stands, the walk's choice of figure, the current place's pictures and the
// drawing of the fox's figure.
#include <cstring>
#include <string>

#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "frame/frame.h"
#include "game/game_state.h"
#include "platform/big5.h"
#include "platform/platform.h"
#include "screens/map.h"
#include "ui/hotregion.h"

FigureRecord MapFigures[5];
FigureRecord* CurrentFigure = nullptr;
float WalkStartX = 0, WalkStartY = 0, WalkTargetX = 0, WalkTargetY = 0;
int32_t WalkElapsed = 0;
const GatherPlace* DestinationGather = nullptr;
uint32_t PromptTimer = 0;

namespace {

// When a place is shown: always, from a day count, within day counts, in
// the daytime hours 9 to 19, or from a day count in the daytime.
enum Rule { Always, FromDay3, Daytime, FromDay21, FromDay4Daytime, Days12To64 };

struct PlaceRow {
    const char* Utf8;
    int32_t X, Y;
    Rule Shown;
};

const PlaceRow Map1Rows[Map1PlaceCount] = {
    {"靈狐洞", 196, 173, Always},        {"幻異寶居", 93, 206, FromDay3},
    {"長老家外", 310, 71, Daytime},      {"長老家內", 255, 18, Always},
    {"明夷仙洞一", 531, 221, FromDay21}, {"玲瓏塔", 43, 59, FromDay4Daytime},
    {"蹇山", 516, 86, Always},           {"無妄森林", 22, 317, Always},
    {"無妄一角", 55, 405, Always},       {"歸妹大澤", 335, 227, Always},
    {"渙水", 418, 10, Always},           {"碧喜溫泉", 356, 368, Days12To64},
};

const PlaceRow Map2Rows[Map2PlaceCount] = {
    {"明夷仙洞二", 7, 198, Always},  {"狐仙廟外", 232, 173, Daytime},
    {"狐仙廟內", 233, 110, Daytime}, {"八卦亭", 177, 388, Always},
    {"萬利商行", 438, 384, Always},  {"市集", 458, 113, Daytime},
    {"廂房", 223, 46, Daytime},
};

// The Big5 tables, made once: the names must stay at fixed addresses
// because CurrentPlace and the regions' actions point at them.
const MapPlace* Places(int map) {
    static MapPlace one[Map1PlaceCount], two[Map2PlaceCount];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < Map1PlaceCount; ++i)
            one[i] = {B5(Map1Rows[i].Utf8), Map1Rows[i].X, Map1Rows[i].Y};
        for (int i = 0; i < Map2PlaceCount; ++i)
            two[i] = {B5(Map2Rows[i].Utf8), Map2Rows[i].X, Map2Rows[i].Y};
        made = true;
    }
    return map == 1 ? one : two;
}

void ShowNoVillage() {
    PlatformMessageBox(B5("沒有這個村莊"), "Yunmira", MB_OK);
}

} // namespace

const MapPlace* Map1Places() {
    return Places(1);
}
const MapPlace* Map2Places() {
    return Places(2);
}

bool PlaceShown(int map, int index, int32_t dayCount, int32_t hour) {
    const PlaceRow* rows = map == 1 ? Map1Rows : Map2Rows;
    int count = map == 1 ? Map1PlaceCount : Map2PlaceCount;
    if (index < 0 || index >= count) return false;
    bool daytime = hour >= 9 && hour <= 19;
    switch (rows[index].Shown) {
    case Always:
        return true;
    case FromDay3:
        return dayCount >= 3;
    case Daytime:
        return daytime;
    case FromDay21:
        return dayCount >= 21;
    case FromDay4Daytime:
        return dayCount >= 4 && daytime;
    case Days12To64:
        return dayCount >= 12 && dayCount <= 64;
    }
    return false;
}

int MapOfPlace(const char* name) {
    if (!name) return 0;
    for (int map = 1; map <= 2; ++map) {
        int count = map == 1 ? Map1PlaceCount : Map2PlaceCount;
        for (int i = 0; i < count; ++i)
            if (std::strcmp(Places(map)[i].Name, name) == 0) return map;
    }
    return 0;
}

int WalkFigure(float sx, float sy, float tx, float ty) {
    if (sy > ty) return sx <= tx ? FigureUpRight : FigureUpLeft;
    return sx <= tx ? FigureDownRight : FigureDownLeft;
}

void FigurePosition(float* x, float* y) {
    if (!CurrentPlace) {
        *x = 196;
        *y = 173;
        return;
    }
    for (int map = 1; map <= 2; ++map) {
        int count = map == 1 ? Map1PlaceCount : Map2PlaceCount;
        for (int i = 0; i < count; ++i)
            if (std::strcmp(Places(map)[i].Name, CurrentPlace) == 0) {
                *x = static_cast<float>(Places(map)[i].X);
                *y = static_cast<float>(Places(map)[i].Y);
                return;
            }
    }
    ShowNoVillage();
}

void DrawFoxFigure() {
    if (!CurrentFigure || !Device3D) return;
    if (Device3DBeginScene(Device3D) != D3D_OK) return;
    AnimateFigure(CurrentFigure, static_cast<int32_t>(FrameTime));
    Device3DEndScene(Device3D);
}

void LoadPlacePictures() {
    FreePlacePictures();
    if (!CurrentPlace) return;
    PlaceDayPicture = LoadImageSurface("img\\village.im4", CurrentPlace, 2048);
    std::string night = std::string(CurrentPlace) + B5("_夜");
    PlaceNightPicture = LoadImageSurface("img\\village.im4", night.c_str(), 2048);
}

void DrawPlacePicture() {
    PlatformSurface* picture = nullptr;
    if (PlaceNightPicture && GameState.Hour >= 19)
        picture = PlaceNightPicture;
    else if (PlaceDayPicture)
        picture = PlaceDayPicture;
    else
        picture = PlaceNightPicture;
    if (picture) BlitSurfaceFast(ComposeSurface, 0, 0, picture, nullptr, BltWait);
}

PlatformSurface* PlaceDayPicture = nullptr;
PlatformSurface* PlaceNightPicture = nullptr;

void FreePlacePictures() {
    DestroySurface(PlaceDayPicture);
    DestroySurface(PlaceNightPicture);
    PlaceDayPicture = PlaceNightPicture = nullptr;
}
