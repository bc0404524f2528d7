// The image level block's body in scene and level files.
// Not written yet: saving writes no body and reports 0, loading reads nothing
// and reports 0.
#include "model/raster_level.h"

int ZVRasterObject::saveTypeRaster(FILE*) { return 0; }

int ZVRasterObject::loadTypeRaster(FILE*) { return 0; }
