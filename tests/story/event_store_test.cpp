// The event store: reading story files, the order of the lists, the
// automatic choice, single events loaded on demand, and the runner stack.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "game/game_state.h"
#include "game/item_file.h"
#include "game/items.h"
#include "game/random.h"
#include "platform/big5.h"
#include "platform/files.h"
#include "platform/message_box.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "tests/support/support.h"

namespace {

// Builds small story files in memory, writes them to a temporary game folder and lets the store
// read them back, then looks at the lists, the chosen event and the runner stack. A test describes
// its events as Ev values; Build makes StoryEvents of them, StoryBytes turns those into a file's
// bytes, and the fixture's helpers write and load that file. The store's lists, the item table,
// GameState and the message log are globals that outlive a test, so the fixture resets the first
// three before a test begins. Texts are UTF-8 here and are converted to Big5 on the way in and
// back again for comparing.
struct Ev {
    const char* name;
    const char* place = nullptr;
    const char* alt = nullptr;
    const char* items = nullptr;
    // The first number is an index into StoryEvent::Conditions, so a word left out keeps the value
    // a new StoryEvent has.
    std::vector<std::pair<int, int>> words; // condition word, value
    uint32_t id = 0;
    int commands = 1;
    // The defaults let a test name just what it is about. With the parameters in this order, {"甲",
    // nullptr, nullptr, nullptr, {}, 3, 2} is an event with id 3 and two commands.
    Ev(const char* n, const char* p = nullptr, const char* a = nullptr, const char* i = nullptr,
       std::vector<std::pair<int, int>> w = {}, uint32_t d = 0, int c = 1)
        : name(n), place(p), alt(a), items(i), words(std::move(w)), id(d), commands(c) {}
};

// Fields left null in the description are not touched, so the event keeps StoryEvent's own
// defaults for them.
StoryEvent Build(const Ev& wanted) {
    StoryEvent e;
    e.Name = Big5FromUtf8(wanted.name);
    if (wanted.place) e.Place = Big5FromUtf8(wanted.place);
    if (wanted.alt) e.AltPlace = Big5FromUtf8(wanted.alt);
    if (wanted.items) e.RequiredItems = Big5FromUtf8(wanted.items);
    for (auto [w, v] : wanted.words)
        e.Conditions[w] = static_cast<uint16_t>(v);
    e.Id = wanted.id;
    // Command i carries the event's name and the digit i, which tells commands apart later: two
    // commands of 甲 hold 甲0 and 甲1. The digit is a single character, so this reads as a number up
    // to ten commands.
    for (int i = 0; i < wanted.commands; ++i) {
        std::string text = e.Name + char('0' + i);
        std::vector<uint8_t> payload(text.begin(), text.end());
        // The closing zero lets a test read the payload back as a C string.
        payload.push_back(0);
        AppendCommand(&e, 0x07100001, payload);
    }
    PrepareEventChecks(&e);
    return e;
}

// The events keep the order of defs in the file, which the tests of list order, of ties and of the
// first or last event of a file depend on.
std::vector<uint8_t> StoryBytes(const std::vector<Ev>& defs) {
    std::list<StoryEvent> events;
    for (const Ev& s : defs)
        events.push_back(Build(s));
    return StoryFileBytes(0x1234, events);
}

std::string U(const char* s) {
    return Big5FromUtf8(s);
}

// An empty log gives an empty text, so a missing message fails the comparison instead of calling
// back() on an empty log.
std::string LastMessage() {
    return PlatformMessageLog().empty() ? "" : Utf8FromBig5(PlatformMessageLog().back().text);
}

// Its address is what counts: the runner test checks that the frame keeps this very function.
int ReturnProc() {
    return 0;
}

class Store : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        // The stream in Write does not create folders, so "story" has to exist before the first
        // story file is written.
        std::filesystem::create_directories(dir + "/story");
        ASSERT_TRUE(SetGameDirectory(dir));
        // Failed loads and starts show message boxes; the scripted answer closes them without a
        // user.
        PlatformScriptAnswer(IDOK);
        ClearStoryStore();
        FreeItemTable();
        ResetGame();
    }
    void TearDown() override { ClearStoryStore(); }
    // Takes a host path with forward slashes, while the loaders are given the same file with a
    // backslash. Writing a name again replaces the file's old contents.
    void Write(const std::string& name, const std::vector<uint8_t>& bytes) {
        std::ofstream f(dir + "/" + name, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()),
                static_cast<std::streamsize>(bytes.size()));
    }
    // Replaces the file but adds to the list: a second call in one test leaves the events of the
    // first in place.
    void Resident(const std::vector<Ev>& defs) {
        Write("story/story.sty", StoryBytes(defs));
        LoadStoryFile("story\\story.sty");
    }
    // The converted name is a temporary that lives to the end of the full expression, long enough
    // for the call. A null result becomes "none".
    std::string Chosen(const char* place) {
        StoryEvent* e = ChooseEventForPlace(place ? U(place).c_str() : nullptr);
        return e ? Utf8FromBig5(e->Name) : "none";
    }
    std::string dir;
};

