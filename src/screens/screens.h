// screens.h: every screen, step and draw procedure the game installs, the
// table of contents of the game's flow. Screens name each other only through
// this header.
#pragma once

#include <cstdint>

#include "display/figures.h"
#include "draw/surface.h"
#include "frame/frame.h"
#include "game/gather.h"
#include "game/places.h"
#include "story/story_screen.h"

// The story screen's entries that screens install after StartEvent, the
// screen itself and the procedures it moves through (EnterStory,
// EnterStoryClean, StoryScreen, ResumeEventRunner, ReturnFromMenu,
// StoryVideoWait, StoryVideoFinished) are declared in story/story_screen.h.

// The running game (screens/reset_game.cpp). What one game holds lives as
// long as the game: GameState, the story flags, the held counts (game/),
// the running and loaded events, the menu button switch and the dialogue
// history (story/), and the screens' own below: CurrentPlace, WorkList,
// SelectedItem, MenuCaller, MenuReturn, the map's figures, walk and
// destination, the furnace's clock, the item panel's page and the day
// badge's search. ResetGame puts all of it back as a program start has it;
// a new game and a load call it (the load before the slot's record is
// applied), and so do the tests. What lives for the whole run stays: the
// tables and the resident events, the settings, the slot headers, the
// sounds, the comforts. A screen's own state (a menu's page, its pictures
// and hot regions) is set by the screen when it starts.
void ResetGame();

// The screens' own state as a program's start has it: no menu page (StepProc
// and DrawProc null), no hot region. InitGame calls it, so that a game run
// again in one process (the tests) starts as the program does.
void ResetScreens();

// The return of an event that ends the game: the ending video, then the
// title.
int PlayEndingVideo();

// Menu-like screens (title.cpp): FrameProc runs StepProc (when set), clears
// BackBuffer, runs DrawProc and presents. Pages switch by assigning the two;
// a step installed by a button click runs once and installs its page's own.
extern ScreenProc StepProc;
extern ScreenProc DrawProc;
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

// The yes/no dialog over the picture in ComposeSurface, its panel at
// (YesNoPanelX, YesNoPanelY): the caller then sets StepProc to YesNoStep and
// DrawProc to YesNoDraw; a click on "是" or "否" installs yesProc or noProc
// as StepProc.
constexpr int YesNoPanelX = 199, YesNoPanelY = 99;
void ShowYesNo(ScreenProc yesProc, ScreenProc noProc);
int YesNoStep();
int YesNoDraw();

// The videos (videos.cpp): the opening video's screen, the first after
// start-up, and the wait while it or the ending video plays; a click or the
// clip's end leads to the title.
int PlayOpeningVideo();
int VideoClickWait();

// The gallery (gallery.cpp): steps and draws run under the title's
// FrameProc, so the title music goes on. GalleryOpen is the title's
// "翻閱繪捲" step; "離開" goes back to TitleMenu.
int GalleryOpen();
int GalleryPage();
int GalleryStep();
int GalleryDraw();
int GalleryView();
int GalleryViewStep();
int GalleryViewDraw();

// The day cycle (daycycle.cpp).
// The place where the fox is (Big5), or null. The new game and the new day
// set it to the home place.
extern const char* CurrentPlace;
// Hours pass: 1 while the day goes on; 0 when it reached hour 21, after
// installing EndOfDay (the caller then installs nothing).
int AdvanceTime(int hours);
// Starts the resident event that qualifies at CurrentPlace now, with
// returnProc as its return, and installs EnterStoryClean: 1; else 0.
int StartPlaceEvent(ScreenProc returnProc);
// The return of most events and activities: 2 hours, then the map of
// CurrentPlace.
int ReturnToMap();
// The map of CurrentPlace without spending time (map 1 without a place; a
// place on neither map says so and starts over on map 1); also where the
// story screen goes when it is entered with no event to run.
int ShowPlaceMap();
int EndOfDay();
int EndOfDayWait();
// Each morning: ending type, home place, the first event of the day.
int StartNewDay();
// The first event of the day at CurrentPlace (a new game, a new day): the
// hours from the current one on are tried, two at a time, up to 21. False
// when none qualifies: "找不到第%d天第一個資料" is shown and the day goes
// on from hour 5 without one.
bool StartFirstEventOfDay();
// The story screen's frame: the day badge and DayCount at the top right.
// A picture that could not be loaded is not looked for again until
// ResetDayCounter (a new game, a load).
void DrawDayCounter();
void ResetDayCounter();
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

