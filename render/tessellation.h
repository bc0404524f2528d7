// Polygon fill through the GLU tessellator, recorded as a plain triangle list
// so that an unchanged outline is tessellated once and drawn from the list.
// - The tessellator's fans and strips are split into the same triangles they
//   stand for, so the list fills exactly the pixels the primitives would.
// - Vertices made by the combine callback live in a pool that is emptied when
//   the next polygon starts.
#pragma once

#include <vector>

#include "geometry/values.h"

// Fills out with x, y of three vertices per triangle (winding rule non-zero).
// Reports tessellation errors on stderr; the triangles made until then stay.
// An outline with a coordinate that is not finite or beyond 1e15 gives none.
void tessellateOutline(const SimplePoint3D* points, int count, std::vector<float>* out);
// The renderer's tessellator, created on first use.
struct GLUtesselator* rendererTessellator();
