// game_state.cpp: the running game's record and flags.
#include "game/game_state.h"

#include <cstring>

// Holds the running game's record and story flags as globals; the reset rewrites the record alone
// and leaves StoryFlags as they are.
GameStateRecord GameState;
uint16_t StoryFlags[STORY_FLAG_COUNT];

void ResetGameState() {
    std::memset(&GameState, 0, sizeof GameState);
    GameState.Month = 3;
    GameState.Hour = 5;
    GameState.ManaLevel = 1;
    GameState.Money = 500;
    GameState.Day = 1;
    GameState.DayCount = 1;
}
