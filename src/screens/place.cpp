// place.cpp: where the fox is. The new game, the new day, the map and the
// cave passage set it; the day cycle and the place screens read it.
#include "screens/screens.h"

const char* CurrentPlace = nullptr;
