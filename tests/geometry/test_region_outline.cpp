// The outline of a painted region where its lines overshoot, meet or miss
// at the corners: cut at the crossings, joined as drawn otherwise.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "geometry/curves.h"
#include "support/overshoot_shapes.h"

namespace {

using overshoot::Shape;

struct LineFrame : CurveSource {
  std::vector<BSpline*> curves;
  ~LineFrame() override {
    for (BSpline* c : curves) delete c;
  }
  BSpline* getCurve(int slot) override {
    return slot >= 0 && slot < static_cast<int>(curves.size()) ? curves[slot] : nullptr;
  }
  int add(BSpline* c) {
    c->id = static_cast<int>(curves.size());
    curves.push_back(c);
    return c->id;
  }
};

// The shape's curves in the frame and its region over them, in click order.
std::unique_ptr<BSRegion> regionOf(const Shape& shape, LineFrame* frame) {
  auto region = std::make_unique<BSRegion>(0, 0, 0, 0, 0, 255, 255);
  if (shape.closedCurve) region->addCurve(frame->add(overshoot::closedLoop()));
  for (const overshoot::Line& l : shape.lines)
    region->addCurve(frame->add(overshoot::lineCurve(l, 2)));
  return region;
}

std::vector<SimplePoint3D> outlineOf(const BSRegion& r) {
  return std::vector<SimplePoint3D>(r.outline, r.outline + r.relOutline.size());
}

// The curves' polylines joined as drawn: each reversed when its far end is
// nearer the previous end.
std::vector<SimplePoint3D> plainJoin(const BSRegion& r, LineFrame* frame, double scale) {
  std::vector<SimplePoint3D> out;
  double ex = 0, ey = 0;
  for (int id : r.curveIds) {
    BSpline* c = frame->getCurve(id);
    const BSRatPoint& a = c->points[0];
    const BSRatPoint& b = c->points[c->numKnots - 3];
    bool back = !out.empty() && std::hypot(a.x - ex, a.y - ey) > std::hypot(b.x - ex, b.y - ey);
    int n = 0;
    SimplePoint3D* p = c->getSegPts(scale, &n);
    for (int k = 0; k < n; ++k) out.push_back(p[back ? n - 1 - k : k]);
    ex = back ? a.x : b.x;
    ey = back ? a.y : b.y;
  }
  return out;
}

TEST(BSRegionOutlineCorners, TailsBeyondTheCrossingsAreLeftOut) {
  for (const Shape& shape : overshoot::shapes()) {
    SCOPED_TRACE(shape.name);
    for (double scale : {1.0, 3.0}) {
      SCOPED_TRACE(scale);
      LineFrame frame;
      auto owned = regionOf(shape, &frame);
  BSRegion& region = *owned;
      ASSERT_GT(region.updateSegPts(scale, &frame, 0, 0), 0);
      const std::vector<SimplePoint3D> outline = outlineOf(region);
      const std::vector<SimplePoint3D> plain = plainJoin(region, &frame, scale);
      for (const overshoot::XY& p : shape.inside)
        EXPECT_TRUE(overshoot::insidePolygon(outline, p.x, p.y)) << "inside " << p.x << ", " << p.y;
      for (const overshoot::XY& p : shape.tails) {
        EXPECT_FALSE(overshoot::insidePolygon(outline, p.x, p.y)) << "tail " << p.x << ", " << p.y;
        EXPECT_TRUE(overshoot::insidePolygon(plain, p.x, p.y)) << "the plain join fills it";
      }
      for (const overshoot::XY& p : shape.outside)
        EXPECT_FALSE(overshoot::insidePolygon(outline, p.x, p.y)) << p.x << ", " << p.y;
      ASSERT_EQ(region.pieces.size(), region.curveIds.size());
    }
  }
}

TEST(BSRegionOutlineCorners, OvershootingTriangleIsCutExactlyAtItsCorners) {
  const Shape shape = overshoot::shapes()[2];  // overshooting at all corners
  LineFrame frame;
  auto owned = regionOf(shape, &frame);
  BSRegion& region = *owned;
  region.updateSegPts(1.0, &frame, 5.0, -3.0);
  const overshoot::XY corners[3] = {{100, 60}, {300, 60}, {200, 240}};
  for (const overshoot::XY& c : corners) {
    bool found = false;
    for (const SimplePoint3D& p : outlineOf(region))
      found = found || (std::fabs(p.x - c.x) < 1e-9 && std::fabs(p.y - c.y) < 1e-9);
    EXPECT_TRUE(found) << "corner " << c.x << ", " << c.y;
  }
  // Nothing of the tails is left: the outline's box is the triangle's.
  EXPECT_NEAR(region.minX, 100, 1e-9);
  EXPECT_NEAR(region.maxX, 300, 1e-9);
  EXPECT_NEAR(region.minY, 60, 1e-9);
  EXPECT_NEAR(region.maxY, 240, 1e-9);
  for (size_t k = 0; k < region.relOutline.size(); ++k) {
    EXPECT_DOUBLE_EQ(region.relOutline[k].x, region.outline[k].x - 5.0);
    EXPECT_DOUBLE_EQ(region.relOutline[k].y, region.outline[k].y + 3.0);
  }
  // Each line keeps the part between its two corners, 30 units from each
  // end of its 283- or 260-unit span: its piece in Bezier places says so.
  for (const RegionPiece& piece : region.pieces) {
    SCOPED_TRACE(piece.curveId);
    BSpline* c = frame.getCurve(piece.curveId);
    c->updateBez(0);
    EXPECT_FALSE(piece.reversed);
    EXPECT_EQ(piece.from.segment, 0);
    EXPECT_EQ(piece.to.segment, 0);
    double x0, y0, x1, y1;
    c->bezList->getXYFromT(&x0, &y0, piece.from.t);
    c->bezList->getXYFromT(&x1, &y1, piece.to.t);
    const overshoot::XY& a = corners[piece.curveId];
    const overshoot::XY& b = corners[(piece.curveId + 1) % 3];
    EXPECT_NEAR(x0, a.x, 1e-6);
    EXPECT_NEAR(y0, a.y, 1e-6);
    EXPECT_NEAR(x1, b.x, 1e-6);
    EXPECT_NEAR(y1, b.y, 1e-6);
  }
}

TEST(BSRegionOutlineCorners, LinesThatMeetOrMissAreJoinedAsDrawn) {
  for (int which : {3, 7}) {  // lines meeting end to end; the closed single curve
    const Shape shape = overshoot::shapes()[which];
    SCOPED_TRACE(shape.name);
    LineFrame frame;
    auto owned = regionOf(shape, &frame);
  BSRegion& region = *owned;
    region.updateSegPts(1.0, &frame, 0, 0);
    const std::vector<SimplePoint3D> outline = outlineOf(region);
    const std::vector<SimplePoint3D> plain = plainJoin(region, &frame, 1.0);
    ASSERT_EQ(outline.size(), plain.size());
    for (size_t k = 0; k < plain.size(); ++k) {
      EXPECT_EQ(outline[k].x, plain[k].x) << k;
      EXPECT_EQ(outline[k].y, plain[k].y) << k;
    }
    for (const RegionPiece& piece : region.pieces) {
      EXPECT_EQ(piece.from.segment, 0);
      EXPECT_EQ(piece.from.t, 0.0);
      EXPECT_EQ(piece.to.t, 1.0);
    }
  }
  // The line that stops short keeps its end, and the line it misses its start.
  const Shape shape = overshoot::shapes()[6];
  LineFrame frame;
  auto owned = regionOf(shape, &frame);
  BSRegion& region = *owned;
  region.updateSegPts(1.0, &frame, 0, 0);
  ASSERT_EQ(region.pieces.size(), 4u);
  EXPECT_EQ(region.pieces[2].to.t, 1.0);
  EXPECT_EQ(region.pieces[3].from.t, 0.0);
  EXPECT_GT(region.pieces[3].to.t, 0.0) << "its other end is cut at the next corner";
  EXPECT_LT(region.pieces[3].to.t, 1.0);
}

TEST(BSRegionOutlineCorners, BackwardsLinesAreCutOnTheirOwnParameter) {
  const Shape shape = overshoot::shapes()[4];  // lines 1 and 3 drawn backwards
  LineFrame frame;
  auto owned = regionOf(shape, &frame);
  BSRegion& region = *owned;
  region.updateSegPts(1.0, &frame, 0, 0);
  ASSERT_EQ(region.pieces.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const RegionPiece& piece = region.pieces[k];
    EXPECT_EQ(piece.reversed, k % 2 == 1);
    EXPECT_LT(piece.from.t, piece.to.t);
    // Each line overshoots both its corners: cut at both ends.
    EXPECT_GT(piece.from.t, 0.0);
    EXPECT_LT(piece.to.t, 1.0);
  }
}

TEST(BSRegionOutlineCorners, CutsFollowALineThatIsMovedOrBent) {
  const Shape shape = overshoot::shapes()[2];
  LineFrame frame;
  auto owned = regionOf(shape, &frame);
  BSRegion& region = *owned;
  region.updateSegPts(1.0, &frame, 0, 0);
  ASSERT_NEAR(region.minY, 60, 1e-9);
  // The bottom line moves down by 10: the triangle now reaches y = 50.
  frame.curves[0]->transform(0, 0, 0, -10, 0x2000000);
  region.updateSegPts(1.0, &frame, 0, 0);
  EXPECT_NEAR(region.minY, 50, 1e-9);
  EXPECT_FALSE(overshoot::insidePolygon(outlineOf(region), 200, 45));
  EXPECT_TRUE(overshoot::insidePolygon(outlineOf(region), 200, 55));
  // Its middle control points pulled down bend it: the outline follows the
  // bend and still ends at the (unchanged) crossing lines' corners.
  frame.curves[0]->points[1].y -= 30;
  frame.curves[0]->points[2].y -= 30;
  frame.curves[0]->dirty = 1;
  region.updateSegPts(1.0, &frame, 0, 0);
  EXPECT_LT(region.minY, 40);
  EXPECT_TRUE(overshoot::insidePolygon(outlineOf(region), 200, 45));
}

// A cubic B-spline along the line from (x0, y0) to (x1, y1) through n
// control points, waving across it by amplitude: knots 0, 0, 0, 1, ..., n - 3
// three times, so n - 3 spans.
BSpline* wavyLine(double x0, double y0, double x1, double y1, double amplitude, int n) {
  BSpline* c = new BSpline(3, n + 2);
  for (int i = 0; i < n + 2; ++i) c->knots[i] = std::clamp(i - 2, 0, n - 3);
  const double l = std::hypot(x1 - x0, y1 - y0), nx = -(y1 - y0) / l, ny = (x1 - x0) / l;
  for (int i = 0; i < n; ++i) {
    const double s = static_cast<double>(i) / (n - 1), w = amplitude * std::sin(2 * M_PI * s);
    c->setPoint(i, x0 + s * (x1 - x0) + w * nx, y0 + s * (y1 - y0) + w * ny, 0, 1, 2);
  }
  c->dirty = 1;
  return c;
}

// Curved lines of several spans: each is cut in the segment where it
// crosses its neighbour, and its piece's places, evaluated on the curve,
// meet the neighbour's piece at the crossing.
TEST(BSRegionOutlineCorners, CurvedLinesAreCutInTheSegmentWhereTheyCross) {
  for (double scale : {0.5, 1.0, 4.0}) {
    SCOPED_TRACE(scale);
    LineFrame frame;
    BSRegion region(0, 0, 0, 0, 0, 255, 255);
    // The triangle (100, 60), (300, 60), (200, 240); 30 past each corner;
    // the middle line drawn backwards.
    region.addCurve(frame.add(wavyLine(70, 60, 330, 60, 3, 30)));
    region.addCurve(frame.add(wavyLine(185.4, 266.2, 314.6, 33.8, 3, 29)));
    region.addCurve(frame.add(wavyLine(214.6, 266.2, 85.4, 33.8, 3, 28)));
    ASSERT_GT(region.updateSegPts(scale, &frame, 0, 0), 0);
    ASSERT_EQ(region.pieces.size(), 3u);
    EXPECT_TRUE(region.pieces[1].reversed);
    // The ends of each piece in outline order, evaluated on its curve.
    std::vector<overshoot::XY> starts, ends;
    for (const RegionPiece& piece : region.pieces) {
      BSpline* c = frame.getCurve(piece.curveId);
      std::vector<BezCurve*> segments;
      for (BezCurve* seg = c->bezList; seg; seg = seg->next) segments.push_back(seg);
      ASSERT_GT(piece.from.segment, 0) << "cut past the first span";
      ASSERT_LT(piece.to.segment, static_cast<int>(segments.size()) - 1) << "and before the last";
      overshoot::XY a, b;
      segments[piece.from.segment]->getXYFromT(&a.x, &a.y, piece.from.t);
      segments[piece.to.segment]->getXYFromT(&b.x, &b.y, piece.to.t);
      starts.push_back(piece.reversed ? b : a);
      ends.push_back(piece.reversed ? a : b);
    }
    // Within the polyline's chord error of each other, at every corner.
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const overshoot::XY& end = ends[k];
      const overshoot::XY& start = starts[(k + 1) % 3];
      EXPECT_LT(std::hypot(end.x - start.x, end.y - start.y), 0.5);
    }
    const overshoot::XY corners[3] = {{300, 60}, {200, 240}, {100, 60}};
    for (int k = 0; k < 3; ++k)
      EXPECT_LT(std::hypot(ends[k].x - corners[k].x, ends[k].y - corners[k].y), 4.0);
    EXPECT_GT(region.minX, 95);
    EXPECT_LT(region.maxX, 305);
    EXPECT_LT(region.maxY, 245);
  }
}

