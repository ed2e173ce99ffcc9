// places.h: the one table of the world's places: each place's name, the map
// it is on, its position there, when it is shown and what it holds. The day
// cycle, the world map, gathering and the place screens all read it; the
// table is fixed for the whole run.
#pragma once

#include <cstdint>

// When a place is shown on its map: always, from a day count, within day
// counts, in the daytime hours 9 to 19, or from a day count in the daytime.
enum class PlaceShows { Always, FromDay3, Daytime, FromDay21, FromDay4Daytime, Days12To64 };

// What a place holds, that is what it does on arrival when no story event
// is due there.
enum class PlaceHolds {
    Gathering, // the gathering panel over the place's picture
    Workroom,  // the alchemy workroom
    Shop,      // a shop (which one is told by the name)
    TaskBoard, // the task board
    Villager,  // a villager's talk (Villager, VillagerWithoutBook)
    Passage,   // the cave passage to the other map
};

struct MapPlace {
    const char* Name;            // Big5, at a fixed address for the whole run
    int32_t Map;                 // 1 or 2
    int32_t Index;               // on its map; also the place's hot region there
    int32_t X, Y;                // the highlight picture's corner and the figure's stand
    PlaceShows Shown;            // when the map shows it
    PlaceHolds Holds;            // what arriving there does
    int32_t Villager;            // for Villager: whose talk runs
    int32_t VillagerWithoutBook; // the same while GameState.Book is 0
};

constexpr int Map1PlaceCount = 12;
constexpr int Map2PlaceCount = 7;
constexpr int PlaceCount = Map1PlaceCount + Map2PlaceCount;

// Every place: map 1's in index order, then map 2's. The Big5 names are made
// on the first call.
const MapPlace* AllPlaces();

// The two maps' places, in index order.
const MapPlace* Map1Places();
const MapPlace* Map2Places();

// The first place named name (map 1 before map 2), or null for a name on
// neither map or null.
const MapPlace* FindPlace(const char* name);

// Whether place is shown at this day count and hour.
bool PlaceShownNow(const MapPlace& place, int32_t dayCount, int32_t hour);

// Whether place index of map (1 or 2) is shown at this day count and hour;
// false for an index outside the map.
bool PlaceShown(int map, int index, int32_t dayCount, int32_t hour);

// The map (1 or 2) whose list holds name, or 0.
int MapOfPlace(const char* name);
