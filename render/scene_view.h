// What frame drawing and picking read of the open scene, in one place: the
// flattened element list, frame lookups by level and position, the camera
// frame at a position and the prompted source curve.
// - The element list is the scene's `elements` (front first), kept current
//   for the position being drawn by the scene. The renderer walks it from
//   the back.
// - keyOnly non-zero asks for the key frame at or before a position, zero for
//   the frame shown there (an in-between computed by its level).
#pragma once

#include "model/scene.h"

namespace sceneview {

// Entry i of the element list counted from its back (i = 0 the backmost), for
// position pos; false when there is no such entry or no scene.
bool elementFromBack(Scene* s, int pos, int i, int keyOnly, SceneElement* out);
// Entry i counted from the front.
bool elementFromFront(Scene* s, int pos, int i, int keyOnly, SceneElement* out);
// Entries in the list; 0 without a scene.
int elementCount(Scene* s);

// The level's frame at pos when the first level with that id is of that kind;
// null otherwise.
ZVCharacterFrame* characterFrame(Scene* s, int levelId, int pos, int keyOnly);
ZVPencilFrame* pencilFrame(Scene* s, int levelId, int pos, int keyOnly);
ZVRasterFrame* rasterFrame(Scene* s, int levelId, int pos, int keyOnly);

// The camera at pos: the first camera level's frame there; without one the
// scene centre, rotation 0 degrees, zoom 1.
void cameraInfo(Scene* s, int pos, double* x, double* y, double* rotationDeg, double* zoom);

// The prompted line: curve promptId of the current clean-up level's key
// frame at or before srcPos; null when there is none.
BSpline* sourceCurve(Scene* s);

}  // namespace sceneview
