// The dialogue history's record: a page once however often it is drawn, the
// choices made, a new day starting it afresh, nothing while it is off.
#include <gtest/gtest.h>

#include "game/game_state.h"
#include "screens/screens.h"
#include "story/history.h"

TEST(History, AnEntryOfANewDayStartsTheHistoryAfreshAndOffRecordsNothing) {
    ResetGame();
    HistoryEnabled = true;
    GameState.DayCount = 4;
    const char* page = "甲";
    RecordDialoguePage(page, nullptr);
    RecordDialoguePage(page, nullptr); // the same page drawn again
    RecordChoice("乙");
    EXPECT_EQ(DialogueHistory.size(), 2u);
    EXPECT_TRUE(DialogueHistory[1].Choice);
    GameState.DayCount = 5;
    NoteNewDialogue();
    RecordDialoguePage(page, nullptr);
    ASSERT_EQ(DialogueHistory.size(), 1u);
    EXPECT_EQ(DialogueHistory[0].Day, 5);
    HistoryEnabled = false;
    NoteNewDialogue();
    RecordDialoguePage("丙", nullptr);
    RecordChoice("丁");
    EXPECT_EQ(DialogueHistory.size(), 1u);
}
