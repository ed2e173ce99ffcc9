// reset_game.cpp: the one reset of what a game holds, and the screens' own
// state at start-up.
#include <cstring>

#include "game/game_state.h"
#include "game/items.h"
#include "game/play_time.h"
#include "screens/screens.h"
#include "story/event_store.h"
#include "story/history.h"
#include "ui/hotregion.h"

void ResetGame() {
    ResetGameState();
    std::memset(StoryFlags, 0, sizeof StoryFlags);
    ClearItemCounts();
    ResetRunningStory();
    ClearDialogueHistory();
    CurrentPlace = nullptr;
    ClearWorkList();
    SelectedItem = nullptr;
    MenuCaller = nullptr;
    MenuReturn = nullptr;
    // The records' animations belong to the display's list, which the map
    // frees itself.
    for (FigureRecord& figure : MapFigures)
        figure = FigureRecord{};
    CurrentFigure = nullptr;
    DestinationGather = nullptr;
    MapWalk = MapWalkState{};
    Furnace = RefineClock{};
    ItemPanel = ItemPanelPage{};
    ResetDayCounter();
    ResetPlayClock();
    DropPendingSlotPicture();
}

void ResetScreens() {
    StepProc = nullptr;
    DrawProc = nullptr;
    ClearHotRegions();
}
