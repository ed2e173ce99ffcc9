// game_state.h: the record of the running game and the story flags. Both
// live for one game: a new game resets them, save and load write and read
// them whole.
#pragma once

#include <cstddef>
#include <cstdint>

// The one record of the running game. Its 1088 bytes are written whole into
// every save file, so the layout below is part of the save format.
struct GameStateRecord {
    char FoxName[64];     // Big5, zero-terminated; dialogue puts it for "AAAAAAAA"
    char TaskName[256];   // the accepted task's offer event; empty = no task
    char SavedPlace[256]; // the current place when the game was saved
    char SavedEvent[256]; // the story event running when saved; empty if none
    int32_t ManaLevel;
    int32_t Mana;
    int32_t Fame;
    int32_t Charm;
    int32_t Sin;
    int32_t Money;
    int32_t Book; // set by story events
    int32_t Month;
    int32_t Hour; // 5 when a day starts, the day ends at 21
    int32_t Day;
    int32_t DayCount; // 1 on the first day
    uint8_t Reserved[212];
};

static_assert(offsetof(GameStateRecord, FoxName) == 0);
static_assert(offsetof(GameStateRecord, TaskName) == 64);
static_assert(offsetof(GameStateRecord, SavedPlace) == 320);
static_assert(offsetof(GameStateRecord, SavedEvent) == 576);
static_assert(offsetof(GameStateRecord, ManaLevel) == 832);
static_assert(offsetof(GameStateRecord, Mana) == 836);
static_assert(offsetof(GameStateRecord, Fame) == 840);
static_assert(offsetof(GameStateRecord, Charm) == 844);
static_assert(offsetof(GameStateRecord, Sin) == 848);
static_assert(offsetof(GameStateRecord, Money) == 852);
static_assert(offsetof(GameStateRecord, Book) == 856);
static_assert(offsetof(GameStateRecord, Month) == 860);
static_assert(offsetof(GameStateRecord, Hour) == 864);
static_assert(offsetof(GameStateRecord, Day) == 868);
static_assert(offsetof(GameStateRecord, DayCount) == 872);
static_assert(offsetof(GameStateRecord, Reserved) == 876);
static_assert(sizeof(GameStateRecord) == 1088);

extern GameStateRecord GameState;

constexpr int STORY_FLAG_COUNT = 120;

// Flag N is word N; story conditions use 1..119, flag 61 holds the ending
// type written each morning.
extern uint16_t StoryFlags[STORY_FLAG_COUNT];
static_assert(sizeof(StoryFlags) == 240);

// A new game: every byte zero, then month 3, hour 5, mana level 1, 500
// money, day 1, day count 1. The new-game screen sets the rest.
void ResetGameState();
