// blend_ops.h: the four variants of CopyRecordToSurface and BlendRecord
// (5-6-5, 5-5-5, 24-bit, 32-bit) and the choice among them.
#pragma once

#include <cstdint>

// Builds BlendTable for the display format and installs the matching pair of
// operations; a bit count without a variant installs the pair that draws
// nothing. Called by InitDisplaySurfaces.
void ChoosePixelFormatOps(int bitCount, uint32_t redMask);

// Frees BlendTable and installs the pair that draws nothing.
void ReleasePixelFormatOps();
