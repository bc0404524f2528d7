// The pencil level block's body in scene and level files.
// Not written yet: saving writes no body and reports 0, loading reads nothing
// and reports 0.
#include "model/pencil_level.h"

int ZVPencilObject::saveTypePencil(FILE*) { return 0; }

int ZVPencilObject::loadTypePencil(FILE*) { return 0; }
