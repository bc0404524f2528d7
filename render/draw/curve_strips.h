// Built strips of ink curves kept between frames, so that a redraw copies
// each unchanged curve's vertices instead of building them again.
// - An entry is found by the curve, its width factor and its alpha (a curve
//   drawn twice in a frame, say as itself and as a halo, keeps both), and is
//   valid while every input of the build is bit for bit the one it was built
//   from: the polyline of each Bezier segment at the view scale as it shows
//   in the view (viewPolyline), the closing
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

// A curve's segment polylines at the view scale as they show in the view
// (BezCurve::getViewSegPts): segment k's points are counts[k] points of pts,
// in chain order.
struct ViewPolyline {
  std::vector<SimplePoint3D> pts;
  std::vector<int> counts;
  double closingWidth = 0;  // width of the last segment's last control point
};

// Fills poly for the curve drawn at the zoom and width factor, panned, into
// the transform's view. Stretches whose drawing (half width, soft edge and a
// pixel's rounding) cannot reach the view keep only their end points, so a
// curve spanning far beyond the view is drawn from about the points it shows.
// pre: the curve's Bezier chain is current (BSpline::updateBez).
void viewPolyline(BSpline* curve, double zoom, double widthFactor, int panX, int panY,
                  const MeshTransform& transform, ViewPolyline* poly);

// Calls build(StripBuilder&) to make the strip of the curve when the kept one
// is not valid for these inputs (see the file comment); returns the strip.
// poly: the curve's polylines as drawn (viewPolyline).
template <typename Build>
const std::vector<MeshVertex>& curveStrip(BSpline* curve, const ViewPolyline& poly,
                                          const StripParams& params,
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
Entry& lookUp(BSpline* curve, const ViewPolyline& poly, const StripParams& params,
              const MeshTransform& transform, bool* outValid);
}  // namespace stripcache

template <typename Build>
const std::vector<MeshVertex>& curveStrip(BSpline* curve, const ViewPolyline& poly,
                                          const StripParams& params,
                                          const MeshTransform& transform, Build build) {
  bool valid = false;
  stripcache::Entry& entry = stripcache::lookUp(curve, poly, params, transform, &valid);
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
