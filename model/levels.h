// Levels and key frames: the chief header of the level kinds.
#pragma once

#include "model/base_object.h"    // ZVBaseObject, ZVBaseFrame, timeline (base_object.cpp, timeline.cpp)
#include "model/level_kind.h"     // ZVLevelKind, ZVTweenedObject: the shape the kinds share
#include "model/undo.h"           // UndoZVObject, the per-level undo ring (undo.cpp)
#include "model/camera_level.h"   // ZVCameraObject (camera_level*.cpp)
#include "model/pencil_level.h"   // ZVPencilObject (pencil_level*.cpp)
#include "model/character_frame.h"  // ZVCharacterFrame (character_frame*.cpp)
#include "model/raster_level.h"   // ZVRasterObject (raster_level*.cpp)
#include "model/character_level.h"  // ZVCharacterObject (character_*.cpp, sk_solver.cpp)
