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
//   Where a curve turns, the soft edge follows the side pairs rather than
//   each edge segment, and the lines' half-pixel ramps past their ends
//   (which dim the joints slightly) are not drawn: single pixels at joints
//   differ, none of the curve's extent or colour.
// - Opaque curves read a 2D texture (a = 1); translucent ones a 3D texture
//   whose third coordinate is a, with the vertex alpha 1. Texels sit at
//   u, v = 2k / (n - 1) (the kinks at 1 and 2 on texel centres, so bilinear
//   filtering reproduces P; beyond 2 nothing changes: clamped) and at
//   a = k / 16 (P is cubic in a, linear between slices to within a unit).
// - Curves (and plain region fills, which read P at u = v = 2, that is a)
//   drawn while a CurveBatch is open are gathered and sent when the outermost
//   batch closes, when the texture changes, or by sendBatchedCurves(), which
//   every other drawing inside a batch calls first, so the order of the frame
//   is kept.
#pragma once

#include <vector>

#include "render/draw_common.h"

class CurveMesh {
public:
  bool empty() const { return indices_.empty(); }
  // Reads the current model-view, projection and viewport for the window
  // pixel; call before adding the first curve drawn under them.
  void readTransform();
  // Starts a curve of the given alpha (0..1); what is gathered for the other
  // texture is drawn first.
  void beginCurve(double alpha);
  // The side pair s of a point with unit direction (dx, dy) and half width h
  // (drawing units), joined to the previous pair of the curve.
  void addPair(const SidePair& s, double dx, double dy, double h, const RGBA& c);
  // Filled triangles (x, y pairs in scene units, drawn shifted by the pan) in
  // colour c: they read the texture where it is the curve's inside, so a
  // painted region joins the curves around it in one draw call.
  void addFill(const std::vector<float>& triangles, int panX, int panY, const RGBA& c);
  // Draws everything gathered (blending on, then off) and empties the mesh.
  void draw();

private:
  struct Vertex {
    float x, y, u, v, a, r, g, b, alpha;
  };
  // Translucent curves and fills take their alpha from the texture (vertex
  // alpha 1, third coordinate alpha); opaque ones from the vertex.
  GLuint addVertex(double x, double y, float u, float v, const RGBA& c, float alpha);

  bool translucent_ = false;
  float alpha_ = 1;  // of the curve under way
  std::vector<Vertex> vertices_;
  std::vector<GLuint> indices_;
  GLuint previous_ = 0;  // right vertex of the previous pair; left is previous_ + 1
  bool havePrevious_ = false;
  // Window pixels per drawing unit (2 x 2, row major) and its inverse.
  double toWindow_[4] = {1, 0, 0, 1};
  double toUnits_[4] = {1, 0, 0, 1};
  bool invertible_ = true;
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
