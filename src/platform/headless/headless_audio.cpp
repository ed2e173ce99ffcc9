// headless_audio.cpp: sound buffers without a device. Each buffer knows how
// long it lasts; its play position is the virtual clock's time since it was
// started, so a sound ends after as many frames as it would take to hear it.
//
// When the run keeps what it would have sounded like (PlatformCaptureAudio),
// every buffer and the stream also go through the mixer, which mixes the
// virtual time up to each change before the change is made; closing the
// device writes it all as a WAVE file. Whether a sound still plays is
// answered by the clock either way, so keeping the sound changes nothing
// the game sees.
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/audio_backend.h"
#include "platform/audio_mixer.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

struct Buffer {
    uint64_t frames = 0; // sample frames of the sound
    uint32_t rate = 1;
    uint32_t startMs = 0;
    bool playing = false;
    bool loop = false;
    int voice = 0; // the mixer's, while the sound is kept
};

std::map<int, Buffer> Buffers;
int NextHandle = 1;

// The kept sound: where it goes, the mixed samples, and the virtual time
// it starts at.
std::string CapturePath;
std::vector<int16_t> Captured;
uint32_t CaptureStartMs = 0;

bool Capturing() {
    return !CapturePath.empty();
}

// Mixes the frames of the virtual time that passed since the last change.
void CatchUp() {
    if (!Capturing()) return;
    uint64_t due = static_cast<uint64_t>(PlatformTimeMs() - CaptureStartMs) * MIXER_RATE / 1000;
    uint64_t have = Captured.size() / MIXER_CHANNELS;
    if (due <= have) return;
    size_t n = static_cast<size_t>(due - have);
    Captured.resize(Captured.size() + n * MIXER_CHANNELS);
    MixerMix(Captured.data() + have * MIXER_CHANNELS, n);
}

void PutU32(std::vector<uint8_t>* out, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void WriteCaptured() {
    std::vector<uint8_t> wave;
    uint32_t bytes = static_cast<uint32_t>(Captured.size() * sizeof(int16_t));
    auto tag = [&](const char* id) { wave.insert(wave.end(), id, id + 4); };
    tag("RIFF");
    PutU32(&wave, 36 + bytes);
    tag("WAVE");
    tag("fmt ");
    PutU32(&wave, 16);
    PutU32(&wave, 1 | MIXER_CHANNELS << 16); // PCM, stereo
    PutU32(&wave, MIXER_RATE);
    PutU32(&wave, MIXER_RATE * MIXER_CHANNELS * 2);
    PutU32(&wave, (MIXER_CHANNELS * 2) | 16 << 16); // block align, bits
    tag("data");
    PutU32(&wave, bytes);
    for (int16_t s : Captured) {
        wave.push_back(static_cast<uint8_t>(s));
        wave.push_back(static_cast<uint8_t>(static_cast<uint16_t>(s) >> 8));
    }
    if (!WriteHostFileAtomic(CapturePath, wave.data(), wave.size()))
        std::fprintf(stderr, "yunmira: cannot write %s\n", CapturePath.c_str());
}

bool Open() {
    Buffers.clear();
    MixerReset();
    Captured.clear();
    CaptureStartMs = PlatformTimeMs();
    return true;
}

void Close() {
    if (Capturing()) {
        CatchUp();
        WriteCaptured();
        Captured.clear();
    }
    MixerReset();
    Buffers.clear();
}

int CreateBuffer(const PlatformWaveFormat& format, const uint8_t* data, size_t size) {
    Buffer b;
    b.frames = size / format.blockAlign;
    b.rate = format.samplesPerSec;
    std::vector<int16_t> samples;
    if (Capturing() && MixerConvert(format, data, size, &samples)) {
        CatchUp();
        b.voice = MixerAddVoice(std::move(samples));
    }
    int handle = NextHandle++;
    Buffers[handle] = b;
    return handle;
}

void ReleaseBuffer(int buffer) {
    auto it = Buffers.find(buffer);
    if (it == Buffers.end()) return;
    CatchUp();
    std::vector<int16_t> gone;
    MixerRemoveVoice(it->second.voice, &gone);
    Buffers.erase(it);
}

void Play(int buffer, bool loop) {
    auto it = Buffers.find(buffer);
    if (it == Buffers.end()) return;
    CatchUp();
    MixerPlay(it->second.voice, loop);
    it->second.startMs = PlatformTimeMs();
    it->second.playing = true;
    it->second.loop = loop;
}

void Stop(int buffer) {
    auto it = Buffers.find(buffer);
    if (it == Buffers.end()) return;
    CatchUp();
    MixerStop(it->second.voice);
    it->second.playing = false;
}

bool Playing(int buffer) {
    auto it = Buffers.find(buffer);
    if (it == Buffers.end()) return false;
    Buffer& b = it->second;
    if (!b.playing || b.loop) return b.playing;
    uint64_t elapsedMs = PlatformTimeMs() - b.startMs;
    if (elapsedMs * b.rate >= b.frames * 1000) b.playing = false;
    return b.playing;
}

void SetVolume(int buffer, int percent) {
    auto it = Buffers.find(buffer);
    if (it == Buffers.end()) return;
    CatchUp();
    MixerSetVolume(it->second.voice, percent);
}

// The stream: its frames are heard as the virtual clock passes, from the
// time they were queued on, as far as they have been queued.
uint64_t StreamTotal = 0;
uint64_t StreamBaseFrames = 0; // heard at StreamBaseMs
uint32_t StreamBaseMs = 0;

uint64_t Heard() {
    uint64_t heard = StreamBaseFrames + static_cast<uint64_t>(PlatformTimeMs() - StreamBaseMs) *
                                            AUDIO_STREAM_RATE / 1000;
    return heard < StreamTotal ? heard : StreamTotal;
}

bool OpenStream() {
    CatchUp();
    MixerOpenStream();
    StreamTotal = StreamBaseFrames = 0;
    StreamBaseMs = PlatformTimeMs();
    return true;
}

void QueueStream(const int16_t* samples, size_t frames) {
    CatchUp();
    if (Capturing()) MixerQueueStream(samples, frames);
    // Time that passed with nothing queued was silence, not sound to come.
    if (Heard() == StreamTotal) {
        StreamBaseFrames = StreamTotal;
        StreamBaseMs = PlatformTimeMs();
    }
    StreamTotal += frames;
}

uint64_t StreamPlayed() {
    return Heard();
}

uint64_t StreamQueued() {
    return StreamTotal - Heard();
}

void CloseStream() {
    CatchUp();
    std::vector<int16_t> gone;
    MixerCloseStream(&gone);
    StreamTotal = StreamBaseFrames = 0;
}

void SetStreamVolume(int percent) {
    CatchUp();
    MixerSetStreamVolume(percent);
}

} // namespace

void PlatformCaptureAudio(const std::string& hostPath) {
    CapturePath = hostPath;
}

const PlatformAudioBackend HeadlessAudioBackend = {
    .open = Open,
    .close = Close,
    .createBuffer = CreateBuffer,
    .releaseBuffer = ReleaseBuffer,
    .play = Play,
    .stop = Stop,
    .playing = Playing,
    .setVolume = SetVolume,
    .openStream = OpenStream,
    .queueStream = QueueStream,
    .streamPlayed = StreamPlayed,
    .streamQueued = StreamQueued,
    .closeStream = CloseStream,
    .setStreamVolume = SetStreamVolume,
};
