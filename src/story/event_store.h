// event_store.h: the story events in memory, the automatic choice of an
// event for a place and time, and the stack of running events.
//
// ResidentEvents hold every event of "story\story.sty", read at start-up;
// LoadedEvents the single events screens read on demand, each marked with
// the screen's Tag. Both lists run newest first, so among events of one name
// the one read last is found.
#pragma once

#include <cstdint>
#include <list>

#include "frame/frame.h"
#include "story/story_file.h"

extern std::list<StoryEvent> ResidentEvents;
extern std::list<StoryEvent> LoadedEvents;

// A running event: the next command to execute (null when none is left),
// the event's Name (borrowed), and the screen to install when it ends.
struct RunnerFrame {
    const StoryEvent* Event = nullptr; // borrowed: the list that holds it owns it
    const EventCommand* Cursor = nullptr;
    const char* Name = nullptr;
    ScreenProc Return = nullptr;
};

// Top first. An event is not freed while a frame borrows it.
extern std::list<RunnerFrame> RunnerStack;

// Overwritten by every StartEvent; the dialogue reads it when the player
// comes back from the game menu.
extern int MenuButtonAllowed;

// Start-up: both lists and the stack empty, no story pictures,
// MenuButtonAllowed 0.
void ResetStoryEngine();

// Start-up: reads every event of the file and puts each in front of
// ResidentEvents. A missing or damaged file shows its message and adds
// nothing.
void LoadStoryFile(const char* path);

// Screens: one event of a story file into LoadedEvents with the given tag:
// the stored one when name is given and already loaded under tag; else the
// file's first event of that name (its last when none has the name), or
// without a name the event at a random position (an earlier event with an
// empty name is taken instead). Null when the file is missing, damaged or
// empty.
StoryEvent* LoadStoryEvent(const char* path, const char* name, uint32_t tag);

// The first event of LoadedEvents with this Tag and, when name is given,
// exactly this Name.
StoryEvent* FindLoadedEvent(const char* name, uint32_t tag);

// The first event of ResidentEvents named exactly name.
StoryEvent* FindResidentEvent(const char* name);

// Screens starting their own flow: frees every loaded event that no runner
// frame borrows.
void FreeLoadedEvents();

// Frees the loaded events of one tag; the events that runner frames borrow
// stay.
void ForgetLoadedEvents(uint32_t tag);

// The resident event to run now at a place: the qualifying event of the
// largest Priority, the first met on equal priority (the later in the file).
StoryEvent* ChooseEventForPlace(const char* place);

// Pushes a frame for event, or for the resident event fallbackName when
// event is null, and sets MenuButtonAllowed. Without either it shows
// "沒有這個事件" (caption "Yunmira") and returns null, pushing nothing.
RunnerFrame* StartEvent(const StoryEvent* event, const char* fallbackName, ScreenProc returnProc,
                        int menuButton);

// A new game or a load (ResetGame): no running event, no loaded event, the
// menu button off, the story screen back at its runner with no dialogue.
// The resident events stay, and so do the story screen's pictures
// (StopAllEvents drops those).
void ResetRunningStory();

// The top frame or null; save stores its event's name.
RunnerFrame* RunningEvent();

// Pops every frame, frees the loaded image records and forgets the story
// screen's pictures. The runner calls it when the last frame ends.
void StopAllEvents();

// Pops every frame without touching pictures (part of StopAllEvents).
void PopAllRunnerFrames();

// Empties both lists, the stack and MenuButtonAllowed without touching
// pictures (part of ResetStoryEngine).
void ClearStoryStore();

// Exit: frees both lists, then StopAllEvents.
void FreeStoryEngine();
