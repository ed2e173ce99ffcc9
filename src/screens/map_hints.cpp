// map_hints.cpp: the map's closed places, dimmed and told of.
#include <string>

#include "draw/blend.h"
#include "game/game_state.h"
#include "game/places.h"
#include "game/screen_images.h"
#include "input/input.h"
#include "lang/language.h"
#include "screens/screens.h"
#include "ui/notice.h"

namespace {

// How bright a closed place stays (of 256).
constexpr int ClosedBrightness = 170;

// For a map other than 1 or 2 the count is 0 while the pointer is still map 2's table, so loops
// must be bounded by the count.
const MapPlace* PlacesOf(int map, int* count) {
    *count = map == 1 ? Map1PlaceCount : map == 2 ? Map2PlaceCount : 0;
    return map == 1 ? Map1Places() : Map2Places();
}

// The highlight picture of a closed place: where its label lies.
bool Closed(int map, int index) {
    // The picture is checked first because Area reads its size.
    return ScreenImages[index] && !PlaceShown(map, index, GameState.DayCount, GameState.Hour);
}

// Right and bottom lie just outside: a picture 40 wide at x 100 covers 100 to 139.
PlatformRect Area(const MapPlace& place, const PlatformSurface* picture) {
    return PlatformRect{place.X, place.Y, place.X + picture->width, place.Y + picture->height};
}

// When a place of the rule opens, as "%s" and the rest of the line.
const char* OpensWhen(PlaceShows rule) {
    switch (rule) {
    case PlaceShows::FromDay3:
        return OwnText("%s：第3天起開放");
    case PlaceShows::Daytime:
        return OwnText("%s：白天（巳時至戌時）開放");
    case PlaceShows::FromDay21:
        return OwnText("%s：第21天起開放");
    case PlaceShows::FromDay4Daytime:
        return OwnText("%s：第4天起的白天（巳時至戌時）開放");
    case PlaceShows::Days12To64:
        return OwnText("%s：第12天至第64天開放");
    case PlaceShows::Always:
        break;
    }
    return nullptr;
}

} // namespace

void DimClosedPlaces(int map) {
    int count = 0;
    const MapPlace* places = PlacesOf(map, &count);
    for (int i = 0; i < count; ++i)
        if (Closed(map, i))
            ShadeArea(ScreenBackground, Area(places[i], ScreenImages[i]), ScreenImages[i],
                      ClosedBrightness);
}

// OpenMap has blanked the regions of closed places, so the mouse is compared with their picture
// areas here. Where areas overlap, the first closed place in the table answers. True means a
// notice was shown.
bool TellWhenPlaceOpens(int map) {
    int count = 0;
    const MapPlace* places = PlacesOf(map, &count);
    for (int i = 0; i < count; ++i) {
        if (!Closed(map, i)) continue;
        PlatformRect r = Area(places[i], ScreenImages[i]);
        if (MousePos.x < r.left || MousePos.x >= r.right || MousePos.y < r.top ||
            MousePos.y >= r.bottom)
            continue;
        const char* line = OpensWhen(places[i].Shown);
        // A place without an opening rule to tell of ends the search silently.
        if (!line) return false;
        std::string text = line;
        size_t at = text.find("%s");
        // The name is put in by replacement, not by a format call, so a line without the mark is
        // simply shown as it is.
        if (at != std::string::npos) text.replace(at, 2, ShownFromBig5(places[i].Name));
        ShowNotice(text);
        return true;
    }
    return false;
}
