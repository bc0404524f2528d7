// The clean-up level block's body in scene and level files.
// Not written yet: saving writes no body and reports 0, loading reads nothing
// and reports 0.
#include "model/character_frame.h"
#include "model/character_level.h"

int ZVCharacterObject::saveTypeCharacter(FILE*) { return 0; }

int ZVCharacterObject::loadTypeCharacter(FILE*) { return 0; }