// The map's hints for a new player (screens/map_hints.cpp, with
// NewPlayerHints of story/story_screen.h): the places of the map (1 or 2)
// that are not open now dimmed in ScreenBackground, where their labels lie;
// and, for a click that found no open place, a notice of one line saying
// when the closed place under the pointer opens (false when there is none).
void DimClosedPlaces(int map);
bool TellWhenPlaceOpens(int map);
// The map's draw for the first frame of a gathering entered straight from a
// loaded game: nothing yet to show.
int DrawNothing();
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

// The walk's start, target and time walked so far (milliseconds), set when
// a walk starts.
struct MapWalkState {
    float StartX = 0, StartY = 0, TargetX = 0, TargetY = 0;
    int32_t Elapsed = 0;
};
extern MapWalkState MapWalk;

// The gathering record of the place clicked last, or null.
extern const GatherPlace* DestinationGather;

// The position of CurrentPlace, (196, 173) without one; a name on neither
// map shows "沒有這個村莊" and stores nothing.
void FigurePosition(float* x, float* y);

// Place screens: releases the place pictures and loads the day and the
// night picture of CurrentPlace from "img\village.im4" (either may be
// missing).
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

// The item panel (screens/item_panel.cpp): a 5 x 5 grid over the whole item
// table in table order, held or not, with a scroll bar by rows, the held
// counts, the money and the description of the hovered item. The item list
// of the game menu, the workroom and the shop choose with it. Its pictures
// are in PanelImages[0..4]; the workroom keeps its own from slot 5 on.
constexpr int ItemPanelSlots = 5;
// The page: the first visible row (0 or more; kept between openings, so
// the panel reopens where it was left), the highest first row, the number
// of items and the first item of the visible rows (or null).
struct ItemPanelPage {
    int32_t FirstRow = 0;
    int32_t LastFirstRow = 0;
    int32_t Count = 0;
    Item* FirstVisible = nullptr;
};
extern ItemPanelPage ItemPanel;
// Loads the panel's pictures into their empty slots and computes the page
// (the highest first row is ceil(items / 5) - 5, at least 0). The workroom
// calls it alone; ItemPanelOpen calls it first.
void ItemPanelLoad();
// Opens the panel as the current page (StepProc, DrawProc): clears the hot
// regions and registers "離開" (region 0, exitProc), "上" and "下" (1, 2) and
// one cell per item up to 25 (regions 3 to 27, itemProc, which may be
// null). The step calls both procedures itself, with the clicked item as
// SelectedItem; it does not install them.
void ItemPanelOpen(ScreenProc itemProc, ScreenProc exitProc);
// The panel's step: SelectedItem := the item under the mouse (or null),
// clicks, and the P+U keys that change the hovered item's held count.
int ItemPanelStep();
// The panel's picture: panel, icons and held counts, money, the knob, the
// hovered button and the hovered item's description.
int ItemPanelDraw();
// The scroll buttons: one row up or down, within 0 .. LastFirstRow.
int ItemPageUp();
int ItemPageDown();
// The knob's top: 111 + FirstRow * 158 / LastFirstRow (111 with no rows to
// scroll).
int ItemKnobY(int32_t firstRow, int32_t lastFirstRow);
// True when the panel's step ran in the last frame and did not leave it:
// the state JSON shows the page then.
bool ItemPanelShown();

// A screen's way out (screens/exit_region.cpp): registers its button as
// region index when the picture loaded, else an undrawn w x h area at the
// same place, so that a missing picture never shuts the player in.
void SetExitRegion(int index, PlatformSurface* image, ScreenProc action, int x, int y, int w,
                   int h);

