// The frame's state on its own: the screen procedure SetScreen installs and
// the pacing of a frame, on the headless platform's virtual clock.
#include <gtest/gtest.h>

#include "frame/frame.h"
#include "platform/clock.h"
#include "platform/start.h"

namespace {

int SomeScreen() {
    return 0;
}

class Frame : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        // The virtual clock then moves only by the screen's own time and the
        // pacing's wait.
        PlatformSetFrameLength(0);
    }
    void TearDown() override {
        SetScreen(nullptr);
        PlatformStop();
    }
};

} // namespace

TEST_F(Frame, SetScreenInstallsTheProcedureAndNullTheEmptyOne) {
    SetScreen(SomeScreen);
    EXPECT_EQ(CurrentScreenProc, SomeScreen);
    SetScreen(nullptr);
    EXPECT_EQ(CurrentScreenProc, EmptyScreenProc);
}

TEST_F(Frame, AFrameLastsAtLeastTheMinimumAndCountsAtMostTheMaximum) {
    // Milliseconds the screen spent before the pacing, the time the frame
    // then lasted, and the FrameTime that follows.
    struct Case {
        uint32_t spent, lasted, frameTime;
    } cases[] = {{0, 15, 15}, {14, 15, 15}, {20, 20, 20}, {40, 40, 40}, {100, 100, 40}};
    for (const Case& c : cases) {
        SetFramePacing(15, 40);
        uint32_t start = PlatformTimeMs();
        PlatformSleep(c.spent);
        EXPECT_EQ(PaceFrame(), c.lasted) << c.spent;
        EXPECT_EQ(PlatformTimeMs() - start, c.lasted) << c.spent;
        EXPECT_EQ(FrameTime, c.frameTime) << c.spent;
    }
}
