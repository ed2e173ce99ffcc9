// sound.h: music and sound effects from WAVE files.
//
// Every file played gets one entry holding one sound buffer with the whole
// sound; entries stay in SoundList and are found again by file name, so a
// file is read once until ReleaseAllSounds, and the same file never sounds
// twice at once (playing it again restarts it). Two switches, music and
// effects, are kept here; the engine loads and saves them, the hot keys and
// the sound options screen change them. Three volumes of the port's own,
// for the music, the effects (every sound that is not the current music)
// and the videos' sound, scale what is heard apart from the switches. Every
// box of this module is captioned "DS Error".
#pragma once

#include <cstdint>
#include <list>
#include <string>

#include "platform/audio.h"

struct SoundEntry {
    int32_t inUse = 0; // 1 once the entry holds a loaded sound
    PlatformWaveFormat format;
    std::string fileName; // the path exactly as the caller passed it (Big5)
    int buffer = 0;       // the platform sound buffer, 0 while not loaded
};

// Every entry, oldest first; new entries are appended at the tail.
extern std::list<SoundEntry> SoundList;
// The current background music, or null.
extern SoundEntry* CurrentMusic;
// Loop flag of the last requested start of the music.
extern int32_t MusicLoop;

// No sounds, no device, no current music, both switches on, every volume
// 100. Called first thing by InitEngine.
void ResetSound();

// Opens the sound device. Called by InitEngine after the display. Returns 1,
// or 0 after "無法建立主要裝置" when no device (not even a silent one) opens.
int InitSound();

// ReleaseAllSounds, then closes the device. Called by ShutdownEngine.
void ShutdownSound();

// Finds the loaded entry of path or reads the file into an entry. Null when
// the file does not exist (no message) or cannot be read (its message).
SoundEntry* LoadSound(const char* path);

// An effect: loads path and plays it from its start (looping when loop is
// not 0). Null, and nothing loaded, while effects are off.
SoundEntry* PlaySoundFile(const char* path, int loop);

// Plays path once and returns when it has ended (at once while effects are
// off). The game stands still meanwhile: screens call it for short sounds.
void PlaySoundAndWait(const char* path);

// 1 while the entry's buffer plays; 0 for null or while effects are off.
int IsSoundPlaying(const SoundEntry* entry);

// 1 while the entry's buffer plays, whatever the switches say. The state
// JSON reports it.
int SoundBufferPlaying(const SoundEntry* entry);

// Stops the loaded sound of path (the newest entry of that name).
void StopSoundFile(const char* path);

// Stops every loaded sound, music included; all stay loaded.
void StopAllSounds();

// Stops and frees every loaded sound; there is no current music afterwards.
// Screens call it when they hand over to a screen with other sounds.
void ReleaseAllSounds();

// Changes the background music to path (null: stops the music, which stays
// current). The same file as the current music is neither reloaded nor
// restarted. When start is not 0 the music starts looping.
SoundEntry* PlayMusic(const char* path, int start);

// Starts the current music from its beginning unless it plays already or
// music is off; remembers loop for the music switch.
void RestartMusic(int loop);

// The music switch: switching on starts the current music from its
// beginning (even while it plays), switching off stops it.
void SetMusicEnabled(int on);
void ToggleMusic();
int MusicEnabled();

// The effects switch: sounds already playing go on either way.
void SetEffectsEnabled(int on);
void ToggleEffects();
int EffectsEnabled();

// The volumes of the music, of the effects (every sound that is not the
// current music) and of the videos' sound, 0 to 100 in steps of 10 (a value
// between is rounded to the nearest step; the default is 100). A change is
// heard at once, without a jump, in what plays now. The switches stay as
// they are: a volume of 0 is silence with the music still "on".
enum VolumeKind { VOLUME_MUSIC, VOLUME_EFFECTS, VOLUME_VIDEO, VOLUME_KINDS };
constexpr int VOLUME_STEP = 10;
void SetVolume(VolumeKind kind, int percent);
int Volume(VolumeKind kind);