// The game menu (screens/game_menu.cpp): five buttons over the snapshot of
// the screen it was opened from. MenuCaller is where its right click goes
// (set by OpenGameMenu); MenuReturn where the book's "離開" goes (the menu
// sets it to ReopenGameMenu, the workroom to itself).
extern ScreenProc MenuCaller;
extern ScreenProc MenuReturn;
// The dialogue's menu button: remembers returnProc, installs GameMenu,
// takes the snapshot and plays the menu's sound.
void OpenGameMenu(ScreenProc returnProc);
// The way back to the menu from its pages.
int ReopenGameMenu();
int GameMenu();
int GameMenuFrame();
// The fox's status: the stats in digit pictures, the music stopped and a
// sound looping while it is open.
int StatusOpen();
int StatusFrame();
// The fox's items: the item panel over the snapshot.
int ItemListOpen();
int ItemListFrame();

// The heavenly book (screens/book.cpp): the first-stage page, and the two
// pages of the second stage once GameState.Book is nonzero.
int OpenBook();
int BookPage1();
int BookFrame1();
int BookPage2();
int BookPage3();
int BookFrame2();
// After a refining: when Mana reaches the threshold of ManaLevel, the
// level rises by one, the notice is installed and next follows its click:
// 1. Otherwise 0 and nothing changes.
int CheckManaLevelUp(ScreenProc next);
int LevelUpNotice();
int LevelUpWait();

// The system menu and the sound options (screens/system_menu.cpp): panels
// over the menu's snapshot; a right click goes back to the menu.
int SystemMenu();
int SystemMenuFrame();
int SoundOptions();
int SoundOptionsFrame();

// Gathering (screens/gather.cpp): steps and draws run under MapFrame.
int GatherOpen();
int GatherMenu();
int GatherStep();
int GatherDraw();
int GatherPick();
int GatherResultStep();
int GatherResultDraw();

// Eight items of the table, or null: the workroom's two ingredients
// (entries 0 and 1; 2 and 3 stay empty and take part in the recipe search
// as empty places) and the shop's five goods (entries 0 to 4). Emptied when
// the fox enters the den from the map, after each refining, at the end of
// a day and when a shop or a villager's talk opens.
extern Item* WorkList[8];
void ClearWorkList();

// The alchemy workroom (screens/workroom.cpp), at the den "靈狐洞".
// OpenWorkroom runs once (from the map and from the book's exit) and
// installs WorkroomFrame, which runs StepProc and draws the room with
// DrawProc over it; the level-up notice returns to WorkroomFrame.
int OpenWorkroom();
int WorkroomFrame();
int WorkroomMenu();
int WorkroomStep();
int WorkroomDraw();
// The item panel's procedure: puts SelectedItem into the empty place.
int PutIngredient();
int StartRefining();
int RefineStep();
int RefineDraw();
int RefineResult();
int RefineResultStep();
int RefineResultDraw();
// The refining clock, set when the furnace is lit: milliseconds left of the
// three seconds, and the flicker's timer and frame (0, 1 or 2).
struct RefineClock {
    int32_t Remaining = 0, FlickerTimer = 0, FlickerFrame = 0;
};
extern RefineClock Furnace;

// The talks of the place screens: starts event, or the resident event
// named fallback (Big5) when event is null, with returnProc and the
// dialogue's menu button off, and installs EnterStory. When there is
// neither (StartEvent has said so), returnProc is installed at once: the
// visit goes on as if the talk had ended.
struct StoryEvent;
void StartPlaceTalk(const StoryEvent* event, const char* fallback, ScreenProc returnProc);

// The villagers and the task board (screens/tasks.cpp).
// A random talk of villager n from "story\role%d.sty".
void VillagerTalk(int n);
int EnterTaskBoard();
int TaskBoardOpen();
int TaskFrame();
int TaskMenu();
int TaskStep();
int TaskDraw();
int AcceptTask();
int AfterTaskOffer();
int TaskAccepted();
int TaskDeclined();
int HandInTask();
int TaskNotDone();
int ChatTask();

