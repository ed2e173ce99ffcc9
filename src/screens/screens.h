// screens.h: every screen, step and draw procedure the game installs, the
// table of contents of the game's flow. Screens name each other only through
// this header.
#pragma once

#include "app/mainloop.h"

// Installed when no screen is: frames do nothing but poll input.
int EmptyScreenProc();

// The story screen (story/story_screen.h): the entries screens install after
// StartEvent, the screen itself and the procedures it moves through.
int EnterStory();
int EnterStoryClean();
int StoryScreen();
int ResumeEventRunner();
int ReturnFromMenu();
int StoryVideoWait();
int StoryVideoFinished();

// The return of an event that ends the game: the ending video, then the
// title.
int PlayEndingVideo();

// The day cycle: the calendar step (1 while the day goes on; at hour 21 it
// installs EndOfDay and gives 0), the event due at CurrentPlace (1 when one
// was started with returnProc), the return of most visits and events (2
// hours, then the map of CurrentPlace), the end and the start of a day.
int AdvanceTime(int hours);
int StartPlaceEvent(ScreenProc returnProc);
int ReturnToMap();
int EndOfDay();
int StartNewDay();

// The step and draw procedures of the current menu-like page; the page's
// frame procedure calls them each frame. StepProc may be null.
extern ScreenProc StepProc;
extern ScreenProc DrawProc;

// The world map (screens/map.cpp): set-up of either map (one frame), the
// prompt and its wait, the map's frame procedure with its draw and steps,
// the walk, the arrival and the passages between the maps.
int OpenMap1();
int OpenMap2();
int WherePrompt();
int PromptWait();
int MapFrame();
int MapDraw();
int Map1Step();
int Map2Step();
int WalkStart();
int WalkStep();
int ArriveAtPlace();
int PassageToTwo();
int PassageToOne();

// The item just gathered, refined, bought or picked in the item panel, or
// null.
struct Item;
extern Item* SelectedItem;

// Gathering (screens/gather.cpp): steps and draws run under MapFrame.
int GatherOpen();
int GatherMenu();
int GatherStep();
int GatherDraw();
int GatherPick();
int GatherResultStep();
int GatherResultDraw();

// The name the code gives a screen, step or draw procedure ("StoryScreen",
// "MapFrame"), or null for a procedure that is not in the table. The state
// JSON and the script's "until" use it.
const char* ProcName(void (*proc)());

template <typename R, typename... A> const char* ProcName(R (*proc)(A...)) {
    return ProcName(reinterpret_cast<void (*)()>(proc));
}

// The procedure of a name, or null.
void (*ProcByName(const char* name))();
