// Ink curves of variable width, the colour-cycling line prompt and control
// polygons.
// - A curve is the chain of its Bezier segments' polylines at the view scale.
//   Each step i -> i + 1 gives a pair of side points at half width
//   max(1e-7, widthFactor w_i / 2); consecutive pairs are joined by a quad,
//   and its long edges are softened as by two smoothed lines of width 0.5
//   (through the curve mesh's texture, see curve_mesh.h).
// - Fade colour of a point of width w: with fade factor A, full width B, end
//   width C (C' = -1, D = B + 1 when B - C < 1e-7; else C' = C, D = B - C),
//   f = 1 - ((w - C')(1 - A) / D + A) clamped to 0..1 and
//   colour = L - (L - F) f per channel, L the line colour, F the fade colour.
// - The quads of a curve split into the triangles of a strip (right, left,
//   right, ...). Curves go into one mesh, drawn once per batch of curves;
//   each curve's strip is kept between frames (curve_strips.h).
// - In selection mode a curve is its strip and its edge lines (hits only).
#include <algorithm>

#include "model/memory_room.h"
#include "render/draw/curve_mesh.h"
#include "render/draw/curve_strips.h"
#include "render/draw/draw_common.h"

namespace {

bool isFlag(unsigned word, unsigned bit) { return (word & bit) != 0; }

RGBA fadeColour(const BSpline* curve, const Color& line, double w) {
  double a = curve->fadeFactor, b = curve->fullWidth, c = curve->endWidth;
  double cLow = c, d = b - c;
  if (!(b - c >= 1e-7)) {
    cLow = -1.0;
    d = b + 1.0;
  }
  double f = 1.0 - ((w - cLow) * (1.0 - a) / d + a);
  f = std::clamp(f, 0.0, 1.0);
  const Color& fade = curve->fadeColor;
  return RGBA{static_cast<float>(line.redD - (line.redD - fade.redD) * f),
              static_cast<float>(line.greenD - (line.greenD - fade.greenD) * f),
              static_cast<float>(line.blueD - (line.blueD - fade.blueD) * f),
              static_cast<float>(line.alphaD)};
}

// The magenta start arrow of a selected curve: a 20-unit shaft along the
// first polyline step and a head 5 units to each side.
void drawStartArrow(BSpline* curve, int panX, int panY, double zoom) {
  BezCurve* first = curve->bezList;
  if (!first) return;
  int n = 0;
  SimplePoint3D* pts = first->getSegPts(zoom, &n);
  if (n < 2) return;
  double dx, dy;
  unitDirection(pts[0].x, pts[0].y, pts[1].x, pts[1].y, &dx, &dy);
  double x0 = pts[0].x - panX, y0 = pts[0].y - panY;
  glColor4d(0.7, 0.1, 0.7, 1.0);
  glBegin(GL_LINES);
  glVertex2d(x0, y0);
  glVertex2d(x0 + 20 * dx, y0 + 20 * dy);
  glEnd();
  glBegin(GL_TRIANGLES);
  glVertex2d(x0 + 20 * dx, y0 + 20 * dy);
  glVertex2d(x0 + 15 * dx - 5 * dy, y0 + 15 * dy + 5 * dx);
  glVertex2d(x0 + 15 * dx + 5 * dy, y0 + 15 * dy - 5 * dx);
  glEnd();
}

// Calls emit(pair, colour, dx, dy, h) for the side pair of every polyline
// point of the curve but each segment's last, then for the closing pair at the
// curve's end (with the last direction, at its last control point's width).
template <typename ColourOf, typename Emit>
void walkSidePairs(const ViewPolyline& poly, double widthFactor, int panX, int panY,
                   ColourOf colourOf, Emit emit) {
  double dx = 1, dy = 0;
  size_t at = 0;
  for (size_t k = 0; k < poly.counts.size(); k++) {
    const int n = poly.counts[k];
    const SimplePoint3D* pts = poly.pts.data() + at;
    at += static_cast<size_t>(n);
    for (int i = 0; i + 1 < n; i++) {
      unitDirection(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, &dx, &dy);
      double h = std::max(1e-7, widthFactor * pts[i].value / 2);
      emit(sidePoints(pts[i].x, pts[i].y, dx, dy, h, panX, panY), colourOf(pts[i].value), dx, dy,
           h);
    }
    if (k + 1 == poly.counts.size() && n > 0) {
      const SimplePoint3D& last = pts[n - 1];
      double h = std::max(1e-7, widthFactor * poly.closingWidth / 2);
      emit(sidePoints(last.x, last.y, dx, dy, h, panX, panY), colourOf(last.value), dx, dy, h);
    }
  }
}

// The polylines of the curve being drawn (one curve at a time), kept for
// their room; a very long one's room is given back.
ViewPolyline drawn_polyline;
constexpr size_t most_kept_polyline_points = 1 << 16;

void releaseLongPolyline() {
  if (drawn_polyline.pts.capacity() > most_kept_polyline_points) {
    drawn_polyline.pts = std::vector<SimplePoint3D>();
    drawn_polyline.counts = std::vector<int>();
  }
}

VertexBatch strip_batch;
VertexBatch edge_batch;

// The curve in selection mode: its quads as a triangle strip and the edge
// lines, the right one in the earlier pair's colour at both ends, the left
// one from the earlier pair's colour to this one's.
template <typename ColourOf>
void drawPickedStrip(const ViewPolyline& poly, double widthFactor, int panX, int panY,
                     ColourOf colourOf) {
  strip_batch.clear();
  edge_batch.clear();
  bool havePrevious = false;
  SidePair prev;
  RGBA prevColour;
  walkSidePairs(poly, widthFactor, panX, panY, colourOf,
                [&](const SidePair& s, const RGBA& c, double, double, double) {
                  strip_batch.add(s.rx, s.ry, c);
                  strip_batch.add(s.lx, s.ly, c);
                  if (havePrevious) {
                    edge_batch.add(prev.rx, prev.ry, prevColour);
                    edge_batch.add(s.rx, s.ry, prevColour);
                    edge_batch.add(prev.lx, prev.ly, c);
                    edge_batch.add(s.lx, s.ly, c);
                  }
                  prev = s;
                  prevColour = c;
                  havePrevious = true;
                });
  strip_batch.draw(GL_TRIANGLE_STRIP);
  edge_batch.draw(GL_LINES);
}

}  // namespace

