// map.h: the world map's declarations are in screens/screens.h, the one
// header through which screens name each other; the table of places is in
// game/places.h.
#pragma once

#include "screens/screens.h"