// Brute force over every pair of steps: the corner cut of least length
// between the end half of a and the start half of b, as polyline positions;
// false when they do not cross there or only touch at their joined ends.
bool leastCut(const std::vector<SimplePoint3D>& a, const std::vector<SimplePoint3D>& b,
              double* posA, double* posB) {
  auto arcs = [](const std::vector<SimplePoint3D>& p) {
    std::vector<double> arc{0.0};
    for (size_t k = 1; k < p.size(); ++k)
      arc.push_back(arc.back() + std::hypot(p[k].x - p[k - 1].x, p[k].y - p[k - 1].y));
    return arc;
  };
  const std::vector<double> arcA = arcs(a), arcB = arcs(b);
  const double la = arcA.back(), lb = arcB.back();
  double best = INFINITY;
  for (size_t i = 0; i + 1 < a.size(); ++i) {
    for (size_t j = 0; j + 1 < b.size(); ++j) {
      const double rx = a[i + 1].x - a[i].x, ry = a[i + 1].y - a[i].y;
      const double dx = b[j + 1].x - b[j].x, dy = b[j + 1].y - b[j].y;
      const double den = rx * dy - ry * dx;
      if (std::fabs(den) < 1e-12 * std::hypot(rx, ry) * std::hypot(dx, dy) || den == 0) continue;
      const double wx = b[j].x - a[i].x, wy = b[j].y - a[i].y;
      const double s = (wx * dy - wy * dx) / den, u = (wx * ry - wy * rx) / den;
      if (s < 0 || s > 1 || u < 0 || u > 1) continue;
      const double sa = arcA[i] + s * (arcA[i + 1] - arcA[i]);
      const double sb = arcB[j] + u * (arcB[j + 1] - arcB[j]);
      if (sa < la / 2 || sb > lb / 2 || (la - sa) + sb >= best) continue;
      best = (la - sa) + sb;
      *posA = i + s;
      *posB = j + u;
    }
  }
  return best > 1e-7 && std::isfinite(best);
}

