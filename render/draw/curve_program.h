// The fragment program of the curve mesh: the composite alpha P(u, v, a) of
// curve_mesh.h computed for each pixel from the interpolated u, v (window
// pixels) and a, in place of a texture lookup. The software renderer spends
// much of a frame sampling textures (a 3D one for translucent curves); this
// costs a few arithmetic operations, is exact at every alpha and needs no
// texture per alpha.
#pragma once

#include "render/renderer.h"

// The program of the current context, made on first use; 0 when the context
// cannot run it (the mesh then reads the textures), or while the program is
// not allowed.
GLuint curveProgram();
// Whether the program may be used (on by default); off draws through the
// textures, as a context without fragment programs does.
void allowCurveProgram(bool allowed);
bool hasCurveProgram();
// Draws with the program from now on (on), or with the fixed functions.
// pre: hasCurveProgram() for on.
void useCurveProgram(bool on);
