// The live ribbon of a stroke being dragged, and the ink ribbon's colour.
#include "editor/tools/tools.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double min_step = 1e-7;        // below it a step has no direction
constexpr double min_width_range = 1e-7;  // widths closer than this: no fading

void edgeThrough(double qx, double qy, double dx, double dy, double h, double u,
                 double* x1, double* y1, double* x2, double* y2) {
  *x1 = qx + dy * h / u;
  *y1 = qy - dx * h / u;
  *x2 = qx - dy * h / u;
  *y2 = qy + dx * h / u;
}
}  // namespace

bool ribbonStep(RibbonState& s, double px, double py, double halfWidth, double zoom,
                RibbonSegment* out) {
  double dx = px - s.prevX, dy = py - s.prevY;
  double d = std::sqrt(dx * dx + dy * dy);
  double u = d < min_step ? 1.0 : d;
  if (s.prevState == 0) {
    s.prevState = 1;
    s.prevX = px;
    s.prevY = py;
    return false;
  }
  if (!(d > 1.0 / zoom)) return false;
  if (s.prevState == 1) {
    edgeThrough(s.prevX, s.prevY, dx, dy, halfWidth, u, &s.prevX1, &s.prevY1, &s.prevX2,
                &s.prevY2);
    s.prevState = 2;
  }
  double x1, y1, x2, y2;
  edgeThrough(px, py, dx, dy, halfWidth, u, &x1, &y1, &x2, &y2);
  double q[8] = {s.prevX1, s.prevY1, x1, y1, x2, y2, s.prevX2, s.prevY2};
  std::copy(q, q + 8, out->quad);
  out->line[0] = 0.5 * (s.prevX1 + s.prevX2);
  out->line[1] = 0.5 * (s.prevY1 + s.prevY2);
  out->line[2] = 0.5 * (x1 + x2);
  out->line[3] = 0.5 * (y1 + y2);
  s.prevX1 = x1;
  s.prevY1 = y1;
  s.prevX2 = x2;
  s.prevY2 = y2;
  s.prevX = px;
  s.prevY = py;
  return true;
}

void inkFeedbackColour(const Color& line, const Color& fade, double small, double large,
                       double maxFade, double width, double rgba[4]) {
  rgba[0] = line.redD;
  rgba[1] = line.greenD;
  rgba[2] = line.blueD;
  rgba[3] = line.alphaD;
  if (large - small < min_width_range) return;
  double k = 1.0 - (maxFade + (1.0 - maxFade) * (width - small) / (large - small));
  k = std::clamp(k, 0.0, 1.0);
  rgba[0] -= (rgba[0] - fade.redD) * k;
  rgba[1] -= (rgba[1] - fade.greenD) * k;
  rgba[2] -= (rgba[2] - fade.blueD) * k;
}
