// synth.h: the demo's music and effects, from note lists to RIFF WAVE files.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SynthSong {
    std::string out; // game path of the WAV file, "wav\\start.wav"
    int rate = 22050;
    int channels = 2;
    double tempo = 100;           // beats per minute
    bool loop = false;            // the sound that rings past the end is folded into the start
    double lengthBeats = 0;       // 0: the end of the longest track
    std::vector<int16_t> samples; // interleaved, filled by RenderSong
};

// Reads a note list (data/demo/sound/*.txt) and renders it. On failure
// *error names the file, the line and the reason.
bool ReadSong(const std::string& hostPath, SynthSong* song, std::string* error);

// The bytes of a PCM 16-bit RIFF WAVE file holding the song's samples.
std::vector<uint8_t> WaveFileBytes(const SynthSong& song);
