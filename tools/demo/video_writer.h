// video_writer.h: making AVI files with FFmpeg's encoders, for the demo's
// videos, the tests' clips and the video benchmark. Not used by the game
// itself, which only decodes (platform/video.h).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct VideoWriterOptions {
    // FFmpeg encoder names: "mpeg4", "cinepak", "msvideo1", "mjpeg",
    // "rawvideo", ...; for the sound "pcm_s16le", "pcm_u8", "adpcm_ima_wav",
    // "adpcm_ms", "libmp3lame", or "" for a clip without sound.
    std::string videoCodec = "mpeg4";
    std::string audioCodec = "pcm_s16le";
    int width = 64, height = 48;
    int framesPerSecond = 15;
    int frameCount = 1;
    int64_t bitRate = 0; // 0: the encoder's default
    int audioRate = 22050;
    int audioChannels = 1;
};

// Fills one picture: width x height RGBA bytes, rows top to bottom.
using VideoFrameProc = std::function<void(int index, uint8_t* rgba)>;

// Writes an AVI file at hostPath: frameCount pictures drawn by drawFrame and
// the interleaved 16-bit samples (audioChannels per frame; cut or padded
// with silence to the clip's length). False with *error set when an encoder
// is missing or a step fails.
bool WriteVideo(const std::string& hostPath, const VideoWriterOptions& options,
                const VideoFrameProc& drawFrame, const std::vector<int16_t>& samples,
                std::string* error);

// True when this machine's FFmpeg has an encoder of that name.
bool HasVideoEncoder(const char* name);
