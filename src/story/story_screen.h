// story_screen.h: the story screen. While an event runs, StoryScreen is the
// current screen: each frame it calls StoryStepProc (the EventRunner or a
// step waiting for the player), copies the composed background and lets
// StoryDrawProc draw the dialogue page or the choice rows over it.
//
// The background is composed from four picture layers of "story\story.im4",
// the dialogue box and the hour sign only when one of them changes.
#pragma once

#include <cstdint>
#include <string>

#include "display/image_archive.h"
#include "draw/surface.h"
#include "frame/frame.h"
#include "platform/rect.h"

// Called first in every frame of StoryScreen; never null while it runs.
extern ScreenProc StoryStepProc;
// Drawn after the background, or null.
extern ScreenProc StoryDrawProc;

// Layers 1..4 (index 0 unused) and the dialogue box; null when empty. The
// records belong to the display's list of image records.
extern ImageRecord* StoryLayers[5];
extern ImageRecord* DialogueBoxRecord;

constexpr int DIALOGUE_BUFFER_BYTES = 1024;
// A translation's UTF-8 text has four times the room (dialogue.cpp).
constexpr int DIALOGUE_SHOWN_BUFFER_BYTES = 4 * DIALOGUE_BUFFER_BYTES;
// The dialogue text with the fox's name filled in; zero-terminated.
extern char DialogueBuffer[DIALOGUE_SHOWN_BUFFER_BYTES];
// The page being shown (null when none) and where the last drawn page
// stopped (null when the text is finished).
extern const char* DialoguePage;
extern const char* DialogueRest;
// How many dialogue pages have been put up since the program started: a new
// text's first page or a page turned (not one shown again after the menu or
// the history). The automation waits for the next one by it.
extern uint32_t DialoguePagesShown;

// Fixed places on the 640 x 480 screen.
constexpr int DIALOGUE_BOX_X = 160, DIALOGUE_BOX_Y = 346;
constexpr int MENU_BUTTON_X = 543, MENU_BUTTON_Y = 349;
constexpr int HOUR_SIGN_X = 541, HOUR_SIGN_Y = 371;

// Screens install it after StartEvent when they have cleaned up themselves:
// the dialogue box, then StoryScreen running the EventRunner.
int EnterStory();

// Screens install it after StartEvent when their own pictures and sounds
// must go first (loading a game, a new day, a place's event). With no event
// running (StartEvent found none) it installs the map of the fox's place
// (ShowPlaceMap), so that a failed StartEvent never leaves the player on an
// empty story screen.
int EnterStoryClean();

// The screen of a running event.
int StoryScreen();

// Waiting steps call it when their wait is over: the EventRunner runs from
// the next frame's step on.
int ResumeEventRunner();

// Picture commands: loads name from "story\story.im4" into the layer of a
// code 0x01100001..0x01100004 (a missing picture empties it); every code
// recomposes the background.
void SetPictureLayer(uint32_t code, const char* name);

// Loads the dialogue box "對話框底" and, when none is held, the menu
// button "eye", then recomposes.
void LoadDialogBox();

// Composes layers 1, 3, 4, 2, the dialogue box and the hour sign into
// SceneSurface.
void ComposeStoryBackground();

// Forgets the layers and the dialogue box (the records stay in the
// display's list until FreeAllImageRecords).
void ForgetStoryPictures();

// The ShowText command: storyText, the text as the story file holds it
// (Big5), becomes the dialogue in the shown language (its translation in
// context, lang/po_context.h), with "AAAAAAAA" replaced by the fox's name,
// shown page by page. The pages read are known by storyText, whatever
// language shows them (story/seen_pages.h).
void ShowDialogueText(const char* storyText, const std::string& context);

// After a change of the shown language: the dialogue text last shown is
// made again in the new language, at the page of the same number (its last
// page when it has fewer now), and that page counts as recorded in the
// history already. Nothing before the first dialogue.
void RemakeDialogue();
int DialogueStep();
int DialogueDraw();

// The port's auto-advance: while AutoAdvanceOn is set, a dialogue page that
// has been shown for AutoAdvanceDelay milliseconds (FrameTime summed in
// AutoAdvanceElapsed) turns as a click on it would. Off, the dialogue waits
// for the player as it always did.
extern bool AutoAdvanceOn;
extern uint32_t AutoAdvanceElapsed;
// The speed, 1 (slowest) to 5 (fastest); 3 is the delay below as it is.
constexpr int AUTO_ADVANCE_SPEEDS = 5, AUTO_ADVANCE_NORMAL = 3;
extern int AutoAdvanceSpeed;
// 1500 ms and 80 ms for each character of the page, at most 12 s, at the
// normal speed; times 2, 1.5, 0.7 and 0.5 at speeds 1, 2, 4 and 5.
uint32_t AutoAdvanceDelay(const char* page, const char* rest);

// The port's page turning (the setting "turn-page-anywhere", on by
// default): a click anywhere on the picture outside the page's regions
// turns the page as a click on the text does, and so does
// DialogueKeyTurn, set for one frame by Space or Enter (app/comforts.h).
// Off, only a click on the text turns it, as the original did.
extern bool DialogueTurnAnywhere;
extern bool DialogueKeyTurn;

// The port's hints for a new player (the setting "hints", on by default):
// the menu tab is drawn faint while the pointer is not on it; the map dims
// the places not open now and says when they open, lets the click that
// ends its prompt go through and draws the fox under the prompt
// (screens/map.cpp). Off, every picture is the original's.
extern bool NewPlayerHints;

// The setting "menu-tab-stays" (on by default): the menu tab comes back
// with the page when the game menu closes, in every event. Off, as the
// original did, it comes back only in the events that start with it (not in
// the shops', the task board's and the villagers' talks) until the next
// dialogue text.
extern bool MenuTabStays;

// Given to the game menu as the screen to come back to during a dialogue.
int ReturnFromMenu();

// The Select command's rows: the texts the hot regions point at, kept here
// so that a row's text is always zero-terminated.
extern std::string ChoiceTexts[64];
// For each row, the command a click on it goes on from (its option's
// first), or null for a row that is not an option (the question).
struct EventCommand;
extern const EventCommand* ChoiceCommands[64];
int ChoiceStep();
int ChoiceDraw();

// The large picture: state of LargePictureStep.
struct LargePictureState {
    int32_t StartRow = 0, EndRow = -1;
    uint32_t Elapsed = 0, Duration = 0;
    PlatformRect Source;
};
extern LargePictureState LargePicture;

// The ShowLargePicture command with its payload text "name,mode,duration,".
void StartLargePicture(const char* payload);
int LargePictureStep();

// Marks every gallery slot named name as seen in "image.see".
void RecordSeenPicture(const char* name);

// The PlayStoryVideo command: plays "story\name"; the event goes on when it
// ends or cannot be played.
void StartStoryVideo(const char* name);
int StoryVideoWait();
int StoryVideoFinished();

// While F is held on story screens and in the workroom: the six stats in
// green at the top left of BackBuffer. With StatusOverlayBacking (the
// setting "stats-backing", on by default) they stand a little in from the
// edge on a panel of the dialogue box's look; off, straight on the picture
// at its left edge, as the original drew them.
void DrawStatusOverlay();
extern bool StatusOverlayBacking;
