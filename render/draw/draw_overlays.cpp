// The transform selection box and the camera frame.
// - Selection box: drawn in box units after translate (cx - panX, cy - panY),
//   rotate angle, scale (w / w0, h / h0); handle half sizes
//   v = (handleSize / 2) / (sx zoom), u = (handleSize / 2) / (sy zoom), so every
//   handle is handleSize pixels on screen.
// - Camera frame: translate (centre - pan), scale cz, rotate; icons of size
//   m = 2 handleSize / (zoom cz), or 2 handleSize through the camera.
#include <cmath>

#include "render/draw/draw_common.h"

namespace {

constexpr double min_divisor = 1e-12;  // below it a scale or size has collapsed

void loop(double x0, double y0, double x1, double y1) {
  glBegin(GL_LINE_LOOP);
  glVertex2d(x0, y0);
  glVertex2d(x1, y0);
  glVertex2d(x1, y1);
  glVertex2d(x0, y1);
  glEnd();
}

void handleShapes(double r, double t, double v, double u, bool filled) {
  const double centres[6][2] = {{-r, -t}, {r, -t}, {r, t}, {-r, t}, {-r, 0}, {r, 0}};
  GLenum mode = filled ? GL_QUADS : GL_LINE_LOOP;
  auto square = [&](double x, double y) {
    glBegin(mode);
    glVertex2d(x - v, y - u);
    glVertex2d(x + v, y - u);
    glVertex2d(x + v, y + u);
    glVertex2d(x - v, y + u);
    glEnd();
  };
  for (const auto& c : centres) square(c[0], c[1]);
  square(0, -t);
  glBegin(filled ? GL_POLYGON : GL_LINE_LOOP);
  glVertex2d(-2 * v, 0);
  glVertex2d(0, 2 * u);
  glVertex2d(2 * v, 0);
  glVertex2d(0, -2 * u);
  glEnd();
}

}  // namespace

void GLRender::drawSelectionBoxShape(double cx, double cy, double w, double h, double w0,
                                     double h0, double angle, int panX, int panY, double zoom) {
  // A box of no size (or a zero zoom) has no handles to scale.
  if (!(std::fabs(w0) > min_divisor && std::fabs(h0) > min_divisor && zoom > min_divisor)) return;
  double sx = w / w0, sy = h / h0;
  if (!(std::fabs(sx) > min_divisor && std::fabs(sy) > min_divisor)) return;
  double r = w0 / 2, t = h0 / 2;
  double v = (settings.handleSize / 2) / (sx * zoom);
  double u = (settings.handleSize / 2) / (sy * zoom);
  glPushMatrix();
  glTranslated(cx - panX, cy - panY, 0);
  glRotated(angle * 180.0 / M_PI, 0, 0, 1);
  glScaled(sx, sy, 1);
  glEnable(GL_BLEND);
  glColor4d(1, 1, 1, 1);
  glLineWidth(3);
  loop(-r, -t, r, t);
  glColor4d(0, 0, 0, 1);
  glLineWidth(1);
  loop(-r, -t, r, t);
  glColor4d(1, 1, 1, 1);
  handleShapes(r, t, v, u, true);
  glColor4d(0, 0, 0, 1);
  handleShapes(r, t, v, u, false);
  drawRotateIcon(static_cast<float>(-4 * v), static_cast<float>(t - 4 * u),
                 static_cast<float>(4 * v), static_cast<float>(t));
  glDisable(GL_BLEND);
  flushUnlessBatched();
  glPopMatrix();
}

void GLRender::drawCameraShape(double camW, double camH, double cx, double cy,
                               double rotationDeg, double cz, int panX, int panY, double zoom,
                               unsigned flags) {
  double divisor = zoom * cz;
  bool throughCamera = (flags & disp_through_camera) != 0;
  if (!throughCamera && !(std::fabs(divisor) > min_divisor)) return;
  glPushMatrix();
  glTranslated(cx - panX, cy - panY, 0);
  glScaled(cz, cz, 1);
  glRotated(rotationDeg, 0, 0, 1);
  glEnable(GL_BLEND);
  double W = camW / 2, H = camH / 2;
  auto frame = [&]() {
    loop(-W, -H, W, H);
    glBegin(GL_LINES);
    glVertex2d(-W, -H);
    glVertex2d(W, H);
    glVertex2d(-W, H);
    glVertex2d(W, -H);
    glEnd();
  };
  glColor4d(1, 1, 1, 0.3);
  glLineWidth(3);
  frame();
  glColor4d(0, 0, 0, 0.3);
  glLineWidth(1);
  frame();
  double m = throughCamera ? settings.handleSize * 2 : settings.handleSize * 2 / divisor;
  drawZoomIcon(static_cast<float>(-m), static_cast<float>(-H), static_cast<float>(m),
               static_cast<float>(-H + m));
  drawRotateIcon(static_cast<float>(-m), static_cast<float>(H - m), static_cast<float>(m),
                 static_cast<float>(H));
  glDisable(GL_BLEND);
  flushUnlessBatched();
  glPopMatrix();
}
