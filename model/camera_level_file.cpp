// The camera level block's body in scene and level files.
// Not written yet: saving writes no body and reports 0, loading reads nothing
// and reports 0.
#include "model/camera_level.h"

int ZVCameraObject::saveTypeCamera(FILE*) { return 0; }

int ZVCameraObject::loadTypeCamera(FILE*) { return 0; }
