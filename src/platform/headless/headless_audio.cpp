// headless_audio.cpp: sound buffers without a device. Each buffer knows how
// long it lasts; its play position is the virtual clock's time since it was
// started, so a sound ends after as many frames as it would take to hear it.
#include <map>

#include "platform/audio_backend.h"
#include "platform/clock.h"

namespace {

struct Buffer {
    uint64_t frames = 0; // sample frames of the sound
    uint32_t rate = 1;
    uint32_t startMs = 0;
    bool playing = false;
    bool loop = false;
};

std::map<int, Buffer> Buffers;
int NextHandle = 1;

bool Open() {
    Buffers.clear();
    return true;
}

void Close() {
    Buffers.clear();
}

int CreateBuffer(const PlatformWaveFormat& format, const uint8_t*, size_t size) {
    Buffer b;
    b.frames = size / format.blockAlign;
    b.rate = format.samplesPerSec;
    int handle = NextHandle++;
    Buffers[handle] = b;
    return handle;
}

void ReleaseBuffer(int buffer) {
    Buffers.erase(buffer);
}

void Play(int buffer, bool loop) {
    auto it = Buffers.find(buffer);
    if (it == Buffers.end()) return;
    it->second.startMs = PlatformTimeMs();
    it->second.playing = true;
    it->second.loop = loop;
}

void Stop(int buffer) {
    auto it = Buffers.find(buffer);
    if (it != Buffers.end()) it->second.playing = false;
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
    StreamTotal = StreamBaseFrames = 0;
    StreamBaseMs = PlatformTimeMs();
    return true;
}

void QueueStream(const int16_t*, size_t frames) {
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
    StreamTotal = StreamBaseFrames = 0;
}

} // namespace

const PlatformAudioBackend HeadlessAudioBackend = {
    .open = Open,
    .close = Close,
    .createBuffer = CreateBuffer,
    .releaseBuffer = ReleaseBuffer,
    .play = Play,
    .stop = Stop,
    .playing = Playing,
    .openStream = OpenStream,
    .queueStream = QueueStream,
    .streamPlayed = StreamPlayed,
    .streamQueued = StreamQueued,
    .closeStream = CloseStream,
};