// Random waving quadrilaterals, their lines overshooting or stopping short
// of each corner by up to 40 units, at scales that give from a few to
// hundreds of steps per line: every corner is cut where the brute-force
// search over all step pairs cuts it.
TEST(BSRegionOutlineCorners, CutsAreTheLeastOfAllStepPairs) {
  const unsigned seed = 20261213;
  std::printf("seed %u\n", seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-30, 30), reach(-40, 40), wave(0, 6);
  int cut = 0;
  for (int sample = 0; sample < 200; ++sample) {
    SCOPED_TRACE(sample);
    const double scale = sample % 2 ? 4.0 : 0.5;
    const overshoot::XY corners[4] = {{80 + jitter(rng), 60 + jitter(rng)},
                                      {320 + jitter(rng), 70 + jitter(rng)},
                                      {300 + jitter(rng), 240 + jitter(rng)},
                                      {90 + jitter(rng), 230 + jitter(rng)}};
    double ends[4][2];  // how far each line runs past its start and its end corner
    for (auto& e : ends) e[0] = reach(rng), e[1] = reach(rng);
    LineFrame frame;
    BSRegion region(0, 0, 0, 0, 0, 255, 255);
    for (int k = 0; k < 4; ++k) {
      const overshoot::XY a = corners[k], b = corners[(k + 1) % 4];
      const double l = std::hypot(b.x - a.x, b.y - a.y), ux = (b.x - a.x) / l, uy = (b.y - a.y) / l;
      region.addCurve(frame.add(wavyLine(a.x - ends[k][0] * ux, a.y - ends[k][0] * uy,
                                         b.x + ends[k][1] * ux, b.y + ends[k][1] * uy, wave(rng),
                                         8 + sample % 23)));
    }
    region.updateSegPts(scale, &frame, 0, 0);
    // The lines' polylines in outline order (all drawn forwards).
    std::vector<std::vector<SimplePoint3D>> lines;
    for (int k = 0; k < 4; ++k) {
      int n = 0;
      SimplePoint3D* p = frame.curves[k]->getSegPts(scale, &n);
      lines.emplace_back(p, p + n);
    }
    std::vector<double> head(4, 0.0), tail(4);
    for (int k = 0; k < 4; ++k) tail[k] = lines[k].size() - 1.0;
    for (int k = 0; k < 4; ++k) {
      double pa = 0, pb = 0;
      if (!leastCut(lines[k], lines[(k + 1) % 4], &pa, &pb)) continue;
      tail[k] = pa;
      head[(k + 1) % 4] = pb;
      ++cut;
    }
    // The outline is each line from head to tail: its ends at the cuts.
    auto at = [&](int k, double pos) {
      const auto& p = lines[k];
      const size_t i = std::min(static_cast<size_t>(pos), p.size() - 2);
      const double f = pos - i;
      return overshoot::XY{p[i].x + f * (p[i + 1].x - p[i].x), p[i].y + f * (p[i + 1].y - p[i].y)};
    };
    size_t index = 0;
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE(k);
      const overshoot::XY first = at(k, head[k]);
      ASSERT_LT(index, region.relOutline.size());
      EXPECT_NEAR(region.outline[index].x, first.x, 1e-6);
      EXPECT_NEAR(region.outline[index].y, first.y, 1e-6);
      const size_t count = 2 + static_cast<size_t>(std::ceil(tail[k]) - std::floor(head[k]) - 1);
      index += count;
      ASSERT_LE(index, region.relOutline.size());
      const overshoot::XY last = at(k, tail[k]);
      EXPECT_NEAR(region.outline[index - 1].x, last.x, 1e-6);
      EXPECT_NEAR(region.outline[index - 1].y, last.y, 1e-6);
    }
    EXPECT_EQ(index, region.relOutline.size());
  }
  EXPECT_GT(cut, 200) << "most corners of the samples are cut";
}

