// png.h: PNG files for pictures, screenshots and the content tools.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes width x height RGBA bytes (rows top to bottom) as a PNG file.
bool WritePngRgba(const std::string& hostPath, int width, int height, const uint8_t* rgba);

// The same picture as the bytes of a PNG file, for a writer of its own.
bool EncodePngRgba(int width, int height, const uint8_t* rgba, std::vector<uint8_t>* png);

// Reads a PNG file as RGBA bytes. Refuses pictures wider or taller than
// maxSide pixels. On failure *error says why.
bool ReadPngRgba(const std::string& hostPath, int maxSide, int* width, int* height,
                 std::vector<uint8_t>* rgba, std::string* error);
