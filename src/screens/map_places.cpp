// map_places.cpp: where the fox stands, the walk's choice of figure, the
// current place's pictures and the drawing of the fox's figure.
#include <cstring>
#include <string>

#include "display/display.h"
#include "display/image_archive.h"
#include "display/surfaces.h"
#include "frame/frame.h"
#include "game/game_state.h"
#include "platform/big5.h"
#include "platform/message_box.h"
#include "screens/screens.h"
#include "ui/hotregion.h"

// Holds the fox's figures, the walk and the chosen place's gather record for the map screens, and
// turns CurrentPlace into positions and pictures. LoadPlacePictures must run before
// DrawPlacePicture, which composes the picture that gathering lays its panels on.
FigureRecord MapFigures[5];
FigureRecord* CurrentFigure = nullptr;
MapWalkState MapWalk;
const GatherPlace* DestinationGather = nullptr;

namespace {

// The current place's day and night pictures, each may be null.
PlatformSurface* PlaceDayPicture = nullptr;
PlatformSurface* PlaceNightPicture = nullptr;

void ShowNoVillage() {
    PlatformMessageBox(MessageText("沒有這個村莊"), GameCaption, MB_OK);
}

} // namespace

// Screen y grows downwards: from (300, 200) to (100, 350) gives FigureDownLeft. Equal y counts as
// down, equal x as right.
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
    if (const MapPlace* place = FindPlace(CurrentPlace)) {
        *x = static_cast<float>(place->X);
        *y = static_cast<float>(place->Y);
        return;
    }
    // The coordinates stay untouched here, so callers set them beforehand.
    ShowNoVillage();
}

// Advances the animation by FrameTime as it draws, so a second call in one frame would run it too
// fast.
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
    // The night picture's entry is the place's name with a suffix.
    std::string night = std::string(CurrentPlace) + B5("_夜");
    PlaceNightPicture = LoadImageSurface("img\\village.im4", night.c_str(), 2048);
}

void DrawPlacePicture() {
    PlatformSurface* picture = nullptr;
    // Night starts at hour 19; at 18 the day picture is used. If one of the two is missing the
    // other serves, and with neither ComposeSurface keeps what it held.
    if (PlaceNightPicture && GameState.Hour >= 19)
        picture = PlaceNightPicture;
    else if (PlaceDayPicture)
        picture = PlaceDayPicture;
    else
        picture = PlaceNightPicture;
    if (picture) BlitSurfaceFast(ComposeSurface, 0, 0, picture, nullptr, DDBLTFAST_WAIT);
}

void FreePlacePictures() {
    DestroySurface(PlaceDayPicture);
    DestroySurface(PlaceNightPicture);
    PlaceDayPicture = PlaceNightPicture = nullptr;
}
