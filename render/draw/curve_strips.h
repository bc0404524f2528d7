// Built strips of ink curves kept between frames, so that a redraw copies
// each unchanged curve's vertices instead of building them again.
// - An entry is found by the curve, its width factor and its alpha (a curve
//   drawn twice in a frame, say as itself and as a halo, keeps both), and is
//   valid while every input of the build is bit for bit the one it was built
//   from: the polyline of each Bezier segment at the view scale, the closing
//   width, the colours and fade values, selection, width factor, pan and the
//   window transform. An edited curve, a zoom, a scroll or a new in-between
//   (a new curve, perhaps at a freed curve's address) is therefore rebuilt,
//   whatever the caller knows about it.
// - Entries used neither in this frame nor in the one before are dropped, so
//   the cache holds the curves on screen (in-betweens played through leave
//   no trail).
#pragma once

#include <vector>

#include "render/draw/curve_mesh.h"

// Everything a curve's strip is built from besides its polyline.
struct StripParams {
  double widthFactor = 1;
  int panX = 0, panY = 0;
  double zoom = 1;
  bool selected = false;
  Color colour;
};

// Calls build(StripBuilder&) to make the strip of the curve when the kept one
// is not valid for these inputs (see the file comment); returns the strip.
// pre: the curve's Bezier chain is current (BSpline::updateBez).
template <typename Build>
const std::vector<MeshVertex>& curveStrip(BSpline* curve, const StripParams& params,
                                          const MeshTransform& transform, Build build);

// Starts a new frame for the age of entries; drops those unused for a while.
void ageCurveStrips();
// Number of strips kept, and dropping them all (for tests: the next draw
// builds every strip anew).
size_t keptCurveStripCount();
void dropCurveStrips();

// Implementation.
namespace stripcache {
struct Entry {
  std::vector<double> inputs;  // bit copy of the inputs the strip was built from
  std::vector<MeshVertex> strip;
};
// The entry of the curve at this width factor and alpha, and whether its
// inputs equal the current ones (the entry then holds them in any case; when
// they differ, its strip is empty, with room for the new one).
Entry& lookUp(BSpline* curve, const StripParams& params, const MeshTransform& transform,
              bool* outValid);
}  // namespace stripcache

template <typename Build>
const std::vector<MeshVertex>& curveStrip(BSpline* curve, const StripParams& params,
                                          const MeshTransform& transform, Build build) {
  bool valid = false;
  stripcache::Entry& entry = stripcache::lookUp(curve, params, transform, &valid);
  if (!valid) {  // lookUp emptied the strip
    // The inputs are held aside until the strip is complete: a build that
    // runs out of memory leaves none, so the next look-up builds again
    // instead of taking the part built as current.
    std::vector<double> inputs;
    inputs.swap(entry.inputs);
    double alpha = params.selected ? 1.0 : params.colour.alphaD;
    StripBuilder builder(transform, alpha, &entry.strip);
    build(builder);
    entry.inputs.swap(inputs);
  }
  return entry.strip;
}