void GLRender::zvglDrawBSpline(BSpline* curve, double widthFactor, unsigned flags, int panX,
                               int panY, double zoom, Color colour) {
  if (!curve || !isFlag(flags, disp_curves)) return;
  if (isFlag(curve->flags, flag_hidden) && !isFlag(flags, disp_hidden)) return;
  bool selected = isFlag(curve->flags & flags, flag_selected);

  glLineWidth(0.5f);
  curve->updateBez(0);
  const ViewPolyline& poly = drawn_polyline;
  // The polylines as they show in the view of the transform.
  auto takePolyline = [&](const MeshTransform& view) {
    viewPolyline(curve, zoom, widthFactor, panX, panY, view, &drawn_polyline);
  };
  MeshTransform current;

  if (isFlag(flags, disp_simplified)) {
    glEnable(GL_BLEND);
    RGBA c = rgbaOf(colour);
    if (selected) {
      c = rgbaOf(gcolor_select);
      c.a = static_cast<float>(colour.alphaD);
    }
    sendBatchedCurves();
    current.read();
    {
      CommandRoom room;  // the polyline and its vertices, the frame's own
      takePolyline(current);
      strip_batch.clear();
      strip_batch.reserve(static_cast<int>(poly.pts.size()));
    }
    for (const SimplePoint3D& p : poly.pts) strip_batch.add(p.x - panX, p.y - panY, c);
    glEnable(GL_LINE_SMOOTH);
    strip_batch.draw(GL_LINE_STRIP);
    glDisable(GL_LINE_SMOOTH);
    if (selected) drawStartArrow(curve, panX, panY, zoom);
    glDisable(GL_BLEND);
    releaseLongPolyline();
    flushUnlessBatched();
    return;
  }

  // Selection mode counts hits, not pixels: the quads and their edge lines
  // as plain primitives (a widened strip would hit a pixel further out).
  GLint mode = GL_RENDER;
  glGetIntegerv(GL_RENDER_MODE, &mode);
  auto colourOf = [&](double w) { return selected ? rgbaOf(gcolor_select) : fadeColour(curve, colour, w); };
  if (mode != GL_RENDER) {
    sendBatchedCurves();
    current.read();
    takePolyline(current);
    glEnable(GL_BLEND);
    drawPickedStrip(poly, widthFactor, panX, panY, colourOf);
  } else {
    CurveMesh& mesh = batchedCurves();
    if (mesh.empty()) mesh.start();
    {
      // The curve's polyline, strip and mesh vertices are the frame's own:
      // they leave the program's room (model/memory_room.h).
      CommandRoom room;
      mesh.beginCurve(selected ? 1.0 : colour.alphaD);  // fadeColour keeps the alpha
      takePolyline(mesh.transform());
      StripParams params{widthFactor, panX, panY, zoom, selected, colour};
      mesh.addStrip(curveStrip(curve, poly, params, mesh.transform(), [&](StripBuilder& strip) {
        walkSidePairs(poly, widthFactor, panX, panY, colourOf,
                      [&](const SidePair& s, const RGBA& c, double dx, double dy, double h) {
                        strip.addPair(s, dx, dy, h, c);
                      });
      }));
    }
    if (!curvesBatched() || selected) sendBatchedCurves();
  }
  if (selected) {
    glEnable(GL_BLEND);
    glLineWidth(1);
    drawStartArrow(curve, panX, panY, zoom);
  }
  glDisable(GL_BLEND);
  releaseLongPolyline();
  flushUnlessBatched();
}

