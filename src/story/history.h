// history.h: the dialogue history, a comfort of the port's own: every
// dialogue page of the current game day as it was shown, and the choices
// made, kept in memory and shown in a panel of the dialogue box's look over
// a dimmed picture of the screen, on a dialogue page or a choice page. The
// game's own screens never read it.
//
// While HistoryEnabled is false nothing is recorded and the panel cannot be
// opened, so the story screen runs as it always did.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

// Most entries held; the oldest go first.
constexpr int HISTORY_MAX_ENTRIES = 300;

struct HistoryEntry {
    std::string Text;    // Big5: the page as drawn, or the choice's row text
    bool Choice = false; // a choice made rather than a page
    int32_t Day = 0;     // GameState DayCount when it was shown
    int Height = -1;     // pixels in the panel; -1 until measured
};

// Oldest first, newest last.
extern std::deque<HistoryEntry> DialogueHistory;

// Set by the port's settings at start-up.
extern bool HistoryEnabled;

// The first entry the open panel shows.
extern int HistoryFirst;

// Forgets every entry (a load, a new game).
void ClearDialogueHistory();

// A new dialogue text begins: its first page is recorded when drawn.
void NoteNewDialogue();

// DialogueDraw after drawing a page: records the text from page up to rest
// (null: to the end) once per page. An entry of another day than the last
// one empties the history first.
void RecordDialoguePage(const char* page, const char* rest);

// ChoiceStep when a row is picked: the row's text.
void RecordChoice(const char* text);

// Opens the panel over the picture last shown, at its end, and installs
// HistoryScreen; the story screen's state is left as it is, so closing the
// panel goes back to StoryScreen exactly where it was. Returns false (and
// does nothing) while the history is switched off.
bool OpenDialogueHistory();

// The panel's screen procedure: the wheel, Page Up and Page Down and the
// scroll bar scroll it; the wheel or Page Down past the end, a right click
// or Esc (when Esc is no hot key) closes it.
int HistoryScreen();

// The highest HistoryFirst can be: the first entry of the last panel-full.
// Measures the entries that are not yet measured.
int HistoryLastFirst();

// Frees the panel's picture (at shutdown).
void ReleaseHistoryPicture();
