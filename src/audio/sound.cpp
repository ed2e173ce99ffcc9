// sound.cpp: the sound list, the music and the switches.
#include "audio/sound.h"

#include <cstdio>
#include <vector>

#include "audio/wave.h"
#include "platform/big5.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/message_box.h"

// Loads WAVE files into platform sound buffers and plays them as effects or as the one current
// music. LoadSound feeds both paths: it finds an entry by name or has ReadIntoEntry read, parse
// and buffer the file, and PlaySoundEntry then sets the volume and starts it. CurrentMusic points
// into SoundList, whose nodes do not move as the list grows, so entry pointers hold until the list
// is cleared. The switches decide whether a sound starts, while the volumes only scale it.
std::list<SoundEntry> SoundList;
SoundEntry* CurrentMusic = nullptr;
int32_t MusicLoop = 0;

namespace {

constexpr const char* SoundCaption = "DS Error";
// The largest sound file read; longer music would not fit a static buffer.
constexpr long MaxWaveBytes = 1L << 30;

bool DeviceOpen = false;
int32_t MusicSwitch = 1;
int32_t EffectsSwitch = 1;
int MusicPercent = 100, EffectsPercent = 100, VideoPercent = 100;

// Rounds to the nearest step, then clamps: 44 gives 49 / 10 * 10 = 40, 45 gives 50, and 106 gives
// 110, cut to 100. Anything negative is 0.
int Step(int percent) {
    int p = (percent + VOLUME_STEP / 2) / VOLUME_STEP * VOLUME_STEP;
    return percent < 0 ? 0 : p > 100 ? 100 : p;
}

// The music's volume for the current music, the effects' for every other.
void ApplyVolume(const SoundEntry* entry) {
    if (entry && entry->buffer)
        PlatformSetSoundBufferVolume(entry->buffer,
                                     entry == CurrentMusic ? MusicPercent : EffectsPercent);
}

void SoundErrorBox(const char* big5) {
    PlatformMessageBox(big5, SoundCaption, MB_OK);
}

// A sound file's failure: the box has no place for the file's name, so
// standard error gets the name with the reason.
void SoundFileError(const char* path, WaveResult result) {
    std::fprintf(stderr, "yunmira: %s: %s\n", Utf8FromBig5(path).c_str(),
                 Utf8FromBig5(WaveResultMessage(result)).c_str());
    SoundErrorBox(WaveResultMessage(result));
}

// A null entry is ignored, so callers can pass on LoadSound's result unchecked. The volume is set
// before the start, so the sound begins at the right level.
void PlaySoundEntry(SoundEntry* entry, int loop) {
    if (!entry) return;
    ApplyVolume(entry);
    PlatformPlaySoundBuffer(entry->buffer, loop != 0);
}

void StopEntry(SoundEntry* entry) {
    if (entry) PlatformStopSoundBuffer(entry->buffer);
}

// Reads the whole file; false when it cannot be read as one.
bool ReadWhole(const char* path, std::vector<uint8_t>* bytes) {
    int file = FileOpen(path, FILE_READ);
    if (file == FILE_ERROR) return false;
    long size = FileSize(file);
    bool ok = size >= 0 && size <= MaxWaveBytes;
    if (ok) {
        bytes->resize(static_cast<size_t>(size));
        // An empty file counts as read, with no FileRead call; ParseWave then refuses it for
        // having no RIFF chunk, so its message differs from that of an unreadable file.
        ok = size == 0 || FileRead(file, bytes->data(), size) == size;
    }
    FileClose(file);
    return ok;
}

// Reads path into entry's buffer; false after the failure's message.
bool ReadIntoEntry(const char* path, SoundEntry* entry) {
    std::vector<uint8_t> bytes;
    if (!ReadWhole(path, &bytes)) {
        SoundFileError(path, WAVE_NOT_OPENED);
        return false;
    }
    WaveSound wave;
    // Parsing comes before the entry is touched, so a bad file changes neither its format nor its
    // buffer.
    WaveResult r = ParseWave(bytes.data(), bytes.size(), &wave);
    if (r != WAVE_OK) {
        SoundFileError(path, r);
        return false;
    }
    entry->format = wave.format;
    if (entry->buffer) {
        PlatformReleaseSoundBuffer(entry->buffer);
        entry->buffer = 0;
    }
    // dataOffset counts from the file's first byte: with a 12-byte RIFF header, an 8-byte "fmt "
    // header and 16 bytes of format, the "data" header is at 36 and the samples start at 44.
    entry->buffer =
        PlatformCreateSoundBuffer(wave.format, bytes.data() + wave.dataOffset, wave.dataSize);
    if (!entry->buffer) {
        SoundErrorBox(MessageText("無法建立緩衝區"));
        return false;
    }
    return true;
}

} // namespace

void ResetSound() {
    SoundList.clear();
    CurrentMusic = nullptr;
    MusicLoop = 0;
    MusicSwitch = EffectsSwitch = 1;
    MusicPercent = EffectsPercent = 100;
    // The video volume goes through SetVolume because the platform has to be told; the other two
    // are applied to entries, and none are left here.
    SetVolume(VOLUME_VIDEO, 100);
}

int InitSound() {
    ReleaseAllSounds();
    MusicLoop = 0;
    if (!PlatformOpenAudio()) {
        SoundErrorBox(MessageText("無法建立主要裝置"));
        return 0;
    }
    DeviceOpen = true;
    return 1;
}

