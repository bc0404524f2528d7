#include "render/draw/curve_mesh.h"

#include <algorithm>
#include <cmath>

#include "model/memory_room.h"
#include "render/draw/curve_program.h"

namespace {

constexpr int opaque_texels = 65;       // u and v of the 2D texture
constexpr int translucent_texels = 129;  // u and v of the 3D texture
constexpr int alpha_texels = 17;         // a of the 3D texture
// Indices of a run of curves sent (and flushed) at the next curve: a part
// small enough that the rasterizer starts early, large enough to keep the
// flushes few (each costs the rasterizer threads a pass over the window).
// Measured on llvmpipe at 2048 x 1234: one part per 20,000 triangles.
constexpr size_t send_indices = 60000;

// Texture coordinates of u, v (0..2 on n texels) and a (0..1 on the alpha
// texels) as the texture matrix: x = top on the last texel centre.
void loadTexelMatrix(int n) {
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_TEXTURE);
  glPushMatrix();
  glLoadIdentity();
  glTranslated(0.5 / n, 0.5 / n, 0.5 / alpha_texels);
  glScaled((n - 1) / (2.0 * n), (n - 1) / (2.0 * n), (alpha_texels - 1.0) / alpha_texels);
  glMatrixMode(static_cast<GLenum>(mode));
}

void popTexelMatrix() {
  GLint mode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  glMatrixMode(GL_TEXTURE);
  glPopMatrix();
  glMatrixMode(static_cast<GLenum>(mode));
}

double edgeCoverage(double x) { return std::max(0.0, 1.0 - std::fabs(x - 1.0)); }

// P(u, v, a) of the header. At u = 1 (or v = 1) exactly, the quad's side.
GLubyte compositeAlpha(double u, double v, double a) {
  double q = (u >= 1 && v >= 1) ? 1.0 : 0.0;
  double p = 1.0 - (1.0 - a * q) * (1.0 - a * edgeCoverage(u)) * (1.0 - a * edgeCoverage(v));
  return static_cast<GLubyte>(std::lround(255.0 * p));
}

