// screens.h: every screen, step and draw procedure the game installs, the
// table of contents of the game's flow. Screens name each other only through
// this header.
#pragma once

#include <cstdint>

#include "display/figures.h"
#include "frame/frame.h"
#include "game/gather.h"
#include "game/places.h"
#include "platform/surface.h"
#include "story/story_screen.h"

// The story screen's entries that screens install after StartEvent, the
// screen itself and the procedures it moves through (EnterStory,
// EnterStoryClean, StoryScreen, ResumeEventRunner, ReturnFromMenu,
// StoryVideoWait, StoryVideoFinished) are declared in story/story_screen.h.

// The return of an event that ends the game: the ending video, then the
// title.
int PlayEndingVideo();

// Menu-like screens (title.cpp): FrameProc runs StepProc (when set), clears
// BackBuffer, runs DrawProc and presents. Pages switch by assigning the two;
// a step installed by a button click runs once and installs its page's own.
extern StepProcType StepProc;
extern StepProcType DrawProc;
int FrameProc();

// The title (title.cpp). ShowTitle is the screen after the opening video,
// the system menu's exit and the ending video; TitleMenu the step that the
// gallery, the name entry and the quit dialog go back to.
int ShowTitle();
int TitleMenu();
int TitleStep();
int TitleDraw();
int NameEntry();
int NameStep();
int NameDraw();
int QuitConfirm();
int Quit();
// Installed by the name entry's OK: a new game, then its first event.
int StartNewGame();

// The yes/no dialog over the picture in ComposeSurface: the caller then sets
// StepProc to YesNoStep and DrawProc to YesNoDraw; a click on "是" or "否"
// installs yesProc or noProc as StepProc.
void ShowYesNo(StepProcType yesProc, StepProcType noProc);
int YesNoStep();
int YesNoDraw();

// The opening video's screen, the first after start-up; the title follows.
int PlayOpeningVideo();

// The day cycle (daycycle.cpp).
// The place where the fox is (Big5), or null. The new game and the new day
// set it to the home place.
extern const char* CurrentPlace;
// The set-up screens of world maps 1 and 2, which the map module sets at
// start-up; while one is null, a place of that map counts as a place on
// neither map.
extern ScreenProc MapOpenScreens[2];
// Hours pass: 1 while the day goes on; 0 when it reached hour 21, after
// installing EndOfDay (the caller then installs nothing).
int AdvanceTime(int hours);
// Starts the resident event that qualifies at CurrentPlace now, with
// returnProc as its return, and installs EnterStoryClean: 1; else 0.
int StartPlaceEvent(ScreenProc returnProc);
// The return of most events and activities: 2 hours, then the map of
// CurrentPlace.
int ReturnToMap();
// The map of CurrentPlace without spending time; also where the story
// screen goes when it is entered with no event to run.
int ShowPlaceMap();
int EndOfDay();
int EndOfDayWait();
// Each morning: ending type, home place, the first event of the day.
int StartNewDay();
// The story screen's frame: the day badge and DayCount at the top right.
void DrawDayCounter();
// The ending type (1..5) that StartNewDay writes into story flag 61.
int EndingType(int32_t mana, int32_t fame, int32_t charm, int32_t sin, int32_t money);
// The home place for a day count: "長老家內" to day 20, then "狐仙廟內".
const char* HomePlace(int32_t dayCount);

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

// The world map's state (screens/map_places.cpp). CurrentPlace points into
// the table of places (game/places.h), or into GameState.SavedPlace after a
// load.

// The five figures: standing, then the walks to the lower right, upper
// right, upper left and lower left; and the one drawn, or null.
enum { FigureStanding, FigureDownRight, FigureUpRight, FigureUpLeft, FigureDownLeft };
extern FigureRecord MapFigures[5];
extern FigureRecord* CurrentFigure;

// The walking figure for a walk from (sx, sy) to (tx, ty).
int WalkFigure(float sx, float sy, float tx, float ty);

// The walk's start, target and time walked so far (milliseconds).
extern float WalkStartX, WalkStartY, WalkTargetX, WalkTargetY;
extern int32_t WalkElapsed;

// The gathering record of the place clicked last, or null.
extern const GatherPlace* DestinationGather;

// The current place's day and night pictures, each may be null.
extern PlatformSurface* PlaceDayPicture;
extern PlatformSurface* PlaceNightPicture;

// Milliseconds the map prompt has been shown.
extern uint32_t PromptTimer;

// The position of CurrentPlace, (196, 173) without one; a name on neither
// map shows "沒有這個村莊" and stores nothing.
void FigurePosition(float* x, float* y);

// Place screens: releases the place pictures and loads those of
// CurrentPlace from "img\village.im4".
void LoadPlacePictures();

// Place screens: the night picture (from hour 19) or the day picture onto
// ComposeSurface at (0, 0), opaque; the other one when one is missing.
void DrawPlacePicture();

// The map's frame: the current figure, advanced by FrameTime, in a scene
// of Device3D; nothing without a figure or when the scene cannot begin.
void DrawFoxFigure();

// Exit: releases the place pictures.
void FreePlacePictures();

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
