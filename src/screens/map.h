// map.h: the world map's state: the place where the fox is, the two maps'
// place tables and their show rules, the fox's figures and the walk, the
// destination's gathering record and the pictures of the current place.
// The screens of the maps, the walk and the arrival are in screens.h.
#pragma once

#include <cstdint>

#include "display/figures.h"
#include "game/gather.h"
#include "platform/surface.h"
#include "screens/screens.h"

// CurrentPlace (screens.h) points into these tables, or into
// GameState.SavedPlace after a load.

struct MapPlace {
    const char* Name; // Big5
    int32_t X, Y;     // the highlight picture's corner and the figure's stand
};

constexpr int Map1PlaceCount = 12;
constexpr int Map2PlaceCount = 7;
// The two maps' places; the index is also the place's hot region.
const MapPlace* Map1Places();
const MapPlace* Map2Places();

// Whether place index of map (1 or 2) is shown at this day count and hour.
bool PlaceShown(int map, int index, int32_t dayCount, int32_t hour);

// The map (1 or 2) whose list holds name, or 0.
int MapOfPlace(const char* name);

// The five figures: standing, then the walks to the lower right, upper
// right, upper left and lower left; and the one drawn, or null.
enum { FigureStanding, FigureDownRight, FigureUpRight, FigureUpLeft, FigureDownLeft };
extern FigureRecord MapFigures[5];
extern FigureRecord* CurrentFigure;

// The walking figure for a walk from (sx, sy) to (tx, ty).
int WalkFigure(float sx, float sy, float tx, float ty);

// The walk's start, target and time walked so far (milliseconds).
extern float WalkStartX, WalkStartY, WalkTargetX, WalkTargetY;
extern int32_t WalkElapsed;

// The gathering record of the place clicked last, or null.
extern const GatherPlace* DestinationGather;

// The current place's day and night pictures, each may be null.
extern PlatformSurface* PlaceDayPicture;
extern PlatformSurface* PlaceNightPicture;

// Milliseconds the map prompt has been shown.
extern uint32_t PromptTimer;

// The position of CurrentPlace, (196, 173) without one; a name on neither
// map shows "沒有這個村莊" and stores nothing.
void FigurePosition(float* x, float* y);

// Place screens: releases the place pictures and loads those of
// CurrentPlace from "img\village.im4".
void LoadPlacePictures();

// Place screens: the night picture (from hour 19) or the day picture onto
// ComposeSurface at (0, 0), opaque; the other one when one is missing.
void DrawPlacePicture();

// The map's frame: the current figure, advanced by FrameTime, in a scene
// of Device3D; nothing without a figure or when the scene cannot begin.
void DrawFoxFigure();

// Exit: releases the place pictures.
void FreePlacePictures();
