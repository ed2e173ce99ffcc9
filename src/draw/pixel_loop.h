// pixel_loop.h: marks the loops that touch every pixel of a picture.
//
// Such a loop runs a hundred thousand times a call and has no branch worth a
// fuzzer's attention, yet under libFuzzer's coverage every turn of it calls
// back into the fuzzer; marked, it is left out of the coverage (the
// sanitizers still check every access), and a picture costs what it costs
// in the game.
#pragma once

#if defined(__clang__)
// Never inlined: a caller with coverage would take the loop's coverage with it.
#define PIXEL_LOOP __attribute__((no_sanitize("coverage"), noinline))
#else
#define PIXEL_LOOP
#endif
