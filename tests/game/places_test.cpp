// The table of places: what each place holds, where it is found, and that
// each map's list and the whole table agree.
#include <gtest/gtest.h>

#include "game/places.h"
#include "platform/big5.h"

namespace {

// One expected row of the table. Both villager numbers are 0 where the place holds no villager;
// they differ only for "玲瓏塔", 3 with the book and 7 without.
struct HoldsCase {
    const char* name; // UTF-8
    int map, index;
    PlaceHolds holds;
    int villager, villagerWithoutBook;
};

const HoldsCase HoldsCases[] = {
    {"靈狐洞", 1, 0, PlaceHolds::Workroom, 0, 0},
    {"幻異寶居", 1, 1, PlaceHolds::Shop, 0, 0},
    {"長老家外", 1, 2, PlaceHolds::Gathering, 0, 0},
    {"長老家內", 1, 3, PlaceHolds::Villager, 2, 2},
    {"明夷仙洞一", 1, 4, PlaceHolds::Passage, 0, 0},
    {"玲瓏塔", 1, 5, PlaceHolds::Villager, 3, 7},
    {"碧喜溫泉", 1, 11, PlaceHolds::TaskBoard, 0, 0},
    {"明夷仙洞二", 2, 0, PlaceHolds::Passage, 0, 0},
    {"狐仙廟外", 2, 1, PlaceHolds::Villager, 6, 6},
    {"狐仙廟內", 2, 2, PlaceHolds::Villager, 5, 5},
    {"八卦亭", 2, 3, PlaceHolds::Gathering, 0, 0},
    {"萬利商行", 2, 4, PlaceHolds::Shop, 0, 0},
    {"市集", 2, 5, PlaceHolds::Villager, 1, 1},
    {"廂房", 2, 6, PlaceHolds::Villager, 4, 4},
};

} // namespace

TEST(Places, EachPlaceHoldsWhatItsArrivalDoes) {
    for (const HoldsCase& c : HoldsCases) {
        const MapPlace* place = FindPlace(B5(c.name));
        ASSERT_NE(place, nullptr) << c.name;
        EXPECT_EQ(place->Map, c.map) << c.name;
        EXPECT_EQ(place->Index, c.index) << c.name;
        EXPECT_EQ(place->Holds, c.holds) << c.name;
        EXPECT_EQ(place->Villager, c.villager) << c.name;
        EXPECT_EQ(place->VillagerWithoutBook, c.villagerWithoutBook) << c.name;
        // Compares addresses, not contents: the map's list and FindPlace must lead to the same
        // entry, so index is also the position within that map's list.
        const MapPlace* list = c.map == 1 ? Map1Places() : Map2Places();
        EXPECT_EQ(&list[c.index], place) << c.name;
    }
}

TEST(Places, EveryEntryIsFoundUnderItsNameAndUnknownNamesAreNot) {
    const MapPlace* all = AllPlaces();
    for (int i = 0; i < PlaceCount; ++i) {
        // Expecting this very address also proves the names unique: were entries 2 and 9 to share
        // one, a lookup could return only one of them and the other pass would fail.
        EXPECT_EQ(FindPlace(all[i].Name), &all[i]);
        EXPECT_EQ(MapOfPlace(all[i].Name), all[i].Map);
    }
    EXPECT_EQ(FindPlace(B5("無處")), nullptr);
    EXPECT_EQ(FindPlace(nullptr), nullptr);
    // Map 0 stands for no map, as the maps are numbered from 1.
    EXPECT_EQ(MapOfPlace(nullptr), 0);
    // Indexes run from 0 to the count less one, so the count itself is the first past the end, and
    // -1 lies before the start.
    EXPECT_FALSE(PlaceShown(1, Map1PlaceCount, 1, 12));
    EXPECT_FALSE(PlaceShown(2, -1, 1, 12));
}
