// clock.h: time, the frame's pace and the calendar.
//
// The real backend's clock is the machine's monotonic clock; the headless
// one is virtual and moves only when the game waits or a frame ends, so a
// scripted run gives the same frames on any machine.
#pragma once

#include <cstdint>

// Milliseconds on a monotonic clock (wraps after 49 days, as timeGetTime).
uint32_t PlatformTimeMs();

// Returns once PlatformTimeMs() has reached deadline (unsigned comparison of
// the difference). The real backend sleeps for most of the wait instead of
// spinning; the headless one moves its virtual clock forward.
void PlatformWaitUntil(uint32_t deadline);

// Sleeps about ms milliseconds (the virtual clock moves on headless).
void PlatformSleep(uint32_t ms);

// Called once per frame before the frame is paced. The headless clock moves
// forward by the scripted frame length here; the real clock ignores it.
void PlatformFrameBoundary();

// The headless frame length in milliseconds (default 15). Ignored by the
// real backend, whose frames last as long as they take.
void PlatformSetFrameLength(uint32_t ms);

// A moment of the local calendar: weekday 0 is Sunday.
struct PlatformLocalTime {
    int year, month, day, hour, minute, second, weekday;
};

// The local date and time now.
PlatformLocalTime PlatformGetLocalTime();

// Seconds since 1970, for seeding the random generator.
uint32_t PlatformUnixTime();