// A scribble: n - 3 spans going back and forth `reach` units along the line
// from (x0, y0) in direction (ux, uy), shifted `offset` units across it.
BSpline* scribble(double x0, double y0, double ux, double uy, double reach, double offset, int n) {
  BSpline* c = new BSpline(3, n + 2);
  for (int i = 0; i < n + 2; ++i) c->knots[i] = std::clamp(i - 2, 0, n - 3);
  for (int i = 0; i < n; ++i) {
    const double along = (i % 2 ? reach : 0.0) + 0.01 * reach * std::sin(0.7 * i);
    c->setPoint(i, x0 + along * ux - offset * uy, y0 + along * uy + offset * ux, 0, 1, 2);
  }
  c->dirty = 1;
  return c;
}

// A scribble along an arc of radius r about the origin: strokes of `per`
// control points go back and forth between angles 0 and sweep.
BSpline* arcScribble(double r, double sweep, int per, int n) {
  BSpline* c = new BSpline(3, n + 2);
  for (int i = 0; i < n + 2; ++i) c->knots[i] = std::clamp(i - 2, 0, n - 3);
  for (int i = 0; i < n; ++i) {
    const double f = static_cast<double>(i % per) / (per - 1);
    const double angle = sweep * ((i / per) % 2 ? 1 - f : f) + 0.003 * std::sin(0.7 * i);
    c->setPoint(i, r * std::cos(angle), r * std::sin(angle), 0, 1, 2);
  }
  c->dirty = 1;
  return c;
}