void GLRender::zvglDrawGradBSpline(BSpline* curve, double widthFactor, int panX, int panY,
                                   Color colourA, Color colourB, double zoom, double phase) {
  if (!curve) return;
  sendBatchedCurves();
  curve->updateBez(0);
  int total = 0;
  for (BezCurve* seg = curve->bezList; seg; seg = seg->next) {
    int n = 0;
    seg->getSegPts(zoom, &n);
    total += n;
  }
  if (total <= 0) return;  // no polyline: nothing to ramp over

  // m rises over (P - 0.25, P] and falls over (P, P + 0.25) of c = k / N.
  auto ramp = [&](int k) {
    double c = static_cast<double>(k) / total, m = 0.0;
    if (phase - 0.25 < c && c <= phase) m = (c - (phase - 0.25)) * 4;
    else if (phase < c && c < phase + 0.25) m = 1 - (c - phase) * 4;
    return RGBA{static_cast<float>(colourA.redD + m * (colourB.redD - colourA.redD)),
                static_cast<float>(colourA.greenD + m * (colourB.greenD - colourA.greenD)),
                static_cast<float>(colourA.blueD + m * (colourB.blueD - colourA.blueD)),
                static_cast<float>(colourA.alphaD + m * (colourB.alphaD - colourA.alphaD))};
  };

  glEnable(GL_BLEND);
  strip_batch.clear();
  int k = 0;
  double dx = 1, dy = 0;
  RGBA lastColour = ramp(0);
  for (BezCurve* seg = curve->bezList; seg; seg = seg->next) {
    int n = 0;
    SimplePoint3D* pts = seg->getSegPts(zoom, &n);
    for (int i = 0; i + 1 < n; i++, k++) {
      unitDirection(pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, &dx, &dy);
      double h = std::max(1e-7, widthFactor * pts[i].value / 2);
      SidePair s = sidePoints(pts[i].x, pts[i].y, dx, dy, h, panX, panY);
      lastColour = ramp(k);
      strip_batch.add(s.rx, s.ry, lastColour);
      strip_batch.add(s.lx, s.ly, lastColour);
    }
    if (!seg->next && n > 0) {
      double h = std::max(1e-7, widthFactor * seg->points[3].width / 2);
      SidePair s = sidePoints(seg->points[3].x, seg->points[3].y, dx, dy, h, panX, panY);
      strip_batch.add(s.rx, s.ry, lastColour);
      strip_batch.add(s.lx, s.ly, lastColour);
    }
  }
  strip_batch.draw(GL_TRIANGLE_STRIP);  // a quad strip of the same pairs

  edge_batch.clear();
  k = 0;
  for (BezCurve* seg = curve->bezList; seg; seg = seg->next) {
    int n = 0;
    SimplePoint3D* pts = seg->getSegPts(zoom, &n);
    for (int i = 0; i < n; i++, k++) edge_batch.add(pts[i].x - panX, pts[i].y - panY, ramp(k));
  }
  glLineWidth(1);
  glEnable(GL_LINE_SMOOTH);
  edge_batch.draw(GL_LINE_STRIP);
  glDisable(GL_LINE_SMOOTH);
  glDisable(GL_BLEND);
  flushUnlessBatched();
}

void GLRender::zvglDrawBSplineCntrl(BSpline* curve, unsigned flags, int panX, int panY) {
  if (!curve) return;
  int count = curve->numKnots - 2;  // control points
  if (count < 1) return;
  sendBatchedCurves();
  glColor4d(1, 0.2, 0.2, 1);
  glLineWidth(1);
  glBegin(GL_LINES);
  for (int i = 0; i + 1 < count; i++) {
    glVertex2d(curve->points[i].x - panX, curve->points[i].y - panY);
    glVertex2d(curve->points[i + 1].x - panX, curve->points[i + 1].y - panY);
  }
  glEnd();
  for (int i = 0; i < count; i++) {
    const BSRatPoint& p = curve->points[i];
    if (isFlag(p.flags, flag_selected) && isFlag(flags, disp_selection)) glColor4d(1, 1, 0.1, 1);
    else glColor4d(1, 0.2, 0.2, 1);
    bool big = isFlag(p.flags, flag_highlighted) && isFlag(flags, disp_highlight);
    glPointSize(big ? 8.0f : 4.0f);
    glBegin(GL_POINTS);
    glVertex2d(p.x - panX, p.y - panY);
    glEnd();
  }
  glPointSize(1);
  flushUnlessBatched();
}