TEST_F(Store, ResidentEventsRunNewestFirstAndTheLaterNameWins) {
    // Read in file order and put in front one by one, these ids end up as 3, 0, 1 in the list.
    Resident({{"甲", nullptr, nullptr, nullptr, {}, 1},
              {"乙"},
              {"甲", nullptr, nullptr, nullptr, {}, 3, 2}});
    ASSERT_EQ(ResidentEvents.size(), 3u);
    EXPECT_EQ(ResidentEvents.front().Id, 3u);
    EXPECT_EQ(ResidentEvents.back().Id, 1u);
    // Two events share this name; the lookup gives id 3, which is later in the file and nearer the
    // front of the list.
    StoryEvent* e = FindResidentEvent(U("甲").c_str());
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Id, 3u);
    EXPECT_EQ(e->Tag, 0u);
    ASSERT_EQ(e->Commands.size(), 2u);
    EXPECT_EQ(FirstCommand(e), &e->Commands[0]);
    EXPECT_EQ(CommandAfter(e, &e->Commands[0]), &e->Commands[1]);
    // Null after the last command is how a walk over the commands ends.
    EXPECT_EQ(CommandAfter(e, &e->Commands[1]), nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e->Commands[1].Payload)), U("甲1"));
    // A second file is added in front without clearing the list.
    Write("story/more.sty", StoryBytes({{"丙"}}));
    LoadStoryFile("story\\more.sty");
    EXPECT_EQ(ResidentEvents.size(), 4u);
    EXPECT_EQ(ResidentEvents.front().Name, U("丙"));
}

TEST_F(Store, MissingOrDamagedStoryFileLoadsNothing) {
    // One event is loaded beforehand, so the final count of 1 shows that neither failure cleared
    // the list nor added to it.
    Resident({{"留"}});
    LoadStoryFile("story\\none.sty");
    EXPECT_EQ(LastMessage(), "story\\none.sty檔案不存在");
    EXPECT_EQ(Utf8FromBig5(PlatformMessageLog().back().caption), "取檔");
    std::vector<uint8_t> bytes = StoryBytes({{"一"}, {"二"}});
    // One byte short at the end is enough to refuse the whole file: 一, which comes first, is not
    // added either.
    bytes.resize(bytes.size() - 1);
    Write("story/cut.sty", bytes);
    LoadStoryFile("story\\cut.sty");
    EXPECT_EQ(LastMessage(), "story\\cut.sty檔案格式錯誤");
    EXPECT_EQ(ResidentEvents.size(), 1u);
}

TEST_F(Store, NamesLongerThan255BytesAreRefused) {
    std::list<StoryEvent> events;
    events.push_back(Build({"x"}));
    // The name is replaced after Build, so it alone grows and the command keeps its short payload.
    // 256 bytes is the first length refused, 255 the last accepted.
    events.back().Name = std::string(256, 'a');
    Write("story/long.sty", StoryFileBytes(0, events));
    LoadStoryFile("story\\long.sty");
    EXPECT_EQ(LastMessage(), "story\\long.sty檔案格式錯誤");
    EXPECT_TRUE(ResidentEvents.empty());
    events.back().Name = std::string(255, 'a');
    Write("story/long.sty", StoryFileBytes(0, events));
    LoadStoryFile("story\\long.sty");
    EXPECT_EQ(ResidentEvents.size(), 1u);
}

