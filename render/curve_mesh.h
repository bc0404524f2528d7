// Ink curves as indexed triangle lists, gathered over many curves and drawn
// in one call, with the soft edges of smoothed edge lines made by textures.
// - The curve's look to match: its chain of quads (side pairs joined as a
//   triangle strip: right, left, right, ...), then along each long edge a
//   smoothed line of width 0.5, which this renderer draws with coverage
//   max(0, 1 - d), d the distance in window pixels of a pixel centre from the
//   line (the ends ramp over half a pixel).
// - Opaque curves (soft strip): each side pair is widened by one pixel on
//   both sides, and two texture coordinates run across it: u, the pixels from
//   the outer right point (0 there, 1 at the right edge, 2h + 2 at the outer
//   left), and v from the left likewise. The texture holds
//   1 - (1 - q)(1 - t(u))(1 - t(v)), q = 1 inside the quad (u, v >= 1) and
//   t(x) = max(0, 1 - |x - 1|) the edge line's coverage: the quad and both
//   edge lines composited, exact for thin curves too, with two triangles per
//   step instead of two triangles and two smoothed lines. Its texels sit at
//   u, v = 2k / 64, so the kinks at 1 and 2 fall on texel centres and
//   bilinear filtering reproduces the function.
// - Translucent curves (banded): a translucent line over the quad darkens it
//   again, which the soft strip cannot show; they keep the quads and draw
//   each edge segment A -> B as a band A -/+ n, B -/+ n (n the unit window
//   normal, mapped back to drawing units) with s from -1 to 1 across and a
//   one-dimensional tent texture of alpha 1 - |s| (mirrored repeat). Quad
//   vertices read s = 0, alpha 1.
// - Curves drawn while a CurveBatch is open are gathered and sent when the
//   outermost batch closes, when the look changes, or by sendBatchedCurves(),
//   which every other drawing inside a batch calls first, so the order of the
//   frame is kept.
#pragma once

#include <vector>

#include "render/draw_common.h"

class CurveMesh {
public:
  enum class Look { soft_strip, banded };

  bool empty() const { return indices_.empty(); }
  // Reads the current model-view, projection and viewport for the window
  // pixel; call before adding the first curve drawn under them.
  void readTransform();
  // Starts a curve; what is gathered in the other look is drawn first.
  void beginCurve(Look look);
  // Soft strip: the side pair s of a point with unit direction (dx, dy) and
  // half width h (drawing units), joined to the previous pair.
  void addSoftPair(const SidePair& s, double dx, double dy, double h, const RGBA& c);
  // Banded: the next side pair, joined to the previous one by a quad.
  void addPair(const SidePair& s, const RGBA& c);
  // Banded: a soft band along the edge segment (ax, ay) -> (bx, by).
  void addEdge(double ax, double ay, double bx, double by, const RGBA& ca, const RGBA& cb);
  void endCurve();
  // Draws everything gathered (blending on, then off) and empties the mesh.
  void draw();

private:
  struct Vertex {
    float x, y, s, t, r, g, b, a;
  };
  GLuint addVertex(double x, double y, float s, float t, const RGBA& c);
  void join(GLuint right);

  Look look_ = Look::soft_strip;
  std::vector<Vertex> vertices_;
  std::vector<GLuint> indices_;
  std::vector<GLuint> bands_;  // band triangles of the curve under way
  GLuint previous_ = 0;        // right vertex of the previous pair; left is previous_ + 1
  bool havePrevious_ = false;
  // Window pixels per drawing unit (2 x 2, row major) and its inverse.
  double toWindow_[4] = {1, 0, 0, 1};
  double toUnits_[4] = {1, 0, 0, 1};
  bool invertible_ = true;
};

// The mesh curves are gathered into.
CurveMesh& batchedCurves();
bool curvesBatched();  // inside an open CurveBatch
// Draws the curves gathered so far; call before any other drawing.
void sendBatchedCurves();

class CurveBatch {
public:
  CurveBatch();
  ~CurveBatch();  // sends the curves when the outermost batch closes
  CurveBatch(const CurveBatch&) = delete;
  CurveBatch& operator=(const CurveBatch&) = delete;
};
