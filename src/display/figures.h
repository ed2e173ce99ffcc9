// figures.h: the animated figures of the world map. An animation is a loop
// of frames; each frame is a stack of textured quads, one per layer, drawn
// by Device3D straight into BackBuffer with the layer's blend factors and
// diffuse colour. Animations and their 256 x 256 textures come from a
// figure file ("par\leader.par").
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <vector>

#include "display/figure_file.h"
#include "draw/device3d.h"

struct FigureTexture {
    char Name[FigureNameSize] = {};
    std::list<std::array<uint8_t, FigureTextureRecordSize>> Records; // newest first
    Texture3D* Surface = nullptr; // may be absent: the layer is drawn untextured
};

struct FigureLayer {
    std::vector<FigureFrameItem> Frames; // frame count items
    const Texture3D* Texture = nullptr;  // the texture's surface, or none
};

struct FigureAnimation {
    int32_t FrameCount = 0;
    int32_t FrameDuration = 0;     // milliseconds
    std::list<FigureLayer> Layers; // the reverse of the file order
};

// One vertex of the animated figure's pre-transformed quad.
struct FigureVertex {
    float x = 0, y = 0, z = 0, rhw = 0; // screen position, depth, reciprocal w
    uint32_t diffuse = 0, specular = 0;
    float tu = 0, tv = 0;
};

// The figure quad: InitEngine sets depth 0.5 and reciprocal w 0.5, colours
// and texture coordinates 0; AnimateFigure fills in the rest per frame.
extern FigureVertex FigureQuad[4];

// Every texture loaded, newest first; a name is loaded once per run.
extern std::list<FigureTexture> FigureTextures;
// Every animation loaded, newest first; each LoadFigure adds one.
extern std::list<FigureAnimation> FigureAnimations;

// What a screen keeps for each figure it shows. Zeroed storage is a valid
// record without an animation.
struct FigureRecord {
    FigureAnimation* Animation = nullptr;
    float X = 0, Y = 0; // BackBuffer pixels
    int32_t Frame = 0;
    int32_t Clock = 0; // milliseconds left of the current frame
};

// Screens: loads animationName from filePath into record at (x, y), frame 0.
// Returns 1 when found; on 0 the record keeps its animation and position.
int LoadFigure(FigureRecord* record, const char* filePath, const char* animationName, float x,
               float y);

// Reads one animation (and the textures it names, once each) from a figure
// file; null when the file is missing or damaged (with a message) or the
// name is not in it (silently).
FigureAnimation* LoadFigureAnimation(const char* filePath, const char* animationName);

// Advances the record's clock by elapsedMs and draws its current frame on
// Device3D. The caller has begun the scene and set culling off and alpha
// blending on. A record without an animation is left alone; an animation
// with no frames or a zero duration stays on its first frame.
void AnimateFigure(FigureRecord* record, int32_t elapsedMs);

// Only the advance of AnimateFigure (the tests and the map's walk use it).
void AdvanceFigure(FigureRecord* record, int32_t elapsedMs);

// Shutdown and loading a saved game: frees every animation. Records that
// pointed into the list must be loaded again.
void FreeAllFigureAnimations();

// Shutdown: frees every texture and its surface.
void FreeAllFigureTextures();
