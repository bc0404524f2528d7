// The walk of the scene's flattened element list shared by frame drawing and
// picking.
#pragma once

#include "model/scene.h"

namespace sceneview {

// Entry i of the list for (pos, keyOnly) counted from its back (i = 0 the
// backmost) resp. its front; false when there is no such entry or no scene.
// The first entry of a walk (i = 0) asks the scene to check the clean-up
// levels' keys.
bool elementFromBack(Scene* s, int pos, int i, int keyOnly, SceneElement* out);
bool elementFromFront(Scene* s, int pos, int i, int keyOnly, SceneElement* out);
// Entries in the list as last built; 0 without a scene.
int elementCount(Scene* s);

}  // namespace sceneview
