#include "render/curve_mesh.h"

#include <cmath>

namespace {

// Banded look: texel i holds alpha 1 - i / (n - 1); with linear filtering and
// mirrored repeat, s in [-band_s, band_s] reads 1 - |s| / band_s to within
// half a texel, and s = 0 reads exactly 1.
constexpr int tent_texels = 256;
constexpr float band_s = (tent_texels - 0.5f) / tent_texels;

// Soft-strip look: texel k of either axis at u = 2k / (n - 1), u in [0, 2]
// (beyond 2 the value no longer changes: clamped).
constexpr int soft_texels = 65;

float softCoordinate(double pixels) {
  return static_cast<float>((0.5 + pixels * (soft_texels - 1) / 2.0) / soft_texels);
}

double edgeCoverage(double x) { return std::max(0.0, 1.0 - std::fabs(x - 1.0)); }

// Texture names of the current context; made again when the context has no
// texture of that name (a new context).
GLuint makeTexture(GLenum target, GLsizei w, GLsizei h, const GLubyte* alpha) {
  GLuint name = 0;
  glGenTextures(1, &name);
  glBindTexture(target, name);
  glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint unpack = 4;
  glGetIntegerv(GL_UNPACK_ALIGNMENT, &unpack);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (target == GL_TEXTURE_1D) {
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_MIRRORED_REPEAT);
    glTexImage1D(target, 0, GL_ALPHA8, w, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha);
  } else {
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(target, 0, GL_ALPHA8, w, h, 0, GL_ALPHA, GL_UNSIGNED_BYTE, alpha);
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, unpack);
  return name;
}

GLuint tentTexture() {
  static GLuint name = 0;
  if (name != 0 && glIsTexture(name)) return name;
  GLubyte alpha[tent_texels];
  for (int i = 0; i < tent_texels; i++)
    alpha[i] = static_cast<GLubyte>(std::lround(255.0 * (1.0 - i / (tent_texels - 1.0))));
  name = makeTexture(GL_TEXTURE_1D, tent_texels, 1, alpha);
  return name;
}

GLuint softTexture() {
  static GLuint name = 0;
  if (name != 0 && glIsTexture(name)) return name;
  std::vector<GLubyte> alpha(soft_texels * soft_texels);
  for (int j = 0; j < soft_texels; j++) {
    for (int i = 0; i < soft_texels; i++) {
      double u = 2.0 * i / (soft_texels - 1), v = 2.0 * j / (soft_texels - 1);
      double q = (u >= 1 && v >= 1) ? 1.0 : 0.0;
      double p = 1.0 - (1.0 - q) * (1.0 - edgeCoverage(u)) * (1.0 - edgeCoverage(v));
      alpha[j * soft_texels + i] = static_cast<GLubyte>(std::lround(255.0 * p));
    }
  }
  name = makeTexture(GL_TEXTURE_2D, soft_texels, soft_texels, alpha.data());
  return name;
}

CurveMesh batched_mesh;
int curve_batch_depth = 0;

}  // namespace

void CurveMesh::readTransform() {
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
  toWindow_[0] = sx * clip(0, 0);
  toWindow_[1] = sx * clip(0, 1);
  toWindow_[2] = sy * clip(1, 0);
  toWindow_[3] = sy * clip(1, 1);
  double det = toWindow_[0] * toWindow_[3] - toWindow_[1] * toWindow_[2];
  // A view that squashes drawing units to nothing has no pixel to soften in.
  invertible_ = std::isfinite(det) && std::fabs(det) > 1e-12;
  if (!invertible_) return;
  toUnits_[0] = toWindow_[3] / det;
  toUnits_[1] = -toWindow_[1] / det;
  toUnits_[2] = -toWindow_[2] / det;
  toUnits_[3] = toWindow_[0] / det;
}

GLuint CurveMesh::addVertex(double x, double y, float s, float t, const RGBA& c) {
  vertices_.push_back(
      Vertex{static_cast<float>(x), static_cast<float>(y), s, t, c.r, c.g, c.b, c.a});
  return static_cast<GLuint>(vertices_.size() - 1);
}

void CurveMesh::beginCurve(Look look) {
  if (look != look_ && !empty()) draw();
  look_ = look;
  havePrevious_ = false;
  bands_.clear();
}