// The shops "萬利商行" and "幻異寶居" (screens/shop.cpp).
int EnterShop();
int ShopOpen();
int ShopFrame();
int ShopMenu();
int ShopStep();
int ShopDraw();
int BuyList();
int BuyStep();
int BuyDraw();
int BuyConfirm();
int BuyYes();
int SellList();
int SellItem();
int SellYes();
int ShopChat();
int ShopLeave();

// Save and load (screens/saveload.cpp). SaveSlot reads a slot's header
// (SAVE_READ_HEADER), loads it as the running game (SAVE_LOAD), or saves the
// running game into it (SAVE_WRITE). It installs no screen: after a load the
// caller installs ResumeLoadedGame, after a save the save screen goes back
// to MenuCaller and the day-start save and the quick save go on where they
// are. Returns 1 when it did what was asked; a damaged slot or a failed
// write has shown its message box and changed nothing. QUICK_SAVE_SLOT is
// the quick save's.
enum SaveSlotMode { SAVE_READ_HEADER = 0, SAVE_LOAD = 1, SAVE_WRITE = 2 };
int SaveSlot(int mode, int slot);
// SlotHeaders of every slot from the files.
void ReadSlotHeaders();
// The save screen (slots 0..9) and the load screen (slots 0..10), each set
// up in one frame; the system menu installs both, the title the load screen.
int OpenSaveScreen();
int OpenLoadScreen();
int SaveScreenStep();
int LoadScreenStep();
// Draws the used slots' names and dates over either screen.
void DrawSlotList();
// Between the list's columns: the hovered slot's picture, day, place and
// play time from the port's file beside it; nothing for a slot without
// that file (one the game itself saved), a black picture and no time for a
// damaged one.
void DrawHoveredSlotDetail();
// The day-start save takes its picture from the first page, choice or map
// of the morning it resumes at: the app's frame loop calls
// TakePendingSlotPicture after every frame while SlotPictureWaiting, and it
// takes the picture once such a frame has been shown (the title or the
// reset of a new game or a load first drop it).
void TakePendingSlotPicture();
bool SlotPictureWaiting();
// The reset of a game: the picture waited for belongs to the game left.
void DropPendingSlotPicture();
// Installed after a load: the saved resident event from its start, else the
// saved place, else the place's event or the map.
int ResumeLoadedGame();

// The port's quick save (screens/quick_save.cpp) in "quick.sav", written and
// loaded as a numbered slot is. QuickSave saves the running game and stays
// on the current screen; returns 1 when it was written (a failed write has
// shown its message). AskQuickLoad, on a dialogue page or the title, asks
// with the game's yes/no dialog and loads on yes; no goes back to where it
// was asked; the question stands in a box of the game's parchment above the
// dialog. QuickLoadDraw is the question's draw procedure, QuickLoadYes
// and QuickLoadNo the steps of its answers.
bool QuickSaveExists();
int QuickSave();
void AskQuickLoad();
int QuickLoadDraw();
int QuickLoadYes();
int QuickLoadNo();

// The port's options page over the game (screens/options_page.cpp), opened
// by the options key: F1, or the key the port's settings name
// ("options-key", a key's name as the configurator gives it: "F1", "F9"); a
// key that is one of the game's hot keys stays the hot key's and opens
// nothing. It lies over the picture last shown and holds, a row each, the
// window's scale and full screen, the auto-advance speed
// ("auto-advance-speed 1..5", default 3), skipping of pages not read
// before, the dialogue history and quick save on or off, the three volumes
// and the language (kept for the next start: the texts of a page are made
// when it begins). A click on a row's value or its arrows changes it at once
// and keeps it in the port's settings. The options key again, a right
// click, or Esc where Esc is no hot key close it: the screen under it goes
// on exactly where it stood, its picture put back as it was.
//
// LoadOptionsKey reads the key and the speed from the settings (at the
// comforts' start); IsOptionsKey tells the key; the comforts call
// OptionsKeyOpensPage each frame with their test of a new press, and it
// opens the page when the key was pressed where the page may open (not
// over the name entry, a video or a page of the port's own).
// ReleaseOptionsPage frees the copy of the picture at exit.
void LoadOptionsKey();
bool IsOptionsKey(int code);
bool OptionsKeyOpensPage(bool (*pressed)(int code));
int OptionsPage();
void ReleaseOptionsPage();