// FNV-1a over the bits of the outline's points and the pieces' places.
uint64_t outlineHash(const BSRegion& r) {
  uint64_t h = 14695981039346656037ull;
  auto add = [&](const void* data, size_t size) {
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (size_t k = 0; k < size; ++k) h = (h ^ bytes[k]) * 1099511628211ull;
  };
  for (size_t k = 0; k < r.relOutline.size(); ++k) {
    add(&r.outline[k].x, sizeof(double));
    add(&r.outline[k].y, sizeof(double));
  }
  for (const RegionPiece& p : r.pieces) {
    add(&p.curveId, sizeof p.curveId);
    const int reversed = p.reversed;
    add(&reversed, sizeof reversed);
    for (const CurvePlace* place : {&p.from, &p.to}) {
      add(&place->segment, sizeof place->segment);
      add(&place->t, sizeof place->t);
    }
  }
  return h;
}

// Outlines of ordinary and crowded regions, bit for bit as the exhaustive
// search of every step pair in the halves at the joints gave them: a faster
// search must find the same crossings. A failure shows the new outline's value.
TEST(BSRegionOutlineCorners, FixtureOutlinesStayBitForBit) {
  struct Fixture {
    std::string name;
    double scale;
    std::function<void(LineFrame*, BSRegion*)> build;
  };
  std::vector<Fixture> fixtures;
  for (const Shape& shape : overshoot::shapes())
    for (double scale : {0.5, 1.0, 4.0})
      fixtures.push_back({shape.name, scale, [shape](LineFrame* frame, BSRegion* region) {
                            if (shape.closedCurve) region->addCurve(frame->add(overshoot::closedLoop()));
                            for (const overshoot::Line& l : shape.lines)
                              region->addCurve(frame->add(overshoot::lineCurve(l, 2)));
                          }});
  // Waving quadrilaterals overshooting or stopping short at random.
  std::mt19937 rng(20261213);
  std::uniform_real_distribution<double> jitter(-30, 30), reach(-40, 40), wave(0, 6);
  for (int sample = 0; sample < 12; ++sample) {
    double c[4][2], e[4][2], w[4];
    const double base[4][2] = {{80, 60}, {320, 70}, {300, 240}, {90, 230}};
    for (int k = 0; k < 4; ++k) {
      c[k][0] = base[k][0] + jitter(rng);
      c[k][1] = base[k][1] + jitter(rng);
      e[k][0] = reach(rng);
      e[k][1] = reach(rng);
      w[k] = wave(rng);
    }
    const int spans = 8 + 7 * sample;
    fixtures.push_back({"waving quadrilateral " + std::to_string(sample), sample % 2 ? 4.0 : 0.5,
                        [=](LineFrame* frame, BSRegion* region) {
                          for (int k = 0; k < 4; ++k) {
                            const double* a = c[k];
                            const double* b = c[(k + 1) % 4];
                            const double l = std::hypot(b[0] - a[0], b[1] - a[1]);
                            const double ux = (b[0] - a[0]) / l, uy = (b[1] - a[1]) / l;
                            region->addCurve(frame->add(wavyLine(
                                a[0] - e[k][0] * ux, a[1] - e[k][0] * uy, b[0] + e[k][1] * ux,
                                b[1] + e[k][1] * uy, w[k], spans)));
                          }
                        }});
  }
  // Scribbles back and forth along parallel lines: 2 apart (no crossing),
  // and crossing at a slant.
  for (double scale : {1.0, 32.0}) {
    fixtures.push_back({"parallel scribbles", scale, [](LineFrame* frame, BSRegion* region) {
                          const double ux = std::cos(M_PI / 6), uy = std::sin(M_PI / 6);
                          region->addCurve(frame->add(scribble(0, 0, ux, uy, 300, 0, 23)));
                          region->addCurve(frame->add(scribble(0, 0, ux, uy, 300, 2, 23)));
                        }});
    fixtures.push_back({"crossing scribbles", scale, [](LineFrame* frame, BSRegion* region) {
                          region->addCurve(frame->add(scribble(0, 0, 1, 0, 300, 0, 23)));
                          region->addCurve(frame->add(scribble(100, -100, 0.6, 0.8, 300, 0, 17)));
                          region->addCurve(frame->add(wavyLine(300, 300, -20, 10, 4, 12)));
                        }});
  }
  for (double scale : {1.0, 32.0})
    fixtures.push_back({"scribbles along arcs 2 apart", scale, [](LineFrame* frame, BSRegion* region) {
                          region->addCurve(frame->add(arcScribble(500, 1.0, 5, 43)));
                          region->addCurve(frame->add(arcScribble(502, 1.0, 5, 43)));
                        }});
  const uint64_t want[] = {
      0x4beb5fa280f60a24ull,  // triangle overshooting at one corner at 0.5
      0x4beb5fa280f60a24ull,  // triangle overshooting at one corner at 1
      0x4beb5fa280f60a24ull,  // triangle overshooting at one corner at 4
      0xa6e052759c60338eull,  // triangle overshooting at two corners at 0.5
      0xa6e052759c60338eull,  // triangle overshooting at two corners at 1
      0xa6e052759c60338eull,  // triangle overshooting at two corners at 4
      0x8b199b459f644278ull,  // triangle overshooting at all corners at 0.5
      0x8b199b459f644278ull,  // triangle overshooting at all corners at 1
      0x8b199b459f644278ull,  // triangle overshooting at all corners at 4
      0x0c16e263470fb8f9ull,  // triangle of lines meeting end to end at 0.5
      0x0c16e263470fb8f9ull,  // triangle of lines meeting end to end at 1
      0x0c16e263470fb8f9ull,  // triangle of lines meeting end to end at 4
      0x9ee6af85a129d0faull,  // quadrilateral overshooting at all corners, drawn both ways at 0.5
      0x9ee6af85a129d0faull,  // quadrilateral overshooting at all corners, drawn both ways at 1
      0x9ee6af85a129d0faull,  // quadrilateral overshooting at all corners, drawn both ways at 4
      0x4aa15b3b7a602482ull,  // quadrilateral overshooting at two corners at 0.5
      0x4aa15b3b7a602482ull,  // quadrilateral overshooting at two corners at 1
      0x4aa15b3b7a602482ull,  // quadrilateral overshooting at two corners at 4
      0x8a4cdc9e31dadc32ull,  // quadrilateral with a line too short to reach at 0.5
      0x8a4cdc9e31dadc32ull,  // quadrilateral with a line too short to reach at 1
      0x8a4cdc9e31dadc32ull,  // quadrilateral with a line too short to reach at 4
      0xef6caa361f878651ull,  // closed single curve at 0.5
      0xdd1a2420ddd23f2dull,  // closed single curve at 1
      0x06ca0e057095ddfeull,  // closed single curve at 4
      0x4537a33db528d498ull,  // waving quadrilateral 0 at 0.5
      0xa27d302a90d1ce34ull,  // waving quadrilateral 1 at 4
      0x917718acd2872b1dull,  // waving quadrilateral 2 at 0.5
      0x9758851fb6c1c483ull,  // waving quadrilateral 3 at 4
      0xb599fa8684099ef1ull,  // waving quadrilateral 4 at 0.5
      0x88eb7555e1695688ull,  // waving quadrilateral 5 at 4
      0xf224971edbab6053ull,  // waving quadrilateral 6 at 0.5
      0xdef018a7f7072562ull,  // waving quadrilateral 7 at 4
      0x5cf00710c848c4dbull,  // waving quadrilateral 8 at 0.5
      0xd3a285fc5ef1263aull,  // waving quadrilateral 9 at 4
      0x1076b913c678b8a5ull,  // waving quadrilateral 10 at 0.5
      0x2f0dace7d1eadf4dull,  // waving quadrilateral 11 at 4
      0xab8614776169204dull,  // parallel scribbles at 1
      0xb6acec23190cd5c5ull,  // crossing scribbles at 1
      0x6cd19ba9dc0fb1ccull,  // parallel scribbles at 32
      0x223dbb6d207bb917ull,  // crossing scribbles at 32
      0x53ee04a40e73a664ull,  // scribbles along arcs 2 apart at 1
      0xf94402624e499e79ull,  // scribbles along arcs 2 apart at 32
  };
  ASSERT_EQ(std::size(want), fixtures.size()) << "one value per fixture";
  for (size_t k = 0; k < fixtures.size(); ++k) {
    const Fixture& f = fixtures[k];
    SCOPED_TRACE(f.name + " at scale " + std::to_string(f.scale));
    LineFrame frame;
    BSRegion region(0, 0, 0, 0, 0, 255, 255);
    f.build(&frame, &region);
    ASSERT_GT(region.updateSegPts(f.scale, &frame, 0, 0), 0);
    const uint64_t got = outlineHash(region);
    EXPECT_EQ(got, want[k]) << std::hex << "0x" << got << "ull";
  }
}