// The strip's two triangles from the previous pair: (r0, l0, r1), (l0, r1, l1).
void CurveMesh::join(GLuint right) {
  if (havePrevious_) {
    GLuint r0 = previous_, l0 = previous_ + 1, r1 = right, l1 = right + 1;
    indices_.insert(indices_.end(), {r0, l0, r1, l0, r1, l1});
  }
  previous_ = right;
  havePrevious_ = true;
}

void CurveMesh::addSoftPair(const SidePair& s, double dx, double dy, double h, const RGBA& c) {
  // Right normal (dy, -dx) in window pixels, at right angles to the window
  // direction of travel; its length there gives h in pixels.
  double wdx = toWindow_[0] * dx + toWindow_[1] * dy;
  double wdy = toWindow_[2] * dx + toWindow_[3] * dy;
  double len = std::sqrt(wdx * wdx + wdy * wdy);
  double ox = 0, oy = 0, hPixels = 0;
  if (invertible_ && len > 1e-12) {
    double nx = wdy / len, ny = -wdx / len;
    ox = toUnits_[0] * nx + toUnits_[1] * ny;
    oy = toUnits_[2] * nx + toUnits_[3] * ny;
    double sideX = toWindow_[0] * dy - toWindow_[1] * dx;
    double sideY = toWindow_[2] * dy - toWindow_[3] * dx;
    hPixels = std::max(0.0, h * (sideX * nx + sideY * ny));
  }
  float across = softCoordinate(2 * hPixels + 2);
  GLuint right = addVertex(s.rx + ox, s.ry + oy, softCoordinate(0), across, c);
  addVertex(s.lx - ox, s.ly - oy, across, softCoordinate(0), c);
  join(right);
}

void CurveMesh::addPair(const SidePair& s, const RGBA& c) {
  GLuint right = addVertex(s.rx, s.ry, 0, 0, c);
  addVertex(s.lx, s.ly, 0, 0, c);
  join(right);
}

void CurveMesh::addEdge(double ax, double ay, double bx, double by, const RGBA& ca,
                        const RGBA& cb) {
  if (!invertible_) return;
  double ex = bx - ax, ey = by - ay;
  double wx = toWindow_[0] * ex + toWindow_[1] * ey;
  double wy = toWindow_[2] * ex + toWindow_[3] * ey;
  double len = std::sqrt(wx * wx + wy * wy);
  if (!(len > 1e-9)) return;  // a line of no length covers nothing
  double nx = wy / len, ny = -wx / len;  // unit normal in window pixels
  double ox = toUnits_[0] * nx + toUnits_[1] * ny;
  double oy = toUnits_[2] * nx + toUnits_[3] * ny;
  GLuint a0 = addVertex(ax + ox, ay + oy, band_s, 0, ca);
  GLuint a1 = addVertex(ax - ox, ay - oy, -band_s, 0, ca);
  GLuint b0 = addVertex(bx + ox, by + oy, band_s, 0, cb);
  GLuint b1 = addVertex(bx - ox, by - oy, -band_s, 0, cb);
  bands_.insert(bands_.end(), {a0, a1, b0, a1, b0, b1});
}

void CurveMesh::endCurve() {
  indices_.insert(indices_.end(), bands_.begin(), bands_.end());
  bands_.clear();
  havePrevious_ = false;
}

void CurveMesh::draw() {
  if (indices_.empty()) {
    vertices_.clear();
    return;
  }
  GLenum target = look_ == Look::banded ? GL_TEXTURE_1D : GL_TEXTURE_2D;
  glEnable(GL_BLEND);
  glBindTexture(target, look_ == Look::banded ? tentTexture() : softTexture());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glEnable(target);
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_COLOR_ARRAY);
  glEnableClientState(GL_TEXTURE_COORD_ARRAY);
  glVertexPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].x);
  glTexCoordPointer(2, GL_FLOAT, sizeof(Vertex), &vertices_[0].s);
  glColorPointer(4, GL_FLOAT, sizeof(Vertex), &vertices_[0].r);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT,
                 indices_.data());
  glDisableClientState(GL_TEXTURE_COORD_ARRAY);
  glDisableClientState(GL_COLOR_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(target);
  glBindTexture(target, 0);
  glDisable(GL_BLEND);
  vertices_.clear();
  indices_.clear();
}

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
