// clip_fixtures.h: small AVI clips that the tests make through FFmpeg's
// encoders: solid pictures whose colour changes with each picture, and a
// tone.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/video_writer.h"

// The colour of picture i (RGB).
inline void ClipColour(int i, uint8_t rgb[3]) {
    static const uint8_t colours[4][3] = {
        {230, 40, 40}, {40, 200, 60}, {50, 60, 220}, {230, 220, 60}};
    for (int c = 0; c < 3; ++c)
        rgb[c] = colours[i % 4][c];
}

// frames pictures of width x height at fps, with a tone of the same length
// in audioCodec ("" for none). False when the encoders are missing.
inline bool WriteClip(const std::string& hostPath, const std::string& videoCodec,
                      const std::string& audioCodec, int frames, int width = 64, int height = 48,
                      int fps = 15) {
    VideoWriterOptions o;
    o.videoCodec = videoCodec;
    o.audioCodec = audioCodec;
    o.width = width;
    o.height = height;
    o.framesPerSecond = fps;
    o.frameCount = frames;
    o.audioRate = 22050;
    o.audioChannels = 1;
    std::vector<int16_t> tone(static_cast<size_t>(frames) * 22050 / fps);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(8000 * std::sin(i * 2 * 3.14159265 * 440 / 22050));
    auto draw = [&](int index, uint8_t* rgba) {
        uint8_t rgb[3];
        ClipColour(index, rgb);
        for (int p = 0; p < width * height; ++p) {
            rgba[p * 4] = rgb[0];
            rgba[p * 4 + 1] = rgb[1];
            rgba[p * 4 + 2] = rgb[2];
            rgba[p * 4 + 3] = 255;
        }
    };
    std::string error;
    return WriteVideo(hostPath, o, draw, tone, &error);
}