// A region redrawn over and over keeps the cuts found on unchanged polylines;
// after every kind of change its outline must be the one a new region over
// the same curves gets.
TEST(BSRegionOutlineCorners, ARedrawnRegionFollowsEveryChangeOfItsCurves) {
  LineFrame frame;
  BSRegion region(0, 0, 0, 0, 0, 255, 255);
  const overshoot::Shape shape = overshoot::shapes()[4];  // four lines, two drawn backwards
  for (const overshoot::Line& l : shape.lines)
    region.addCurve(frame.add(overshoot::lineCurve(l, 2)));
  region.addCurve(frame.add(wavyLine(120, 200, 280, 90, 5, 14)));  // across the middle
  double scale = 1.0;
  struct Step {
    const char* name;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"first build", [] {}},
      {"redraw unchanged", [] {}},
      {"one line moved", [&] { frame.curves[1]->transform(0, 0, 15, -5, 0x2000000); }},
      {"one line bent",
       [&] {
         frame.curves[2]->points[1].x += 40;
         frame.curves[2]->dirty = 1;
       }},
      {"zoomed in", [&] { scale = 4.0; }},
      {"one line marked invalid", [&] { frame.curves[3]->flags |= flag_invalid; }},
      {"valid again", [&] { frame.curves[3]->flags &= ~flag_invalid; }},
      {"the wavy line moved back and forth",
       [&] {
         frame.curves[4]->transform(0, 0, 30, 0, 0x2000000);
         region.updateSegPts(scale, &frame, 0, 0);
         frame.curves[4]->transform(0, 0, -30, 0, 0x2000000);
       }},
      {"curve order changed", [&] { std::swap(region.curveIds[0], region.curveIds[2]); }},
      {"a curve dropped", [&] { region.curveIds.pop_back(); }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.change();
    ASSERT_GT(region.updateSegPts(scale, &frame, 0, 0), 0);
    BSRegion fresh(0, 0, 0, 0, 0, 255, 255);
    fresh.curveIds = region.curveIds;
    ASSERT_GT(fresh.updateSegPts(scale, &frame, 0, 0), 0);
    EXPECT_EQ(outlineHash(region), outlineHash(fresh));
    BSRegion copied(&region);
    ASSERT_GT(copied.updateSegPts(scale, &frame, 0, 0), 0);
    EXPECT_EQ(outlineHash(copied), outlineHash(fresh));
  }
}

}  // namespace