void ShutdownSound() {
    ReleaseAllSounds();
    if (DeviceOpen) PlatformCloseAudio();
    DeviceOpen = false;
}

SoundEntry* LoadSound(const char* path) {
    // The file must exist even when its sound is already loaded: once it is gone from the folder,
    // the call gives null.
    if (!path || !GameFileExists(path)) return nullptr;
    for (SoundEntry& e : SoundList)
        if (e.buffer && e.fileName == path) {
            e.inUse = 1;
            return &e;
        }
    SoundEntry* entry = nullptr;
    // Reusing the entry of a failed load keeps repeated failures from growing the list.
    for (SoundEntry& e : SoundList)
        if (!e.inUse) {
            entry = &e;
            break;
        }
    if (!entry) entry = &SoundList.emplace_back();
    // A failed load leaves the entry not in use, to be taken by a later load.
    if (!ReadIntoEntry(path, entry)) return nullptr;
    // The name is set only after a successful read, so a failed load is not found under the new
    // path.
    entry->fileName = path;
    entry->inUse = 1;
    return entry;
}

SoundEntry* PlaySoundFile(const char* path, int loop) {
    if (!EffectsSwitch) return nullptr;
    SoundEntry* entry = LoadSound(path);
    PlaySoundEntry(entry, loop);
    return entry;
}

void PlaySoundAndWait(const char* path) {
    if (!EffectsSwitch) return;
    SoundEntry* entry = PlaySoundFile(path, 0);
    // Sleeping a little between the looks costs nothing and lets the
    // headless clock run on.
    while (IsSoundPlaying(entry))
        PlatformSleep(2);
}

int IsSoundPlaying(const SoundEntry* entry) {
    if (!EffectsSwitch || !entry) return 0;
    return SoundBufferPlaying(entry);
}

int SoundBufferPlaying(const SoundEntry* entry) {
    return entry && PlatformSoundBufferPlaying(entry->buffer) ? 1 : 0;
}

void StopSoundFile(const char* path) {
    if (!path) return;
    for (auto it = SoundList.rbegin(); it != SoundList.rend(); ++it)
        if (it->inUse && it->fileName == path) {
            StopEntry(&*it);
            return;
        }
}

void StopAllSounds() {
    for (SoundEntry& e : SoundList)
        if (e.buffer) StopEntry(&e);
}

void ReleaseAllSounds() {
    for (SoundEntry& e : SoundList)
        if (e.buffer) PlatformReleaseSoundBuffer(e.buffer);
    // Every SoundEntry pointer a caller still holds is invalid from here on, which is why
    // CurrentMusic is cleared with the list.
    SoundList.clear();
    CurrentMusic = nullptr;
}

SoundEntry* PlayMusic(const char* path, int start) {
    if (!path) {
        StopEntry(CurrentMusic);
        return CurrentMusic;
    }
    if (!CurrentMusic || CurrentMusic->fileName != path) {
        StopEntry(CurrentMusic);
        // The volume depends on which entry is CurrentMusic, so the former music is remembered and
        // gets the effects' volume once it has lost that role. If the new file fails to load, the
        // old music is already stopped and CurrentMusic is null.
        SoundEntry* was = CurrentMusic;
        CurrentMusic = LoadSound(path);
        ApplyVolume(was);
        ApplyVolume(CurrentMusic);
    }
    if (start) RestartMusic(1);
    return CurrentMusic;
}

void RestartMusic(int loop) {
    // Stored before the early returns: a start requested while music is off still leaves its loop
    // flag for SetMusicEnabled to use later.
    MusicLoop = loop;
    if (!CurrentMusic || !MusicSwitch) return;
    if (SoundBufferPlaying(CurrentMusic)) return;
    PlaySoundEntry(CurrentMusic, loop);
}

void SetMusicEnabled(int on) {
    MusicSwitch = on ? 1 : 0;
    if (!CurrentMusic) return;
    if (MusicSwitch)
        PlaySoundEntry(CurrentMusic, MusicLoop);
    else
        StopEntry(CurrentMusic);
}

void ToggleMusic() {
    SetMusicEnabled(!MusicSwitch);
}

int MusicEnabled() {
    return MusicSwitch;
}

void SetEffectsEnabled(int on) {
    EffectsSwitch = on ? 1 : 0;
}

void ToggleEffects() {
    SetEffectsEnabled(!EffectsSwitch);
}

int EffectsEnabled() {
    return EffectsSwitch;
}

void SetVolume(VolumeKind kind, int percent) {
    switch (kind) {
    case VOLUME_MUSIC:
        MusicPercent = Step(percent);
        ApplyVolume(CurrentMusic);
        break;
    case VOLUME_EFFECTS:
        EffectsPercent = Step(percent);
        for (const SoundEntry& e : SoundList)
            if (&e != CurrentMusic) ApplyVolume(&e);
        break;
    // Any kind other than music or effects is taken as the video volume, as in Volume.
    default:
        VideoPercent = Step(percent);
        PlatformSetAudioStreamVolume(VideoPercent);
        break;
    }
}

int Volume(VolumeKind kind) {
    return kind == VOLUME_MUSIC     ? MusicPercent
           : kind == VOLUME_EFFECTS ? EffectsPercent
                                    : VideoPercent;
}