// Uploads P into texture `name` (made when 0).
void uploadTexture(GLuint* name, GLenum target, int n, int depth) {
  std::vector<GLubyte> alpha(static_cast<size_t>(n) * n * depth);
  for (int k = 0; k < depth; k++) {
    double a = depth > 1 ? static_cast<double>(k) / (depth - 1) : 1.0;
    for (int j = 0; j < n; j++)
      for (int i = 0; i < n; i++)
        alpha[(static_cast<size_t>(k) * n + j) * n + i] =
            compositeAlpha(2.0 * i / (n - 1), 2.0 * j / (n - 1), a);
  }
  if (*name == 0) glGenTextures(1, name);
  glBindTexture(target, *name);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(target, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
  GLint unpack = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (target == GL_TEXTURE_3D)
    glTexImage3D(target, 0, GL_ALPHA8, n, n, depth, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
  else
    glTexImage2D(target, 0, GL_ALPHA8, n, n, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
  glBindTexture(target, 0);
}

GLuint texture_names[2] = {0, 0};  // opaque (2D), translucent (3D)

void uploadTextures() {
  uploadTexture(&texture_names[0], GL_TEXTURE_2D, opaque_texels, 1);
  uploadTexture(&texture_names[1], GL_TEXTURE_3D, translucent_texels, alpha_texels);
}

// The texture of the current context; uploaded when the context has none of
// that name yet (drawn without the renderer's set-up).
GLuint compositeTexture(bool translucent) {
  GLuint name = texture_names[translucent ? 1 : 0];
  if (name == 0 || !glIsTexture(name)) uploadTextures();
  return texture_names[translucent ? 1 : 0];
}

CurveMesh batched_mesh;
int curve_batch_depth = 0;

}  // namespace

void MeshTransform::read() {
  GLdouble mv[16], pr[16];
  GLint vp[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, mv);
  glGetDoublev(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  // Column-major matrices: element (row r, column c) at [c * 4 + r]. Window
  // x = (clip x + 1) vw / 2, y likewise with vh.
  auto clip = [&](int r, int c) {
    double sum = 0;
    for (int k = 0; k < 4; k++) sum += pr[k * 4 + r] * mv[c * 4 + k];
    return sum;
  };
  double sx = vp[2] / 2.0, sy = vp[3] / 2.0;
  toWindow[0] = sx * clip(0, 0);
  toWindow[1] = sx * clip(0, 1);
  toWindow[2] = sy * clip(1, 0);
  toWindow[3] = sy * clip(1, 1);
  double det = toWindow[0] * toWindow[3] - toWindow[1] * toWindow[2];
  // A view that squashes drawing units to nothing has no pixel to soften in.
  invertible = std::isfinite(det) && std::fabs(det) > 1e-12;
  view = ViewBox{-HUGE_VAL, -HUGE_VAL, HUGE_VAL, HUGE_VAL};
  pixel = 1.0;
  if (!invertible) return;
  toUnits[0] = toWindow[3] / det;
  toUnits[1] = -toWindow[1] / det;
  toUnits[2] = -toWindow[2] / det;
  toUnits[3] = toWindow[0] / det;
  // The viewport's corners back in drawing units: window = toWindow units +
  // shift, the shift being where the units' origin lands. A projective view
  // (a last row other than 0, 0, 0, 1) keeps the infinite box.
  if (clip(3, 0) != 0.0 || clip(3, 1) != 0.0 || clip(3, 2) != 0.0 || clip(3, 3) != 1.0) return;
  const double shiftX = sx * (clip(0, 3) + 1.0) + vp[0], shiftY = sy * (clip(1, 3) + 1.0) + vp[1];
  double x0 = HUGE_VAL, y0 = HUGE_VAL, x1 = -HUGE_VAL, y1 = -HUGE_VAL;
  for (int corner = 0; corner < 4; corner++) {
    const double wx = vp[0] + (corner & 1 ? vp[2] : 0) - shiftX;
    const double wy = vp[1] + (corner & 2 ? vp[3] : 0) - shiftY;
    const double ux = toUnits[0] * wx + toUnits[1] * wy, uy = toUnits[2] * wx + toUnits[3] * wy;
    x0 = std::fmin(x0, ux);
    x1 = std::fmax(x1, ux);
    y0 = std::fmin(y0, uy);
    y1 = std::fmax(y1, uy);
  }
  if (!(std::isfinite(x0) && std::isfinite(x1) && std::isfinite(y0) && std::isfinite(y1))) return;
  view = ViewBox{x0, y0, x1, y1};
  pixel = std::max(std::hypot(toUnits[0], toUnits[2]), std::hypot(toUnits[1], toUnits[3]));
}

StripBuilder::StripBuilder(const MeshTransform& transform, double alpha,
                           std::vector<MeshVertex>* out)
    : transform_(transform),
      translucent_(alpha < 1.0),
      alpha_(static_cast<float>(alpha)),
      a_(translucent_ ? std::clamp(alpha_, 0.0f, 1.0f) : 1.0f),
      out_(out) {}

void StripBuilder::addVertex(double x, double y, float u, float v, const RGBA& c) {
  // Translucent curves take their alpha from P (vertex alpha 1, a the
  // alpha); opaque ones from the vertex (a = 1, where P is the coverage).
  float vertexAlpha = translucent_ ? 1.0f : alpha_;
  out_->push_back(MeshVertex{static_cast<float>(x), static_cast<float>(y), u, v, a_,
                             c.r, c.g, c.b, vertexAlpha});
}

void StripBuilder::addPair(const SidePair& s, double dx, double dy, double h, const RGBA& c) {
  // Right normal in window pixels, at right angles to the window direction
  // of travel; the side offset h (dy, -dx) measured along it gives h in pixels.
  const double* w = transform_.toWindow;
  const double* units = transform_.toUnits;
  double wdx = w[0] * dx + w[1] * dy;
  double wdy = w[2] * dx + w[3] * dy;
  double len = std::sqrt(wdx * wdx + wdy * wdy);
  double ox = 0, oy = 0, hPixels = 0;
  if (transform_.invertible && len > 1e-12) {
    double nx = wdy / len, ny = -wdx / len;
    ox = units[0] * nx + units[1] * ny;
    oy = units[2] * nx + units[3] * ny;
    double sideX = w[0] * dy - w[1] * dx;
    double sideY = w[2] * dy - w[3] * dx;
    hPixels = std::max(0.0, h * (sideX * nx + sideY * ny));
  }
  auto across = static_cast<float>(2 * hPixels + 2);
  addVertex(s.rx + ox, s.ry + oy, 0.0f, across, c);
  addVertex(s.lx - ox, s.ly - oy, across, 0.0f, c);
}

void CurveMesh::start() {
  transform_.read();
  programmed_ = hasCurveProgram();
}

void CurveMesh::beginCurve(double alpha) {
  bool translucent = alpha < 1.0;
  // The program takes either kind in one draw; the textures differ.
  bool otherTexture = translucent != translucent_ && !programmed_;
  if ((otherTexture || indices_.size() >= send_indices) && !empty()) draw();
  translucent_ = translucent;
}

void CurveMesh::addStrip(const std::vector<MeshVertex>& strip) {
  // The strip's two triangles from each pair to the next: (r0, l0, r1), (l0, r1, l1).
  // A long strip goes in parts of about send_indices indices, each part but
  // the first starting again at the last pair of the one before: the same
  // triangles in the same order, with the mesh (and the driver's copy of
  // it) no larger than a part.
  const size_t pairs = strip.size() / 2;
  size_t from = 0;
  while (true) {
    const size_t room = indices_.size() < send_indices ? (send_indices - indices_.size()) / 6 : 0;
    const size_t to = pairs < 2 ? pairs : std::min(pairs, from + std::max<size_t>(room, 1) + 1);
    auto base = static_cast<GLuint>(vertices_.size());
    vertices_.insert(vertices_.end(), strip.begin() + 2 * from, strip.begin() + 2 * to);
    for (GLuint k = 0; k + 1 < to - from; k++) {
      GLuint r0 = base + 2 * k, l0 = r0 + 1, r1 = r0 + 2, l1 = r0 + 3;
      indices_.insert(indices_.end(), {r0, l0, r1, l0, r1, l1});
    }
    if (to >= pairs) break;
    draw();
    from = to - 1;
  }
}

void CurveMesh::addFill(const std::vector<float>& triangles, int panX, int panY, const RGBA& c) {
  // Inside (u = v = 2) P is a: alpha as a curve of the fill's alpha would
  // have it in this mesh.
  float vertexAlpha = translucent_ ? 1.0f : c.a;
  float a = translucent_ ? std::clamp(c.a, 0.0f, 1.0f) : 1.0f;
  size_t first = vertices_.size();
  for (size_t i = 0; i + 1 < triangles.size(); i += 2)
    vertices_.push_back(MeshVertex{triangles[i] - panX, triangles[i + 1] - panY, 2.0f, 2.0f, a,
                                   c.r, c.g, c.b, vertexAlpha});
  for (size_t i = first; i < vertices_.size(); i++) indices_.push_back(static_cast<GLuint>(i));
}

void CurveMesh::draw() {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  // The GL driver copies the arrays and bins the triangles with allocations
  // of its own, which end the process when they fail: they may use the
  // program's room (model/memory_room.h) that our drawing leaves.
  ToolkitRoom driverRoom;
  glEnable(GL_BLEND);
  bool program = programmed_ && hasCurveProgram();
  GLenum target = translucent_ ? GL_TEXTURE_3D : GL_TEXTURE_2D;
  if (program) {
    useCurveProgram(true);
  } else {
    glBindTexture(target, compositeTexture(translucent_));
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glEnable(target);
    loadTexelMatrix(translucent_ ? translucent_texels : opaque_texels);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(MeshVertex), &vertices_[0].x);
  glTexCoordPointer(3, GL_FLOAT, sizeof(MeshVertex), &vertices_[0].u);
  glColorPointer(4, GL_FLOAT, sizeof(MeshVertex), &vertices_[0].r);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT,
                 indices_.data());
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  if (program) {
    useCurveProgram(false);
  } else {
    popTexelMatrix();
    glDisable(target);
    glBindTexture(target, 0);
  }
  glDisable(GL_BLEND);
  // A long run goes to the rasterizer now, while the next one is gathered.
  if (indices_.size() >= send_indices) glFlush();
  vertices_.clear();
  indices_.clear();
  // A run far larger than a part (a large region's fill) gives its room back.
  if (indices_.capacity() > 4 * send_indices) {
    std::vector<MeshVertex>().swap(vertices_);
    std::vector<GLuint>().swap(indices_);
  }
}

void prepareCurveTextures() { uploadTextures(); }

CurveMesh& batchedCurves() { return batched_mesh; }

bool curvesBatched() { return curve_batch_depth > 0; }

void sendBatchedCurves() { batched_mesh.draw(); }

CurveBatch::CurveBatch() { ++curve_batch_depth; }

CurveBatch::~CurveBatch() {
  if (--curve_batch_depth == 0) {
    sendBatchedCurves();
    flushUnlessBatched();
  }
}
