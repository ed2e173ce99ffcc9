// places.cpp: the table of places and its show rules.
#include "game/places.h"

#include <cstring>

#include "platform/big5.h"

namespace {

using enum PlaceShows;
using enum PlaceHolds;

// Keeps the world's places as constant rows with UTF-8 names and turns them once, on the first
// call, into the MapPlace array that the rest of the code reads. Look-ups by name, map and index
// all go through AllPlaces, so they share the same entries and name pointers. The show rules are
// worked out from the day count and hour passed in and store nothing.
struct PlaceRow {
    const char* Utf8;
    int32_t X, Y;
    PlaceShows Shown;
    PlaceHolds Holds;
    int32_t Villager, VillagerWithoutBook;
};

const PlaceRow Rows[PlaceCount] = {
    // Map 1.
    {"靈狐洞", 196, 173, Always, Workroom, 0, 0},
    {"幻異寶居", 93, 206, FromDay3, Shop, 0, 0},
    {"長老家外", 310, 71, Daytime, Gathering, 0, 0},
    {"長老家內", 255, 18, Always, Villager, 2, 2},
    {"明夷仙洞一", 531, 221, FromDay21, Passage, 0, 0},
    {"玲瓏塔", 43, 59, FromDay4Daytime, Villager, 3, 7},
    {"蹇山", 516, 86, Always, Gathering, 0, 0},
    {"無妄森林", 22, 317, Always, Gathering, 0, 0},
    {"無妄一角", 55, 405, Always, Gathering, 0, 0},
    {"歸妹大澤", 335, 227, Always, Gathering, 0, 0},
    {"渙水", 418, 10, Always, Gathering, 0, 0},
    {"碧喜溫泉", 356, 368, Days12To64, TaskBoard, 0, 0},
    // Map 2.
    {"明夷仙洞二", 7, 198, Always, Passage, 0, 0},
    {"狐仙廟外", 232, 173, Daytime, Villager, 6, 6},
    {"狐仙廟內", 233, 110, Daytime, Villager, 5, 5},
    {"八卦亭", 177, 388, Always, Gathering, 0, 0},
    {"萬利商行", 438, 384, Always, Shop, 0, 0},
    {"市集", 458, 113, Daytime, Villager, 1, 1},
    {"廂房", 223, 46, Daytime, Villager, 4, 4},
};

} // namespace

const MapPlace* AllPlaces() {
    // Made once: CurrentPlace and the map's hot regions point at the names.
    static MapPlace places[PlaceCount];
    static bool made = false;
    if (!made) {
        for (int i = 0; i < PlaceCount; ++i) {
            const PlaceRow& r = Rows[i];
            bool one = i < Map1PlaceCount;
            // Row 13, for example, is past the 12 of map 1, so it becomes map 2, index 1.
            places[i] = {B5(r.Utf8), one ? 1 : 2, one ? i : i - Map1PlaceCount, r.X, r.Y, r.Shown,
                         r.Holds,    r.Villager,  r.VillagerWithoutBook};
        }
        made = true;
    }
    return places;
}

const MapPlace* Map1Places() {
    return AllPlaces();
}

const MapPlace* Map2Places() {
    return AllPlaces() + Map1PlaceCount;
}

// Compares bytes, so name must be in Big5 like the table; the UTF-8 spelling would not match.
const MapPlace* FindPlace(const char* name) {
    if (!name) return nullptr;
    const MapPlace* places = AllPlaces();
    for (int i = 0; i < PlaceCount; ++i)
        if (std::strcmp(places[i].Name, name) == 0) return &places[i];
    return nullptr;
}

bool PlaceShownNow(const MapPlace& place, int32_t dayCount, int32_t hour) {
    // Both ends count: a daytime place is still shown at hour 19 and gone at 20.
    bool daytime = hour >= 9 && hour <= 19;
    switch (place.Shown) {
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
    // Reached only when Shown holds a value outside the enumerators.
    return false;
}

bool PlaceShown(int map, int index, int32_t dayCount, int32_t hour) {
    // An unknown map gets a count of 0, so every index fails the next test. That lets the choice
    // below take anything but 1 as map 2.
    int count = map == 1 ? Map1PlaceCount : map == 2 ? Map2PlaceCount : 0;
    if (index < 0 || index >= count) return false;
    const MapPlace* places = map == 1 ? Map1Places() : Map2Places();
    return PlaceShownNow(places[index], dayCount, hour);
}

// Map numbers start at 1, which leaves 0 free to mean not found.
int MapOfPlace(const char* name) {
    const MapPlace* place = FindPlace(name);
    return place ? place->Map : 0;
}