namespace {

// A zigzag along the line through (x0, y0) in direction (ux, uy): control
// points alternate between 0 and about `reach` along it, every one on the
// line except those of `spikes` (index and height across the line).
BSpline* zigzag(double x0, double y0, double ux, double uy, double reach, int n,
                std::vector<std::pair<int, double>> spikes = {}) {
  BSpline* c = new BSpline(3, n + 2);
  for (int i = 0; i < n + 2; ++i) c->knots[i] = std::clamp(i - 2, 0, n - 3);
  for (int i = 0; i < n; ++i) {
    double along = (i % 2 ? reach : 0.0) + 0.01 * reach * std::sin(0.7 * i), off = 0.0;
    for (const auto& [at, height] : spikes)
      if (at == i) along = 0.3 * reach, off = height;
    c->setPoint(i, x0 + along * ux - off * uy, y0 + along * uy + off * ux, 0, 1, 2);
  }
  c->dirty = 1;
  return c;
}

// Two zigzags along one line never cross (every step of one runs along every
// step of the other): the outline is the two joined as drawn. Thousands of
// spans each, about 250,000 outline points in all (within what an outline
// takes at its view scale); the corner search used to try every pair of
// their steps.
TEST(BSRegionOutlineCorners, ZigzagsAlongOneLineAreJoinedAsDrawn) {
  for (double degrees : {0.0, 30.0, 90.0}) {
    SCOPED_TRACE(degrees);
    const double ux = std::cos(degrees * M_PI / 180), uy = std::sin(degrees * M_PI / 180);
    LineFrame frame;
    BSRegion region(0, 0, 0, 0, 0, 255, 255);
    region.addCurve(frame.add(zigzag(100, 50, ux, uy, 1000, 2601)));
    region.addCurve(frame.add(zigzag(100, 50, ux, uy, 900, 2601)));
    const auto start = std::chrono::steady_clock::now();
    ASSERT_GT(region.updateSegPts(1.0, &frame, 0, 0), 0);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // About 0.1 s with the sanitizers; the search of every step pair takes
    // half a minute to minutes.
    EXPECT_LT(seconds, 5.0) << "the search of every step pair";
    const std::vector<SimplePoint3D> outline = outlineOf(region), plain = plainJoin(region, &frame, 1.0);
    ASSERT_GT(plain.size(), 240000u);
    ASSERT_EQ(outline.size(), plain.size());
    size_t differ = 0;
    for (size_t k = 0; k < plain.size(); ++k)
      differ += outline[k].x != plain[k].x || outline[k].y != plain[k].y;
    EXPECT_EQ(differ, 0u);
    for (const RegionPiece& piece : region.pieces) {
      EXPECT_EQ(piece.from.segment, 0);
      EXPECT_EQ(piece.from.t, 0.0);
      EXPECT_EQ(piece.to.t, 1.0);
    }
  }
}

// An outline whose polylines at the view scale would pass its allowance
// (262,144 points, or 4 per span when more) is built at a smaller scale: two
// zigzags of about 8,000 spans with long turns, about 100 points a span at scale 1,
// take at most the allowance; their outline is still the two joined as drawn
// at that scale, end to end. Shorter ones keep their view scale.
TEST(BSRegionOutlineCorners, OutlinesPastTheirAllowanceTakeAFixedNumberOfPoints) {
  constexpr size_t allowance = 1 << 18;
  LineFrame frame;
  BSRegion region(0, 0, 0, 0, 0, 255, 255);
  BSpline* forth = frame.getCurve(frame.add(zigzag(0, 0, 1, 0, 1e5, 8001)));
  BSpline* back = frame.getCurve(frame.add(zigzag(0, 0, 1, 0, 9e4, 8001)));
  region.addCurve(forth->id);
  region.addCurve(back->id);
  const int count = region.updateSegPts(1.0, &frame, 0, 0);
  EXPECT_LE(static_cast<size_t>(count), allowance);
  EXPECT_GT(static_cast<size_t>(count), allowance / 2) << "no coarser than it needs";
  int atScaleOne = 0, backAtScaleOne = 0;
  forth->getSegPts(1.0, &atScaleOne);
  back->getSegPts(1.0, &backAtScaleOne);
  EXPECT_GT(atScaleOne + backAtScaleOne, 4 * static_cast<int>(allowance));
  // The two joined as drawn at the outline's own scale: the first line from
  // its first point, the second from its last point back.
  EXPECT_EQ(region.outline[0].x, forth->points[0].x);
  ASSERT_EQ(region.pieces.size(), 2u);
  EXPECT_TRUE(region.pieces[1].reversed);
  EXPECT_EQ(region.outline[count - 1].x, back->points[0].x);
  for (const RegionPiece& piece : region.pieces) {
    EXPECT_EQ(piece.from.segment, 0);
    EXPECT_EQ(piece.from.t, 0.0);
    EXPECT_EQ(piece.to.segment, 7997);
    EXPECT_EQ(piece.to.t, 1.0);
  }
}

// Zigzags along one line whose spikes cross far from the joints, past many
// blocks of steps running along each other, level and at a slant: the
// corners are cut where the search of every step pair cuts them.
TEST(BSRegionOutlineCorners, SpikesOfZigzagsAlongOneLineAreCut) {
  const int n = 41;
  for (double degrees : {0.0, 30.0}) {
    SCOPED_TRACE(degrees);
    const double ux = std::cos(degrees * M_PI / 180), uy = std::sin(degrees * M_PI / 180);
    LineFrame frame;
    BSRegion region(0, 0, 0, 0, 0, 255, 255);
    region.addCurve(frame.add(zigzag(0, 0, ux, uy, 1000, n, {{30, 100}})));
    region.addCurve(frame.add(zigzag(0, 0, ux, uy, 1000, n, {{10, 100}})));
    region.addCurve(frame.add(zigzag(0, 0, ux, uy, 500, n, {{31, 120}})));
    ASSERT_GT(region.updateSegPts(1.0, &frame, 0, 0), 0);
    // The drawn polylines in outline order.
    const std::vector<SimplePoint3D> all = plainJoin(region, &frame, 1.0);
    std::vector<std::vector<SimplePoint3D>> lines;
    size_t at = 0;
    for (int id : region.curveIds) {
      int count = 0;
      frame.getCurve(id)->getSegPts(1.0, &count);
      lines.emplace_back(all.begin() + at, all.begin() + at + count);
      at += count;
    }
    int cuts = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
      SCOPED_TRACE(k);
      double pa = 0, pb = 0;
      if (!leastCut(lines[k], lines[(k + 1) % lines.size()], &pa, &pb)) continue;
      ++cuts;
      const size_t i = static_cast<size_t>(pa);
      const double f = pa - i;
      const double x = lines[k][i].x + f * (lines[k][i + 1].x - lines[k][i].x);
      const double y = lines[k][i].y + f * (lines[k][i + 1].y - lines[k][i].y);
      bool found = false;
      for (size_t m = 0; m < region.relOutline.size() && !found; ++m)
        found = std::fabs(region.outline[m].x - x) < 1e-9 && std::fabs(region.outline[m].y - y) < 1e-9;
      EXPECT_TRUE(found) << "no outline point at the cut " << x << ", " << y;
    }
    EXPECT_EQ(cuts, 3) << "the spikes cross";
    EXPECT_LT(region.relOutline.size(), all.size()) << "the tails past the spikes are cut off";
  }
}

}  // namespace
