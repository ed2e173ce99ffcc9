// The table of screens: each procedure and each name once, and where the
// game is read from the screen and the steps it runs.
#include <set>
#include <string>

#include "tests/screens/screens_harness.h"

using namespace screens_test;

TEST(ScreenTable, EveryProcedureAndEveryNameIsListedOnce) {
    std::set<ScreenProc> procs;
    std::set<std::string> names;
    for (int i = 0; i < ScreenTableSize; ++i) {
        const ScreenRecord& r = ScreenTable[i];
        EXPECT_TRUE(procs.insert(r.Proc).second) << r.Name;
        EXPECT_TRUE(names.insert(r.Name).second) << r.Name;
        EXPECT_EQ(ProcByName(r.Name), r.Proc) << r.Name;
        EXPECT_EQ(FindScreen(r.Proc), &r) << r.Name;
    }
    EXPECT_EQ(ProcName(nullptr), nullptr);
    EXPECT_EQ(ProcByName("NoSuchScreen"), nullptr);
}

// A step counts only while the screen runs it: the menu's under a frame
// procedure, the story's under the story screen.
TEST(ScreenTable, WhereTheGameIsComesFromTheScreenAndTheStepsItRuns) {
    struct Case {
        ScreenProc screen, step, storyStep, storyDraw;
        uint32_t traits;
    } cases[] = {
        {StoryScreen, nullptr, DialogueStep, DialogueDraw,
         ScreenRunsStory | ScreenDialoguePage | ScreenQuickSave | ScreenQuickLoad | ScreenHistory |
             ScreenDrawsDialogue | ScreenSkips | ScreenWaitsForPlayer},
        {StoryScreen, TitleStep, ChoiceStep, ChoiceDraw,
         ScreenRunsStory | ScreenHistory | ScreenWaitsForPlayer},
        {FrameProc, TitleStep, DialogueStep, nullptr, ScreenRunsMenu | ScreenQuickLoad},
        {WorkroomFrame, RefineStep, nullptr, nullptr, ScreenRunsMenu | ScreenRefining},
        {LevelUpNotice, RefineStep, DialogueStep, DialogueDraw, 0},
        {GameMenuFrame, nullptr, nullptr, nullptr,
         ScreenMenuOverCaller | ScreenQuickSave | ScreenOverSnapshot},
    };
    ScreenProc step = StepProc, draw = DrawProc, storyStep = StoryStepProc,
               storyDraw = StoryDrawProc;
    for (const Case& c : cases) {
        SetScreen(c.screen);
        StepProc = c.step;
        DrawProc = nullptr;
        StoryStepProc = c.storyStep;
        StoryDrawProc = c.storyDraw;
        EXPECT_EQ(ScreenTraitsNow(), c.traits) << ProcName(c.screen);
    }
    SetScreen(EmptyScreenProc);
    StepProc = step;
    DrawProc = draw;
    StoryStepProc = storyStep;
    StoryDrawProc = storyDraw;
}