// The quick save's switch ("quick-save" in the port's settings; F2 and F3).
extern bool QuickSaveEnabled;

// The table of screens (screens/screen_table.cpp): every procedure the game
// installs, as its screen (SetScreen), as a menu-like screen's step or draw
// (StepProc, DrawProc), as the story screen's (StoryStepProc, StoryDrawProc)
// or as a button's action, listed once with its name and what the rest of
// the program asks of it. The comforts, the state JSON and the frame
// procedures ask the table, never compare procedures themselves.
enum ScreenTrait : uint32_t {
    // A screen that runs StepProc and draws with DrawProc in its frame.
    ScreenRunsMenu = 1u << 0,
    // The story screen: runs StoryStepProc and draws with StoryDrawProc.
    ScreenRunsStory = 1u << 1,
    // A dialogue page waiting for the player: pages turn by themselves here.
    ScreenDialoguePage = 1u << 2,
    // Draws the dialogue's page; the state JSON shows the dialogue then.
    ScreenDrawsDialogue = 1u << 3,
    // Quick save is allowed here (when the save screen can be reached: the
    // dialogue shows its menu button, or the menu is over a dialogue).
    ScreenQuickSave = 1u << 4,
    // Quick load may be asked for here.
    ScreenQuickLoad = 1u << 5,
    // The dialogue history may be opened here (a dialogue page, a choice).
    ScreenHistory = 1u << 6,
    // A menu over MenuCaller, the screen it was opened from.
    ScreenMenuOverCaller = 1u << 7,
    // Goes back to the dialogue page a menu was opened from.
    ScreenBackToDialogue = 1u << 8,
    // The workroom's furnace burns; the state JSON shows its clock.
    ScreenRefining = 1u << 9,
    // The history panel; the state JSON shows its page.
    ScreenHistoryPanel = 1u << 10,
    // A draw that first copies ScreenBackground, or SceneSurface, whole.
    ScreenCoversBackground = 1u << 11,
    ScreenCoversScene = 1u << 12,
    // Skipping what was read goes on here (the story runs its event or
    // shows a page); anywhere else S's skipping stops.
    ScreenSkips = 1u << 13,
    // The game shows itself and waits for the player: a dialogue page, a
    // choice, the map. The day-start save takes its picture from the first.
    ScreenWaitsForPlayer = 1u << 14,
    // A menu drawn over the game's frozen picture (MenuSnapshot), which a
    // save made here keeps as its picture.
    ScreenOverSnapshot = 1u << 15,
    // A page of the port's own over the game (the history, the options):
    // the options page does not open over it.
    ScreenPortPage = 1u << 16,
};

struct ScreenRecord {
    const char* Name; // the procedure's name: the state JSON and the scripts use it
    ScreenProc Proc;
    uint32_t Traits; // ScreenTrait bits
};

extern const ScreenRecord ScreenTable[];
extern const int ScreenTableSize;

// The record of a procedure, or null for null or one that is not in the
// table.
const ScreenRecord* FindScreen(ScreenProc proc);

// The name of a procedure ("StoryScreen", "MapFrame"), or null. The state
// JSON and the script's "until" use it.
const char* ProcName(ScreenProc proc);

// The procedure of a name, or null.
ScreenProc ProcByName(const char* name);

// The traits of a procedure; 0 for one not in the table.
uint32_t ScreenTraitsOf(ScreenProc proc);

// The traits of where the game is now: those of the current screen and of
// the step and draw procedures it runs (the menu's when it has
// ScreenRunsMenu, the story's when it has ScreenRunsStory).
uint32_t ScreenTraitsNow();

// True when where the game is now has any of the traits.
bool ScreenNow(uint32_t traits);

// What a draw procedure copies whole before anything else (ScreenBackground
// or SceneSurface), or null: the frame procedures clear the back buffer
// only behind the others.
const PlatformSurface* DrawCover(ScreenProc draw);
