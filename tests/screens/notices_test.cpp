// The port's own notices and questions on a dialogue page, through the
// headless main loop in this process: the quick save's notice stands in a
// box of its own below the day badge, the quick load's question in a box
// above the yes/no dialog, and the stats held on F on a backing clear of the
// picture's edge (or, with stats-backing off, as the original drew them).
#include "tests/screens/menu_fixture.h"

#include "platform/input.h"
#include "ui/notice.h"

using namespace menu_test;

namespace {

// The fixture's day badge: 90 x 50 at (519, 11).
constexpr PlatformRect Badge{519, 11, 609, 61};

void StartDialogue() {
    ASSERT_TRUE(StartEvent(nullptr, B5u("說話").c_str(), EmptyScreenProc, 1));
    SetScreen(EnterStory);
}

uint32_t At(const std::vector<uint8_t>& rgba, int x, int y) {
    const uint8_t* p = &rgba[(size_t(y) * 640 + x) * 4];
    return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}

// The smallest rectangle holding every pixel of the area that differs
// between two pictures (empty when none does).
PlatformRect Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b,
                     const PlatformRect& area) {
    PlatformRect r{640, 480, 0, 0};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (At(a, x, y) != At(b, x, y)) {
                r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
            }
    return r;
}

// The share of the rectangle's pixels that differ, in percent.
int Covered(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, const PlatformRect& r) {
    int n = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            n += At(a, x, y) != At(b, x, y);
    int all = (r.right - r.left) * (r.bottom - r.top);
    return all > 0 ? n * 100 / all : 0;
}

void Press(int key) {
    Then([=] { PlatformScriptKey(key, true); });
    Frames(1);
    Then([=] { PlatformScriptKey(key, false); });
}

} // namespace

TEST(Notices, TheQuickSavesNoticeAndTheQuickLoadsQuestionStandInBoxesOfTheirOwn) {
    std::string dir = MakeMenuFolder(3);
    static std::vector<uint8_t> page, notice, question;
    AwaitStoryStep("DialogueStep");
    Frames(2);
    Then([] { page = PlatformLastPictureRgba(); });
    Press(DIK_F2);
    Frames(2);
    Then([] { notice = PlatformLastPictureRgba(); });
    Frames(NoticeMs / 15 + 2);
    Press(DIK_F3);
    AwaitStep("YesNoStep");
    Frames(1);
    Then([] { question = PlatformLastPictureRgba(); });
    Play(dir, StartDialogue);
    ASSERT_EQ(question.size(), 640u * 480 * 4);

    // The notice: right of the picture, below the badge, a filled box.
    PlatformRect box = Changed(page, notice, {0, 0, 640, 480});
    EXPECT_EQ(Changed(page, notice, Badge).right, 0) << "the badge as it was";
    EXPECT_GE(box.top, Badge.bottom);
    EXPECT_LE(box.right, NoticeRight);
    EXPECT_GT(box.right - box.left, 60);
    EXPECT_GE(Covered(page, notice, box), 90) << "a panel, not bare letters";
    // The question: in its own box above the dialog's panel at (199, 99).
    PlatformRect asked = Changed(page, question, {0, 0, 640, YesNoPanelY});
    EXPECT_LE(asked.bottom, YesNoPanelY);
    EXPECT_GT(asked.top, 40) << "not over the picture's top";
    EXPECT_GE(Covered(page, question, asked), 90) << "a panel, not bare letters";
}

TEST(Notices, TheStatsHeldOnFStandOnABackingOrAsTheOriginalDrewThem) {
    for (bool backing : {true, false}) {
        SCOPED_TRACE(backing ? "stats-backing 1" : "stats-backing 0");
        std::string dir = MakeMenuFolder(3);
        static bool on;
        static std::vector<uint8_t> page, stats;
        on = backing;
        AwaitStoryStep("DialogueStep");
        Then([] { StatusOverlayBacking = on; });
        Frames(2);
        Then([] { page = PlatformLastPictureRgba(); });
        Then([] { PlatformScriptKey(DIK_F, true); });
        Frames(2);
        Then([] {
            stats = PlatformLastPictureRgba();
            PlatformScriptKey(DIK_F, false);
        });
        Frames(1);
        Play(dir, StartDialogue);
        StatusOverlayBacking = true;
        ASSERT_EQ(stats.size(), 640u * 480 * 4);
        // The green text's leftmost pixel, and what changed.
        int left = 640;
        for (int y = 0; y < 160; ++y)
            for (int x = 0; x < 200; ++x)
                if (At(stats, x, y) == 0x00FF00 && At(page, x, y) != 0x00FF00)
                    left = std::min(left, x);
        PlatformRect changed = Changed(page, stats, {0, 0, 640, 480});
        if (backing) {
            EXPECT_GE(left, 8) << "every column clear of the edge";
            EXPECT_GE(Covered(page, stats, changed), 80) << "on a backing";
        } else {
            EXPECT_LE(left, 1) << "at the picture's edge";
            EXPECT_LT(Covered(page, stats, changed), 50) << "bare letters";
        }
    }
}