TEST_F(Store, ChoiceTestsPlaceCalendarAndHours) {
    // "any" has no place and no priority word, so it qualifies everywhere but gives way to the
    // others, whose priorities are 1 to 5. Getting "any" therefore means that the event under test
    // did not qualify.
    Resident({
        {"any"},
        {"home", "家", nullptr, nullptr, {{COND_PRIORITY, 1}}},
        {"alt", "河", "森林", nullptr, {{COND_PRIORITY, 2}}},
        {"march", "市場", nullptr, nullptr, {{COND_MONTH, 3}, {COND_DAY, 2}, {COND_PRIORITY, 3}}},
        {"morning",
         "山",
         nullptr,
         nullptr,
         {{COND_HOUR_FROM, 8}, {COND_HOUR_TO, 12}, {COND_PRIORITY, 4}}},
        {"halfhour", "湖", nullptr, nullptr, {{COND_HOUR_FROM, 8}, {COND_PRIORITY, 5}}},
    });
    EXPECT_EQ(Chosen("家"), "home");
    EXPECT_EQ(Chosen("森林"), "alt");
    // Place and AltPlace count alike: 河 is the first, 森林 the second, and either one is enough.
    EXPECT_EQ(Chosen("河"), "alt");
    EXPECT_EQ(Chosen("別處"), "any");
    GameState.Month = 3;
    // The month fits but the day does not; further down the day fits and the month does not. Both
    // have to match.
    GameState.Day = 1;
    EXPECT_EQ(Chosen("市場"), "any");
    GameState.Day = 2;
    EXPECT_EQ(Chosen("市場"), "march");
    GameState.Month = 4;
    EXPECT_EQ(Chosen("市場"), "any");
    // The start hour belongs to the span and the end hour does not: with 8 to 12, hours 8 and 11
    // qualify, 7 and 12 do not.
    for (auto [hour, want] : std::vector<std::pair<int, const char*>>{
             {7, "any"}, {8, "morning"}, {11, "morning"}, {12, "any"}}) {
        GameState.Hour = hour;
        EXPECT_EQ(Chosen("山"), want) << hour;
    }
    // Words 122 = 8 and 123 = 0: the hour does not matter at all.
    GameState.Hour = 3;
    EXPECT_EQ(Chosen("湖"), "halfhour");
}

TEST_F(Store, ChoiceTestsItemsAndFlags) {
    ItemFile items;
    for (const char* n : {"藥草", "蘑菇", "石頭"}) {
        ItemFileRecord r;
        r.Name = U(n);
        items.Records.push_back(r);
    }
    Write("prop.pro", ItemFileBytes(items));
    LoadItemTable("prop.pro");
    // FindItem's result is used without a check, which works because the table was loaded just
    // before with this name in it.
    FindItem(U("藥草"))->Held = 1;
    Resident({
        {"any"},
        // Text after the last comma is no item: only 藥草 is required.
        {"herb", "家", nullptr, "藥草,蘑菇", {{COND_PRIORITY, 1}}},
        {"unknown", "山", nullptr, "沒有的,", {{COND_PRIORITY, 1}}},
        {"stone", "河", nullptr, "藥草,石頭,", {{COND_PRIORITY, 1}}},
        {"flags", "湖", nullptr, nullptr, {{5, 2}, {119, 7}, {COND_PRIORITY, 1}}},
    });
    EXPECT_EQ(Chosen("家"), "herb");
    FindItem(U("藥草"))->Held = 0;
    EXPECT_EQ(Chosen("家"), "any");
    EXPECT_EQ(Chosen("山"), "unknown"); // an item the table lacks does not disqualify
    // Two of one item do not make up for another that is missing: 石頭 is still not held.
    FindItem(U("藥草"))->Held = 2;
    EXPECT_EQ(Chosen("河"), "any");
    FindItem(U("石頭"))->Held = 1;
    EXPECT_EQ(Chosen("河"), "stone");
    EXPECT_EQ(Chosen("湖"), "any");
    // Condition words 5 and 119 go with the story flags of the same numbers. One of the two being
    // right is not enough.
    StoryFlags[5] = 2;
    EXPECT_EQ(Chosen("湖"), "any");
    StoryFlags[119] = 7;
    EXPECT_EQ(Chosen("湖"), "flags");
    FreeItemTable();
}

