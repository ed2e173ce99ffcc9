// The main loop in process, on the headless platform: frames, screens,
// pacing and closing.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "app/mainloop.h"
#include "input/dik.h"
#include "input/input.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/message_box.h"
#include "platform/messages.h"
#include "platform/start.h"
#include "screens/screens.h"
#include "tests/support/support.h"
#include "ui/textentry.h"

namespace {

// The test's driver: called before every frame with the number of frames run
// in this test so far.
std::function<void(int)> Driver;
// Counted from FirstFrame, because FrameCount is not reset between tests.
int FramesRun = 0;
uint32_t FirstFrame = 0;

// -1 equals no frame number, so the driver also runs for frame 0.
int LastDriven = -1;

// Drives once per frame: the hook is asked again after the messages that the
// driver posted have been handled.
bool DriverHook() {
    FramesRun = static_cast<int>(FrameCount - FirstFrame);
    if (FramesRun != LastDriven) {
        LastDriven = FramesRun;
        Driver(FramesRun);
    }
    // False while a message waits, so the loop handles it before the frame runs. When the hook is
    // asked again for the same frame, LastDriven keeps the driver from acting twice.
    return !PlatformPeekMessage();
}

class MainLoop : public ::testing::Test {
  protected:
    void SetUp() override {
        PlatformOptions o;
        o.headless = true;
        ASSERT_TRUE(PlatformStart(o));
        std::string dir = MakeTempDir();
        WriteQuietGameData(dir);
        ASSERT_TRUE(SetGameDirectory(dir));
        FirstFrame = FrameCount;
        LastDriven = -1;
        SetFrameHook(DriverHook);
    }
    void TearDown() override {
        SetFrameHook(nullptr);
        PlatformStop();
    }
    // The tests compare this with a count taken at their start, so messages logged earlier do not
    // matter.
    size_t MessageCount() { return PlatformMessageLog().size(); }
};

std::vector<int> Calls; // which procedure ran, frame by frame

int ProcB() {
    Calls.push_back(2);
    return 0;
}

int ProcA() {
    Calls.push_back(1);
    SetScreen(ProcB);
    // The rest of this frame still belongs to A.
    Calls.push_back(CurrentScreenProc == ProcB ? 10 : 0);
    return 0;
}

} // namespace

TEST_F(MainLoop, SetScreenTakesEffectOnTheNextFrame) {
    Calls.clear();
    Driver = [](int frame) {
        if (frame == 0) SetScreen(ProcA);
        if (frame == 4) {
            SetScreen(nullptr);
            EXPECT_EQ(CurrentScreenProc, EmptyScreenProc);
        }
        if (frame == 6) PlatformPostMessage(WM_CLOSE, 1, 0);
    };
    EXPECT_EQ(RunGame(), 0);
    // Frame 0 runs ProcA, which adds 1 and 10; frames 1 to 3 run ProcB. From frame 4 on the empty
    // screen adds nothing.
    EXPECT_EQ(Calls, (std::vector<int>{1, 10, 2, 2, 2}));
}

TEST_F(MainLoop, AClickIsAnEdgeInExactlyOneFrame) {
    // Static, so that the screen lambda can reach it without a capture.
    static std::vector<int> clicks;
    clicks.clear();
    Driver = [](int frame) {
        if (frame == 0) {
            SetScreen([]() {
                clicks.push_back(MouseLeftClick);
                return 0;
            });
            PlatformScriptButton(0, true);
        }
        if (frame == 4) PlatformScriptButton(0, false);
        if (frame == 5) PlatformScriptButton(0, true);
        if (frame == 7) PlatformPostMessage(WM_CLOSE, 1, 0);
    };
    EXPECT_EQ(RunGame(), 0);
    // Seven entries for frames 0 to 6: the presses before frames 0 and 5 give 1, while holding and
    // releasing give 0. The close posted at frame 7 is handled before that frame runs.
    EXPECT_EQ(clicks, (std::vector<int>{1, 0, 0, 0, 0, 1, 0}));
}

