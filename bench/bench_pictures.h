// bench_pictures.h: the pictures the screen benchmarks pack into archives:
// a gradient that no colour key or blend can skip.
#pragma once

#include <cstdint>
#include <string>

#include "display/image_archive.h"
#include "platform/big5.h"

inline ImageArchiveImage BenchPicture(const std::string& utf8Name, int w, int h,
                                      uint8_t alpha = 255) {
    ImageArchiveImage img;
    img.Name = Big5FromUtf8(utf8Name);
    img.Width = w;
    img.Height = h;
    img.Pixels.resize(size_t(w) * h * 4);
    for (size_t i = 0; i < img.Pixels.size(); i += 4) {
        img.Pixels[i] = static_cast<uint8_t>(i / 4 % 251);
        img.Pixels[i + 1] = static_cast<uint8_t>(i / 2048);
        img.Pixels[i + 2] = 90;
        img.Pixels[i + 3] = alpha;
    }
    return img;
}