TEST_F(Store, ChoiceTakesTheLargestPriorityAndOnATieTheLaterEvent) {
    // The first two tie at 5, and "later" follows "early" in the file, so it stands nearer the
    // front of the list.
    Resident({
        {"early", "家", nullptr, nullptr, {{COND_PRIORITY, 5}}},
        {"later", "家", nullptr, nullptr, {{COND_PRIORITY, 5}}},
        {"lower", "家", nullptr, nullptr, {{COND_PRIORITY, 4}}},
        {"none", "家"},
    });
    EXPECT_EQ(Chosen("家"), "later");
    // "top" asks for month 9, so this relies on ResetGame leaving some other month.
    Resident({{"top", "家", nullptr, nullptr, {{COND_PRIORITY, 6}, {COND_MONTH, 9}}}});
    EXPECT_EQ(Chosen("家"), "later"); // the larger priority does not qualify
    ClearStoryStore();
    // The list is empty now, so this is Chosen's word for a null result and not the event of that
    // name above.
    EXPECT_EQ(Chosen("家"), "none");
}

TEST_F(Store, LoadStoryEventByName) {
    Write("story/task.sty", StoryBytes({{"甲", nullptr, nullptr, nullptr, {}, 1},
                                        {"乙", nullptr, nullptr, nullptr, {}, 2},
                                        {"甲", nullptr, nullptr, nullptr, {}, 3},
                                        {"丁", nullptr, nullptr, nullptr, {}, 4}}));
    // Unlike the resident lookup, which finds the later of two equal names, loading by name takes
    // the earlier one.
    StoryEvent* e = LoadStoryEvent("story\\task.sty", U("甲").c_str(), 2);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Id, 1u); // the first of the name in the file
    EXPECT_EQ(e->Tag, 2u);
    EXPECT_EQ(e->Commands.size(), 1u);
    StoryEvent* last = LoadStoryEvent("story\\task.sty", U("沒有").c_str(), 7);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->Id, 4u); // no such name: the file's last event
    EXPECT_EQ(last->Tag, 7u);
    EXPECT_EQ(LoadedEvents.front().Id, 4u);
    // Already loaded under that tag: the file is not read again, even gone.
    std::filesystem::remove(dir + "/story/task.sty");
    EXPECT_EQ(LoadStoryEvent("story\\task.sty", U("甲").c_str(), 2), e);
    // Tag 3 has nothing loaded under it, so the file is needed after all and its absence is
    // reported.
    EXPECT_EQ(LoadStoryEvent("story\\task.sty", U("甲").c_str(), 3), nullptr);
    EXPECT_EQ(LastMessage(), "story\\task.sty檔案不存在");
    // A null name matches on the tag alone. With a name both must fit: tag 7 holds 丁, so asking it
    // for 甲 finds nothing.
    EXPECT_EQ(FindLoadedEvent(nullptr, 7), last);
    EXPECT_EQ(FindLoadedEvent(U("甲").c_str(), 7), nullptr);
}

TEST_F(Store, LoadStoryEventAtRandomStopsAtAnEarlierEmptyName) {
    Write("story/role.sty", StoryBytes({{"a", nullptr, nullptr, nullptr, {}, 1},
                                        {"b", nullptr, nullptr, nullptr, {}, 2},
                                        {"c", nullptr, nullptr, nullptr, {}, 3}}));
    for (uint32_t seed : {1u, 2u, 3u, 77u, 1000u}) {
        // The first seeding is for predicting the draw, the second puts the generator back so that
        // the load draws the same number. A draw of 7 gives 7 % 3 + 1 = 2, the event with id 2.
        SeedRandom(seed);
        uint32_t want = static_cast<uint32_t>(NextRandom()) % 3 + 1;
        SeedRandom(seed);
        StoryEvent* e = LoadStoryEvent("story\\role.sty", nullptr, 1);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Id, want) << seed;
    }
    Write("story/role.sty", StoryBytes({{"a", nullptr, nullptr, nullptr, {}, 1},
                                        {"", nullptr, nullptr, nullptr, {}, 2},
                                        {"c", nullptr, nullptr, nullptr, {}, 3}}));
    int seen2 = 0;
    for (uint32_t seed = 0; seed < 20; ++seed) {
        SeedRandom(seed);
        uint32_t l = static_cast<uint32_t>(NextRandom()) % 3 + 1;
        SeedRandom(seed);
        StoryEvent* e = LoadStoryEvent("story\\role.sty", nullptr, 1);
        ASSERT_NE(e, nullptr);
        // The second event has an empty name, so a draw of 3 stops there on its way: draws 2 and 3
        // both give id 2.
        EXPECT_EQ(e->Id, l == 1 ? 1u : 2u) << seed;
        seen2 += e->Id == 2;
    }
    // Makes sure that some seed went past the first event; otherwise the loop would have shown
    // nothing about the empty name.
    EXPECT_GT(seen2, 0);
    Write("story/empty.sty", StoryBytes({}));
    EXPECT_EQ(LoadStoryEvent("story\\empty.sty", nullptr, 9), nullptr);
    // With no events in the file there is no last one to fall back on, so a name that is not found
    // gives null here.
    EXPECT_EQ(LoadStoryEvent("story\\empty.sty", "a", 9), nullptr);
}