TEST_F(MainLoop, FrameTimeStaysWithinItsBounds) {
    static std::vector<uint32_t> times;
    times.clear();
    // Frame lengths as the headless clock makes them: normal, slow, a stall
    // of a second, and shorter than the minimum.
    static const uint32_t lengths[] = {15, 25, 1000, 5, 40, 41};
    Driver = [](int frame) {
        if (frame == 0)
            SetScreen([]() {
                times.push_back(FrameTime);
                return 0;
            });
        // Set before the frame, so lengths[i] is what frame i measures.
        if (frame < 6) PlatformSetFrameLength(lengths[frame]);
        if (frame == 6) {
            PlatformSetFrameLength(15);
            PlatformPostMessage(WM_CLOSE, 1, 0);
        }
    };
    EXPECT_EQ(RunGame(), 0);
    // The range is 15 to 40: 1000 and 41 are cut to 40, 5 is raised to 15, and 40 itself passes
    // unchanged.
    EXPECT_EQ(times, (std::vector<uint32_t>{15, 25, 40, 15, 40, 40}));
}

TEST_F(MainLoop, QuitQuestionCancelKeepsRunningAndOkCloses) {
    size_t before = MessageCount();
    static int framesAfterCancel = 0;
    framesAfterCancel = 0;
    Driver = [](int frame) {
        if (frame == 0)
            SetScreen([]() {
                ++framesAfterCancel;
                return 0;
            });
        if (frame == 1) {
            // The answer must be in place before the close message is handled, since that is when
            // the question is asked.
            PlatformScriptAnswer(IDCANCEL);
            PlatformPostMessage(WM_CLOSE, 0, 0);
            framesAfterCancel = 0;
        }
        if (frame == 4) {
            PlatformScriptAnswer(IDOK);
            PlatformPostMessage(WM_CLOSE, 0, 0);
        }
    };
    EXPECT_EQ(RunGame(), 0);
    // Frames 1, 2 and 3: the counter is cleared before frame 1 runs, and the accepted close at
    // frame 4 comes before that frame's screen.
    EXPECT_EQ(framesAfterCancel, 3);
    ASSERT_EQ(MessageCount(), before + 2);
    EXPECT_EQ(PlatformMessageLog().back().text, "Quit?");
    EXPECT_EQ(PlatformMessageLog().back().caption, "Yunmira");
}

TEST_F(MainLoop, CloseWithWParamOneAsksNothing) {
    size_t before = MessageCount();
    Driver = [](int frame) {
        if (frame == 2) PlatformPostMessage(WM_CLOSE, 1, 0);
    };
    EXPECT_EQ(RunGame(), 0);
    EXPECT_EQ(MessageCount(), before);
}

TEST_F(MainLoop, EscapeHotKeyAsksQuitOnceWhileHeld) {
    size_t before = MessageCount();
    Driver = [](int frame) {
        if (frame == 0) PlatformScriptAnswer(IDCANCEL);
        if (frame == 1) PlatformScriptKey(DIK_ESCAPE, true);
        if (frame == 6) {
            PlatformScriptKey(DIK_ESCAPE, false);
            // wParam 1 closes without a question, which would otherwise add to the count checked
            // below.
            PlatformPostMessage(WM_CLOSE, 1, 0);
        }
    };
    EXPECT_EQ(RunGame(), 0);
    // Escape is down for frames 1 to 5, but one question is logged: the hot key acts on the press,
    // not on every frame.
    EXPECT_EQ(MessageCount(), before + 1);
    // Replaces the scripted Cancel, so that it does not linger as the answer to a later question.
    PlatformScriptAnswer(IDOK);
}

// Typed characters and keys reach the entry line through the window's
// procedure (the entry line's own rules are tested with it, in ui).
TEST_F(MainLoop, TheWindowProcedureFeedsTheEntryLine) {
    BeginTextEntry(9, 500);
    MainWindowProc(WM_CHAR, 'a', 0);
    MainWindowProc(WM_CHAR, 'b', 0);
    MainWindowProc(WM_KEYDOWN, VK_BACK, 0);
    EXPECT_EQ(std::string(TextEntry.Text, static_cast<size_t>(TextEntry.Length)), "a");
    EndTextEntry();
}
