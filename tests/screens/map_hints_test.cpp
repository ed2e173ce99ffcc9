// The map's hints for a new player, run on and off through the headless
// main loop in this process: the closed places dimmed and a click on one
// told when it opens, the fox drawn under the prompt, the click that ends
// the prompt going through to the map. Off, each picture is the one the
// original drew: the places as the map's picture has them, the fox over
// the prompt, and the pictures differ from the hints' only where a hint is
// (the closed places, on the map and behind its prompt, and the fox).
#include "tests/screens/map_fixture.h"

#include "game/places.h"
#include "platform/picture.h"

using namespace map_test;

namespace {

constexpr uint32_t MapGreen = 0x005000; // map 1's picture
constexpr PlatformRect Prompt{115, 325, 515, 425};

struct Pictures {
    std::vector<uint8_t> prompt, map;
    std::string notice;
};

uint32_t At(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

bool Inside(const PlatformRect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The highlight of a place of map 1 (40 x 30 in the fixture).
PlatformRect Highlight(const char* utf8) {
    const MapPlace* p = FindPlace(B5(utf8));
    return PlatformRect{p->X, p->Y, p->X + 40, p->Y + 30};
}

// The fox at 碧喜溫泉, under the prompt, on day 1 at hour 9: the prompt,
// the map once the prompt is gone by itself, and a click on 幻異寶居.
Pictures PlayTheMap(bool hints) {
    static bool on;
    static Pictures seen;
    on = hints;
    seen = Pictures{};
    std::string dir = MakeMapFolder(NO_EVENTS);
    AwaitScreen("PromptWait");
    Frames(1);
    Then([] { seen.prompt = PlatformLastPictureRgba(); });
    MoveTo(630, 5);
    AwaitScreen("MapFrame");
    Frames(2);
    Then([] { seen.map = PlatformLastPictureRgba(); });
    ClickAt(Highlight("幻異寶居").left + 5, Highlight("幻異寶居").top + 5);
    Frames(1);
    Then([] { seen.notice = JsonKey(StateJson(), "notice"); });
    Play(dir, [] {
        NewPlayerHints = on;
        StartOnMap("碧喜溫泉", 9, 1);
    });
    NewPlayerHints = true;
    return seen;
}

} // namespace

TEST(MapHints, OnlyWhereAHintIsDoesThePictureDifferFromTheOriginals) {
    Pictures off = PlayTheMap(false), on = PlayTheMap(true);
    ASSERT_EQ(off.map.size(), 640u * 480 * 4);
    ASSERT_EQ(on.map.size(), off.map.size());
    // The places closed on day 1 at hour 9.
    std::vector<PlatformRect> closed;
    for (const char* place : {"幻異寶居", "明夷仙洞一", "玲瓏塔", "碧喜溫泉"})
        closed.push_back(Highlight(place));
    const PlatformRect fox{346, 346, 367, 369}; // its quad, a pixel wider
    int outside = 0, foxOverPrompt = 0, foxUnder = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            bool inClosed = std::any_of(closed.begin(), closed.end(),
                                        [&](const PlatformRect& r) { return Inside(r, x, y); });
            if (At(on.map, x, y) != At(off.map, x, y) && !inClosed) ++outside;
            if (At(on.prompt, x, y) != At(off.prompt, x, y) && !Inside(fox, x, y) && !inClosed)
                ++outside;
            if (Inside(Prompt, x, y) && Inside(fox, x, y)) {
                foxOverPrompt += At(off.prompt, x, y) != 0xFFFFFF;
                foxUnder += At(on.prompt, x, y) != 0xFFFFFF;
            }
        }
    EXPECT_EQ(outside, 0) << "pixels changed where no hint is";
    // Off: the closed place as the map's picture has it; the fox over the
    // prompt's white panel.
    PlatformRect shop = Highlight("幻異寶居");
    EXPECT_EQ(At(off.map, shop.left + 20, shop.top + 15), MapGreen);
    EXPECT_GT(foxOverPrompt, 50);
    // On: the closed place dimmed, the fox under the panel.
    uint32_t dimmed = At(on.map, shop.left + 20, shop.top + 15);
    EXPECT_NE(dimmed, MapGreen);
    EXPECT_LT(dimmed >> 8 & 0xFF, MapGreen >> 8 & 0xFF);
    EXPECT_EQ(foxUnder, 0);
    // A click on the closed place says when it opens, with the hints only.
    EXPECT_EQ(on.notice, "\"幻異寶居：第3天起開放\"");
    EXPECT_EQ(off.notice, "null");
}

TEST(MapHints, TheClickThatEndsThePromptGoesThroughToTheMap) {
    for (bool hints : {false, true}) {
        SCOPED_TRACE(hints ? "hints 1" : "hints 0");
        static bool on;
        on = hints;
        std::string dir = MakeMapFolder(NO_EVENTS);
        int clicked = -1;
        PlatformRect hill = Highlight("蹇山");
        AwaitScreen("PromptWait");
        ClickAt(hill.left + 5, hill.top + 5);
        Frames(2);
        Mark(&clicked);
        Play(dir, [] {
            NewPlayerHints = on;
            StartOnMap("長老家內", 9, 3);
        });
        NewPlayerHints = true;
        EXPECT_EQ(Key(clicked, "screen"), "\"MapFrame\"");
        EXPECT_EQ(Key(clicked, "step"), hints ? "\"WalkStep\"" : "\"Map1Step\"");
    }
}
