// Curves: rational cubic Bezier segments, B-spline strokes and stroke fitting.
#pragma once

#include "bezcurve.h"  // BezCurve, makeContinuous            (bezcurve.cpp)
#include "blend.h"     // knot correspondence of two curves    (blend_*.cpp)
#include "flags.h"     // kind, state, request and transform bits
#include "bspline.h"   // BSRatPoint, BSpline                  (bspline*.cpp, bspline_fit.cpp)
#include "solver.h"    // Solver, solver, dense linear solvers (solver.cpp, linear.cpp)
#include "values.h"    // Color, PointList, geometry functions (values.cpp)
#include "region.h"    // CurveSource, BSRegion                (region.cpp, region_outline.cpp)
#include "names.h"     // names, colours, PPM, raster masks    (names.cpp, colors.cpp, raster_mask.cpp)
#include "tolerances.h" // named tolerances shared across files
