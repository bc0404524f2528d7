// Helpers shared by the element drawing files: side points of a polyline
// step, vertex batches sent as client arrays, and the two hatch stipples.
// A batch draws the same primitives the immediate-mode calls would (a quad
// chain as one triangle strip splits into the same triangles), with one
// call per primitive run instead of one call per vertex.
#pragma once

#include <cmath>
#include <vector>

#include "render/renderer.h"

// glFlush, except inside a FrameBatch, which flushes once when it ends. On a
// software renderer every flush hands the work so far to the rasterizer
// threads, which then pass over the whole window: one flush per element cost
// more than the drawing itself.
void flushUnlessBatched();
class FrameBatch {
public:
  FrameBatch();
  ~FrameBatch();  // flushes when the outermost batch ends
  FrameBatch(const FrameBatch&) = delete;
  FrameBatch& operator=(const FrameBatch&) = delete;
};

// Grey of the window around the paper while editing.
constexpr float editing_clear = 0.7f;

// Forgets every region fill kept from earlier frames (draw_regions.cpp).
void dropRegionFills();

const GLubyte* polyStippleMask1();
const GLubyte* polyStippleMask2();

// Colour of a vertex, 0..1.
struct RGBA {
  float r = 0, g = 0, b = 0, a = 1;
};

inline RGBA rgbaOf(const Color& c) {
  return RGBA{static_cast<float>(c.redD), static_cast<float>(c.greenD),
              static_cast<float>(c.blueD), static_cast<float>(c.alphaD)};
}

// Right and left points of polyline point p toward q at half width h, in
// pan-shifted units: right = p + h (dy, -dx), left = p - h (dy, -dx), with
// (dx, dy) the unit direction; a step shorter than 1e-7 uses q - p unscaled.
struct SidePair {
  double rx = 0, ry = 0, lx = 0, ly = 0;
};

inline void unitDirection(double px, double py, double qx, double qy, double* dx, double* dy) {
  *dx = qx - px;
  *dy = qy - py;
  double len = std::sqrt(*dx * *dx + *dy * *dy);
  if (len < 1e-7) len = 1.0;  // coincident points: the difference is used as it is
  *dx /= len;
  *dy /= len;
}

inline SidePair sidePoints(double px, double py, double dx, double dy, double h, int panX,
                           int panY) {
  SidePair s;
  s.rx = px - panX + dy * h;
  s.ry = py - panY - dx * h;
  s.lx = px - panX - dy * h;
  s.ly = py - panY + dx * h;
  return s;
}

// Interleaved x, y, r, g, b, a vertices drawn with glDrawArrays.
class VertexBatch {
public:
  void clear() { data_.clear(); }
  bool empty() const { return data_.empty(); }
  int count() const { return static_cast<int>(data_.size() / 6); }
  // Room for that many vertices, so that adding them allocates nothing.
  void reserve(int vertices) { data_.reserve(static_cast<size_t>(vertices) * 6); }
  void add(double x, double y, const RGBA& c) {
    data_.insert(data_.end(), {static_cast<float>(x), static_cast<float>(y), c.r, c.g, c.b, c.a});
  }
  void draw(GLenum mode) const {
    if (data_.empty()) return;
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(2, GL_FLOAT, 6 * sizeof(float), data_.data());
    glColorPointer(4, GL_FLOAT, 6 * sizeof(float), data_.data() + 2);
    glDrawArrays(mode, 0, count());
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
  }

private:
  std::vector<float> data_;
};

// The colour of one element, decided by the frame drawing and picking.
inline Color withAlpha(Color c, double alpha) {
  c.setValuesD(c.redD, c.greenD, c.blueD, alpha);
  return c;
}
