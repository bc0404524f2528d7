// The fragment program of the curve mesh: the composite alpha P(u, v, a) of
// curve_mesh.h computed for each pixel from the interpolated u, v (window
// pixels) and a, in place of a texture lookup. The software renderer spends
// much of a frame sampling textures; this costs a few arithmetic operations,
// is exact at every alpha and needs no texture per alpha.
#pragma once

#include "render/renderer.h"

// The program of the current context, compiled on first use; 0 when the
// context has no shading language (the mesh then reads the textures), or
// while the program is not allowed.
GLuint curveProgram();
// Whether the program may be used (on by default); off draws through the
// textures, as a context without the shading language does.
void allowCurveProgram(bool allowed);
bool hasCurveProgram();
// Draws with the program from now on (on), or with the fixed functions.
// pre: hasCurveProgram() for on.
void useCurveProgram(bool on);
