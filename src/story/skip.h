// skip.h: skipping what was read, a comfort of the port's own. While
// skipping is wanted, a dialogue page that had been seen before it was
// shown this time (in this game or an earlier one, story/seen_pages.h)
// turns in the frame after it was shown, as a click on it would; it is
// drawn and recorded in the dialogue history like any other. A page not
// seen before waits for the player, unless SkipUnseen is set. The keys are
// the app's (app/comforts.h): Ctrl held sets SkipHeld, S switches
// SkipToggled, which every stop (an unseen page, a choice, any other screen)
// switches off again. Neither is ever on by itself.
#pragma once

// Ctrl is held (the app sets it each frame).
extern bool SkipHeld;
// S switched skipping on.
extern bool SkipToggled;
// The option: unseen pages are skipped too ("skip-unseen" in the port's
// settings).
extern bool SkipUnseen;

// Ctrl held or S on.
bool SkipWanted();

// Whether skipping turns pages now: it is wanted and the story screen runs
// its event or shows a page it may turn. The state JSON reports it.
bool SkippingNow();
