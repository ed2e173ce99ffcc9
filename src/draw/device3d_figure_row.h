// device3d_figure_row.h: the rows of the figures' combination (texture times
// diffuse, the texture's alpha, blended by it, filtered and clamped), four
// pixels at a time. Each pixel goes through the same operations in the same
// order as in the one-pixel loop, so the two draw the same bits. Inside the
// platform only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "draw/device3d.h"
#include "draw/surface.h"

// One value in all four lanes.
struct FigureLanes {
    alignas(16) float v[4];
};

// A triangle's constants, set up once before its rows.
struct FigureTriangle {
    // The edges b-c, c-a and a-b: slope in y, the x they are measured from,
    // and whether a pixel exactly on the edge is outside (not a top or left
    // edge).
    FigureLanes dy[3], originX[3];
    bool onEdgeOutside[3] = {};
    FigureLanes area;
    // Per vertex a, b, c: depth, 1/w, texture coordinates, diffuse colour.
    FigureLanes z[3], rhw[3], tu[3], tv[3], red[3], green[3], blue[3];
    const Texture3D* texture = nullptr;
    PlatformSurface* target = nullptr;
    bool dither = false;
    float* depth = nullptr; // null without the depth test
    size_t depthPitch = 0;
    bool depthWrite = false;
    uint32_t depthFunc = 0;
};

// True when this build draws figure rows four pixels at a time.
bool FigureRowsAvailable();

// Draws the columns x0..x1-1 of row y. rowTerm holds each edge's term of the
// row; the columns are inside the target.
void DrawFigureRow(const FigureTriangle& tri, int y, int x0, int x1, const float rowTerm[3]);

// Fills all four lanes with v.
inline FigureLanes Lanes(float v) {
    return FigureLanes{{v, v, v, v}};
}
