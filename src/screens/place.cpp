// place.cpp: where the fox is, and the start of the place screens' talks.
// The new game, the new day, the map and the cave passage set the place;
// the day cycle and the place screens read it.
#include "screens/screens.h"
#include "story/event_store.h"

const char* CurrentPlace = nullptr;

void StartPlaceTalk(const StoryEvent* event, const char* fallback, ScreenProc returnProc) {
    if (StartEvent(event, fallback, returnProc, 0))
        SetScreen(EnterStory);
    else
        SetScreen(returnProc);
}
