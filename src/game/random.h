// random.h: the game's one random generator. Every random choice (events
// drawn from story files, gathered items, shop goods, gallery marks) takes
// its next value, so a run is repeated exactly from the same seed.
#pragma once

#include <cstdint>

// Starts the sequence from seed (the time in seconds, or --seed).
void SeedRandom(uint32_t seed);

// The next value, 0 to 32767: state = state * 214013 + 2531011, bits 16 to 30.
int NextRandom();