TEST_F(Store, StartEventPushesFramesAndFallsBackToAResidentEvent) {
    Resident({{"fallback", nullptr, nullptr, nullptr, {}, 9, 2},
              {"empty", nullptr, nullptr, nullptr, {}, 8, 0}});
    // Without an event the name is looked up among the resident ones. It is plain ASCII, which
    // Big5 writes the same way, so it needs no conversion.
    RunnerFrame* f = StartEvent(nullptr, "fallback", ReturnProc, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Event->Id, 9u);
    EXPECT_EQ(f->Cursor, &f->Event->Commands[0]);
    EXPECT_EQ(f->Name, f->Event->Name.c_str());
    EXPECT_EQ(f->Return, &ReturnProc);
    EXPECT_EQ(MenuButtonAllowed, 1);
    EXPECT_EQ(RunningEvent(), f);
    RunnerFrame* g = StartEvent(FindResidentEvent("empty"), nullptr, nullptr, 0);
    ASSERT_NE(g, nullptr);
    // An event without commands still gets its frame, with a null cursor.
    EXPECT_EQ(g->Cursor, nullptr); // no commands
    EXPECT_EQ(RunningEvent(), g);
    EXPECT_EQ(RunnerStack.size(), 2u);
    EXPECT_EQ(MenuButtonAllowed, 0);
    // The log may already hold messages, so the count is taken first and compared with one more.
    size_t messages = PlatformMessageLog().size();
    EXPECT_EQ(StartEvent(nullptr, "missing", ReturnProc, 1), nullptr);
    ASSERT_EQ(PlatformMessageLog().size(), messages + 1);
    EXPECT_EQ(LastMessage(), "沒有這個事件");
    EXPECT_EQ(PlatformMessageLog().back().caption, "Yunmira");
    EXPECT_EQ(RunnerStack.size(), 2u);
    // The failed start asked for 1, yet the value of the frame still on top stays, as does the
    // stack.
    EXPECT_EQ(MenuButtonAllowed, 0);
    PopAllRunnerFrames();
    EXPECT_EQ(RunningEvent(), nullptr);
}

TEST_F(Store, ForgettingLoadedEventsLeavesTheRunningEvent) {
    Write("story/a.sty", StoryBytes({{"one"}, {"two"}}));
    StoryEvent* two = LoadStoryEvent("story\\a.sty", "one", 2);
    StoryEvent* three = LoadStoryEvent("story\\a.sty", "two", 3);
    ASSERT_NE(two, nullptr);
    ASSERT_NE(three, nullptr);
    // The frame points to the event in LoadedEvents and does not own a copy, which is why the
    // event has to outlast it.
    ASSERT_NE(StartEvent(three, nullptr, ReturnProc, 0), nullptr);
    ForgetLoadedEvents(2);
    EXPECT_EQ(FindLoadedEvent(nullptr, 2), nullptr);
    EXPECT_EQ(FindLoadedEvent("two", 3), three);
    // The running event's own tag: it stays while its frame borrows it.
    ForgetLoadedEvents(3);
    FreeLoadedEvents();
    ASSERT_EQ(LoadedEvents.size(), 1u);
    EXPECT_EQ(&LoadedEvents.front(), three);
    EXPECT_EQ(RunningEvent()->Event, three);
    // Order matters: with the frame gone nothing borrows the event, and the same FreeLoadedEvents
    // call that spared it before now empties the list.
    PopAllRunnerFrames();
    FreeLoadedEvents();
    EXPECT_TRUE(LoadedEvents.empty());
}

} // namespace
