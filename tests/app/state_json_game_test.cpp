// The state JSON's game keys: GameState, the flags, the held items and the
// running event.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "app/state_json.h"
#include "game/game_state.h"
#include "game/item_file.h"
#include "game/items.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "tests/support/support.h"

namespace {

// Builds a small game in memory, with an item table loaded from a written file, a few changed
// values and one story event, and looks for the matching pieces in the text of StateJson. Names
// are stored as Big5 and must come out as UTF-8.
TEST(StateJsonGame, WritesStateFlagsHeldItemsAndTheRunningEvent) {
    std::string dir = MakeTempDir();
    ASSERT_TRUE(SetGameDirectory(dir));
    ItemFile f;
    for (const char* n : {"藥草", "石頭"}) {
        ItemFileRecord r;
        r.Name = Big5FromUtf8(n);
        f.Records.push_back(r);
    }
    std::vector<uint8_t> bytes = ItemFileBytes(f);
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LoadItemTable reads it.
    std::ofstream(dir + "/prop.pro", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    LoadItemTable("prop.pro");
    ResetGame();
    FindItem(Big5FromUtf8("藥草"))->Held = 3;
    std::strcpy(GameState.FoxName, Big5FromUtf8("小狐").c_str());
    GameState.Sin = -2;
    StoryFlags[0] = 1;
    StoryFlags[119] = 65535;
    ClearStoryStore();
    // The event lives in the store, so the reference is good only until ClearStoryStore.
    StoryEvent& e = ResidentEvents.emplace_front();
    e.Name = Big5FromUtf8("早晨");
    std::string json = StateJson();
    EXPECT_NE(json.find("\"running_event\":null"), std::string::npos);
    ASSERT_NE(StartEvent(&e, nullptr, nullptr, 0), nullptr);
    json = StateJson();
    for (const char* want :
         {"\"fox_name\":\"小狐\"", "\"task\":\"\"", "\"mana_level\":1", "\"money\":500",
          "\"sin\":-2", "\"month\":3", "\"day\":1", "\"hour\":5", "\"day_count\":1",
          "\"items\":{\"藥草\":3}", "\"running_event\":\"早晨\"", "\"flags\":[1,0,"})
        EXPECT_NE(json.find(want), std::string::npos) << want << "\n" << json;
    // The bracket shows that flag 119 is the last one written.
    EXPECT_NE(json.find(",65535]"), std::string::npos);
    ClearStoryStore();
    FreeItemTable();
    // The flags are global and would otherwise leak into later tests.
    StoryFlags[0] = StoryFlags[119] = 0;
}

} // namespace
