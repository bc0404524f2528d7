// Painted shapes inked the usual way: straight lines that overshoot the
// corners, meet end to end, or stop short of the next line, and a closed
// single curve. Each case lists the lines in click order and sample points:
// inside the shape (paint) and in the small triangles between two
// overshooting tails beyond a corner (paper, once the outline is cut at the
// crossings). Everything lies inside a 400 x 300 scene, away from its edges.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "geometry/curves.h"

namespace overshoot {

struct XY {
  double x, y;
};

// How the two lines at a corner end there: the line arriving runs `in`
// units past the corner (negative: stops that far before it), the line
// leaving starts `out` units before it.
struct Corner {
  double x, y;
  double in = 0.0, out = 0.0;
};

struct Line {
  double x0, y0, x1, y1;
};

struct Shape {
  std::string name;
  std::vector<Line> lines;  // in click order, as drawn (some backwards)
  std::vector<XY> inside;   // must be painted
  std::vector<XY> tails;    // beyond the crossings: must stay paper
  std::vector<XY> outside;  // outside the shape and its lines: must stay paper
  bool closedCurve = false; // one closed curve instead of lines
};

inline XY unit(double dx, double dy) {
  const double l = std::hypot(dx, dy);
  return XY{dx / l, dy / l};
}

// The lines of a polygon with the given corners; line k runs from corner k to
// corner k + 1, drawn backwards when backwards[k]. Inside samples: the centre
// and a point 20% of the way from each corner to it; tail samples: the
// centroid of each corner's triangle of two overshooting tails.
inline Shape polygon(const std::string& name, const std::vector<Corner>& c,
                     const std::vector<bool>& backwards = {}) {
  Shape s;
  s.name = name;
  const size_t n = c.size();
  XY centre{0, 0};
  for (const Corner& k : c) {
    centre.x += k.x / n;
    centre.y += k.y / n;
  }
  s.inside.push_back(centre);
  for (size_t k = 0; k < n; ++k) {
    const Corner& a = c[k];
    const Corner& b = c[(k + 1) % n];
    const XY d = unit(b.x - a.x, b.y - a.y);
    Line l{a.x - a.out * d.x, a.y - a.out * d.y, b.x + b.in * d.x, b.y + b.in * d.y};
    if (k < backwards.size() && backwards[k]) l = Line{l.x1, l.y1, l.x0, l.y0};
    s.lines.push_back(l);
    s.inside.push_back(XY{a.x + 0.2 * (centre.x - a.x), a.y + 0.2 * (centre.y - a.y)});
  }
  for (size_t k = 0; k < n; ++k) {
    const Corner& prev = c[(k + n - 1) % n];
    const Corner& here = c[k];
    const Corner& next = c[(k + 1) % n];
    if (here.in <= 0 || here.out <= 0) continue;  // no triangle of tails at this corner
    const XY din = unit(here.x - prev.x, here.y - prev.y);
    const XY dout = unit(next.x - here.x, next.y - here.y);
    const XY endIn{here.x + here.in * din.x, here.y + here.in * din.y};
    const XY startOut{here.x - here.out * dout.x, here.y - here.out * dout.y};
    s.tails.push_back(XY{(here.x + endIn.x + startOut.x) / 3, (here.y + endIn.y + startOut.y) / 3});
  }
  return s;
}

inline std::vector<Shape> shapes() {
  constexpr double e = 30;  // overshoot
  std::vector<Shape> all;
  all.push_back(polygon("triangle overshooting at one corner",
                        {{100, 60, 0, 0}, {300, 60, e, e}, {200, 240, 0, 0}}));
  all.push_back(polygon("triangle overshooting at two corners",
                        {{100, 60, e, e}, {300, 60, 0, 0}, {200, 240, e, e}}));
  all.push_back(polygon("triangle overshooting at all corners",
                        {{100, 60, e, e}, {300, 60, e, e}, {200, 240, e, e}}));
  all.push_back(polygon("triangle of lines meeting end to end",
                        {{100, 60, 0, 0}, {300, 60, 0, 0}, {200, 240, 0, 0}}));
  all.push_back(polygon("quadrilateral overshooting at all corners, drawn both ways",
                        {{80, 60, e, e}, {320, 80, e, 20}, {300, 240, 15, e}, {100, 220, e, e}},
                        {false, true, false, true}));
  all.push_back(polygon("quadrilateral overshooting at two corners",
                        {{80, 60, e, e}, {320, 80, 0, 0}, {300, 240, e, e}, {100, 220, 0, 0}}));
  // The third line stops 25 short of the fourth, which starts past the
  // corner: they do not meet, and the join cuts the corner as drawn.
  all.push_back(polygon("quadrilateral with a line too short to reach",
                        {{80, 60, e, e}, {320, 80, e, e}, {300, 240, e, e}, {100, 220, -25, e}}));
  Shape loop;
  loop.name = "closed single curve";
  loop.closedCurve = true;
  loop.inside = {{200, 150}, {130, 150}, {270, 150}, {200, 90}, {200, 210}};
  loop.outside = {{60, 40}, {340, 260}};
  all.push_back(loop);
  for (Shape& s : all)
    if (!s.closedCurve) s.outside.push_back(XY{30, 280});
  return all;
}

// A closed cubic B-spline loop around (200, 150): its first and last control
// points coincide, 7 points and 4 spans.
inline BSpline* closedLoop() {
  BSpline* c = new BSpline();
  c->setNumKnots(9);
  const double knots[9] = {0, 0, 0, 1, 2, 3, 4, 4, 4};
  for (int i = 0; i < 9; ++i) c->knots[i] = knots[i];
  const double p[7][2] = {{200, 60}, {320, 60}, {320, 240}, {200, 240},
                          {80, 240}, {80, 60},  {200, 60}};
  for (int i = 0; i < 7; ++i) c->setPoint(i, p[i][0], p[i][1], 0, 1, 2);
  c->dirty = 1;
  return c;
}

// A straight curve of the line with width w.
inline BSpline* lineCurve(const Line& l, double w) {
  BSpline* c = new BSpline();
  c->makeLine(l.x0, l.y0, l.x1, l.y1);
  for (int i = 0; i < c->numKnots - 2; ++i) c->points[i].width = w;
  return c;
}

// Whether (x, y) lies inside the closed polygon (even-odd rule).
template <typename Point>
bool insidePolygon(const std::vector<Point>& poly, double x, double y) {
  bool in = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

}  // namespace overshoot

namespace overshoot {

// The shape inked into a clean-up key frame (black lines of width 2, or the
// loop) and painted: its region over them in click order, in the fill colour.
template <typename Frame>
BSRegion* paintShape(Frame* frame, const Shape& shape, const Color& fill) {
  BSRegion* region = new BSRegion(-1, 0, 0, fill.red, fill.green, fill.blue, fill.alpha);
  std::vector<BSpline*> curves;
  if (shape.closedCurve) curves.push_back(closedLoop());
  for (const Line& l : shape.lines) curves.push_back(lineCurve(l, 2));
  for (BSpline* c : curves) {
    c->lineColor = Color(0, 0, 0, 255);
    frame->addCurve(c, true);
    region->addCurve(c->id);
  }
  frame->addRegion(region);
  return region;
}

}  // namespace overshoot
