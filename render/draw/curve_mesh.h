// Ink curves as indexed triangle lists, gathered over many curves and drawn
// in one call, with the soft edges of smoothed edge lines made by a texture.
// - The look to match: a curve's chain of quads (side pairs joined as a
//   triangle strip: right, left, right, ...), then along each long edge a
//   smoothed line of width 0.5, which this renderer draws with coverage
//   t = max(0, 1 - d), d the distance in window pixels of a pixel centre from
//   the line, all in the curve's colour at its alpha a.
// - Here each side pair is widened by one window pixel on both sides, and two
//   texture coordinates run across it: u, the pixels from the outer right
//   point (0 there, 1 at the right edge, 2h + 2 at the outer left), and v
//   from the left likewise. The texture holds the alpha of the quad and both
//   edge lines composited,
//     P = 1 - (1 - a q)(1 - a t(u))(1 - a t(v)),  t(x) = max(0, 1 - |x - 1|),
//   q = 1 inside the quad (u, v >= 1): exact for thin curves, and for
//   translucent ones, where the edge line darkens the quad's rim once more.
//   Two triangles per step instead of two triangles and two smoothed lines.
//   Where the context runs fragment programs, one computes P at any alpha
//   (curve_program.h); else textures hold it.
//   Where a curve turns, the soft edge follows the side pairs rather than
//   each edge segment, and the lines' half-pixel ramps past their ends
//   (which dim the joints slightly) are not drawn: single pixels at joints
//   differ, none of the curve's extent or colour.
// - Vertices carry u, v (window pixels) and a as texture coordinates.
//   Opaque curves have a = 1 and their alpha at the vertex; translucent ones
//   a = their alpha and vertex alpha 1. Without the program, opaque curves
//   read a 2D texture and translucent ones a 3D texture whose third
//   coordinate is a, through a texture matrix to texels at u, v = 2k / (n - 1)
//   (the kinks at 1 and 2 on texel centres, so bilinear filtering reproduces
//   P; beyond 2 nothing changes: clamped) and at a = k / 16 (P is cubic in a,
//   linear between slices to within a unit).
// - A curve's vertices (its strip, built by StripBuilder) depend only on the
//   curve's polyline, its colours, the width factor, the pan and the window
//   transform, so they are kept between frames (curve_strips.h) and copied
//   into the mesh.
// - Curves (and plain region fills, which read P at u = v = 2, that is a)
//   drawn while a CurveBatch is open are gathered and sent when the outermost
//   batch closes, when the texture changes, or by sendBatchedCurves(), which
//   every other drawing inside a batch calls first, so the order of the frame
//   is kept. A long run is sent in parts with a flush after each, so that the
//   rasterizer works on one part while the next is gathered.
#pragma once

#include <cmath>
#include <vector>

#include "render/draw/draw_common.h"

// One vertex of the mesh: position (drawing units), u, v (window pixels) and
// a of P, colour and vertex alpha.
struct MeshVertex {
  float x, y, u, v, a, r, g, b, alpha;
};

// Window pixels per drawing unit (2 x 2, row major) of the current view and
// its inverse.
struct MeshTransform {
  double toWindow[4] = {1, 0, 0, 1};
  double toUnits[4] = {1, 0, 0, 1};
  bool invertible = true;
  // The viewport's box in drawing units (pan-shifted), and the size of a
  // window pixel there (its larger side); an infinite box when the view is
  // not a plain affine one.
  ViewBox view{-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
  double pixel = 1.0;
  // From the current model-view, projection and viewport.
  void read();
};

// Builds one curve's strip: side pairs as vertex pairs (right, left), for a
// transform and a curve alpha (0..1).
class StripBuilder {
public:
  StripBuilder(const MeshTransform& transform, double alpha, std::vector<MeshVertex>* out);
  // The side pair s of a point with unit direction (dx, dy) and half width h
  // (drawing units), in colour c.
  void addPair(const SidePair& s, double dx, double dy, double h, const RGBA& c);

private:
  void addVertex(double x, double y, float u, float v, const RGBA& c);
  const MeshTransform& transform_;
  bool translucent_;
  float alpha_;
  float a_;  // a of P: the alpha when translucent, else 1
  std::vector<MeshVertex>* out_;
};

class CurveMesh {
public:
  bool empty() const { return indices_.empty(); }
  // Reads the current model-view, projection and viewport for the window
  // pixel, and whether the context has the curve program; call before adding
  // the first curve drawn under them.
  void start();
  const MeshTransform& transform() const { return transform_; }
  // Starts a curve of the given alpha (0..1); what is gathered for the other
  // texture (without the program) is drawn first, and so is a long run
  // gathered so far.
  void beginCurve(double alpha);
  // A strip built for this mesh's transform and the alpha of beginCurve: its
  // consecutive pairs joined as a triangle strip.
  void addStrip(const std::vector<MeshVertex>& strip);
  // Filled triangles (x, y pairs in scene units, drawn shifted by the pan) in
  // colour c: they read the texture where it is the curve's inside, so a
  // painted region joins the curves around it in one draw call.
  void addFill(const std::vector<float>& triangles, int panX, int panY, const RGBA& c);
  // Draws everything gathered (blending on, then off) and empties the mesh.
  void draw();

private:
  bool translucent_ = false;
  bool programmed_ = false;  // drawn with the curve program
  std::vector<MeshVertex> vertices_;
  std::vector<GLuint> indices_;
  MeshTransform transform_;
};

// Uploads the curve textures into the current context (renderer set-up).
void prepareCurveTextures();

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
