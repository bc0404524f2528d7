// In-betweens of a clean-up level: an edited key copy blended control point for
// control point, blends of matched curves in both modes, bone-relative motion
// of a turning arm, invalid slots, region colours, the memoised blend and its
// reset, and turning an in-between into a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "model/levels.h"
#include "support/blend_fidelity.h"
#include "support/blend_pairs.h"
#include "support/character_scenes.h"
#include "support/strokes.h"

using namespace charscenes;

namespace {

ZVCharacterFrame* frameAt(ZVCharacterObject& level, int pos) {
  return dynamic_cast<ZVCharacterFrame*>(level.getFrameFromTimeline(pos));
}

// A 90-degree arc of radius r about the origin from (r, 0) to (0, r) as an
// exact rational cubic: the quadratic arc (weights 1, sqrt(2)/2, 1) raised
// to degree 3.
Path* quarterArc(double r) {
  double w = std::sqrt(0.5);
  double wi = (1.0 + 2.0 * w) / 3.0;
  BSpline* c = new BSpline(3, 6);
  const double knots[6] = {0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 6; i++) c->knots[i] = knots[i];
  // Inner points (P0 + 2 w P1) / (1 + 2 w) and (2 w P1 + P2) / (1 + 2 w), P1 = (r, r).
  double a = 2.0 * w * r / (1.0 + 2.0 * w);
  double b = r / (1.0 + 2.0 * w);
  c->setPoint(0, r, 0, 0, 1, 1);
  c->setPoint(1, b + a, a, 0, wi, 1);
  c->setPoint(2, a, b + a, 0, wi, 1);
  c->setPoint(3, 0, r, 0, 1, 1);
  return new Path(c);
}

// The two keys share one drawing: key 1 is key 0 moved by f.
struct TwoKeys {
  ZVCharacterObject level{0};
  ZVCharacterFrame* a;
  ZVCharacterFrame* b;

  explicit TwoKeys(int tweens) {
    addSecondKey(level, tweens);
    a = key(level, 0);
    b = key(level, 1);
  }
  void addCurvePair(const Pts& pts, const std::function<Pt(Pt)>& f, int bone) {
    BSpline* ca = makeCurve(pts);
    BSpline* cb = makeCurve(mapped(pts, f));
    if (bone >= 0) {
      ca->addBone(bone);
      cb->addBone(bone);
    }
    a->addCurve(ca, true);
    b->addCurve(cb, true);
  }
};

double dist(const BSRatPoint& p, const BSRatPoint& q) { return std::hypot(p.x - q.x, p.y - q.y); }

// A fitted ink line of the stroke's points shifted by (dx, dy).
BSpline* inkLine(std::vector<SimplePoint3D> pts, double dx, double dy, double tolerance) {
  for (SimplePoint3D& p : pts) {
    p.x += dx;
    p.y += dy;
  }
  BSpline* c = new BSpline();
  c->fitToPointList(pts.data(), static_cast<int>(pts.size()), tolerance);
  return c;
}

// A drawing on a 2048 x 1234 sheet: `strokes` fitted wavy or cornered lines and
// `shapes` painted triangles and quadrilaterals, each side its own line
// overshooting the corners a little.
void drawScene(std::mt19937& rng, ZVCharacterFrame* f, int strokes, int shapes) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  for (int i = 0; i < strokes; i++) {
    std::vector<SimplePoint3D> pts = blendpairs::randomStroke(rng, 120 + int(200 * unit(rng)));
    f->addCurve(inkLine(pts, 1500.0 * unit(rng), 100.0 + 1000.0 * unit(rng), 1.0), true);
  }
  for (int s = 0; s < shapes; s++) {
    int sides = 3 + s % 2;
    double cx = 150.0 + 1750.0 * unit(rng), cy = 150.0 + 930.0 * unit(rng);
    double r = 40.0 + 80.0 * unit(rng), turn = 2.0 * strokes::pi * unit(rng);
    BSRegion* region = new BSRegion(-1, 0, 0, 200, 120, 40, 255);
    for (int k = 0; k < sides; k++) {
      double a0 = turn + 2.0 * strokes::pi * k / sides, a1 = a0 + 2.0 * strokes::pi / sides;
      double x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
      double x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
      double ox = 0.08 * (x1 - x0), oy = 0.08 * (y1 - y0);
      std::vector<SimplePoint3D> side = strokes::line(40, x0 - ox, y0 - oy, x1 + ox, y1 + oy);
      for (SimplePoint3D& p : side) p.y += 2.0 * std::sin(p.x * 0.05);
      f->addCurve(inkLine(side, 0.0, 0.0, 0.5), true);
      region->addCurve(static_cast<int>(f->curves.size()) - 1);
    }
    f->addRegion(region);
  }
}

// The key copied and edited as an animator does: every control point moved by
// up to 40 units, then the whole drawing turned by 10 degrees.
void editCopy(std::mt19937& rng, ZVCharacterFrame* f) {
  std::uniform_real_distribution<double> offset(-40.0, 40.0);
  for (BSpline* c : f->curves) {
    for (int i = 0; i < c->numKnots - 2; i++) {
      c->points[i].x += offset(rng);
      c->points[i].y += offset(rng);
    }
    c->dirty = 1;
  }
  f->transform(1024.0, 617.0, 10.0 * strokes::pi / 180.0, 0.0, word_rotate | kind_curves);
}

// Largest distance between two polylines' points matched by arc-length
// fraction (400 of each).
double shapeDistance(const std::vector<blendfid::Pt>& p, const std::vector<blendfid::Pt>& q) {
  constexpr int samples = 400;
  std::vector<blendfid::Pt> a = blendfid::byArcLength(p, samples);
  std::vector<blendfid::Pt> b = blendfid::byArcLength(q, samples);
  double worst = 0.0;
  for (int i = 0; i < samples; i++) worst = std::max(worst, std::hypot(a[i].x - b[i].x, a[i].y - b[i].y));
  return worst;
}

std::vector<blendfid::Pt> outlineOf(const BSRegion* r) {
  std::vector<blendfid::Pt> out;
  for (const _Real3& p : r->relOutline) out.push_back({p.x, p.y});
  return out;
}

// Largest difference of knots, control points (x, y), weights and widths of two
// curves; infinity when their knot counts differ.
double controlDistance(const BSpline* c, const BSpline* d) {
  if (c->numKnots != d->numKnots) return INFINITY;
  double worst = 0.0;
  for (int k = 0; k < c->numKnots; k++) worst = std::max(worst, std::fabs(c->knots[k] - d->knots[k]));
  for (int j = 0; j < c->numKnots - 2; j++) {
    const BSRatPoint& p = c->points[j];
    const BSRatPoint& q = d->points[j];
    worst = std::max({worst, dist(p, q), std::fabs(p.weight - q.weight), std::fabs(p.width - q.width)});
  }
  return worst;
}

}  // namespace

// A key copied and edited tweens as drawn: every in-between curve is the blend
// of the two keys' control points (same knots, positions, weights and widths
// within rounding), and every painted shape's outline is the one those blended
// curves give. The printed figures say how far the shapes are off the blend,
// points matched by arc length.
TEST(ZVCharacterObjectInterpFrames, EditedKeyCopyTweensAsTheControlPointBlend) {
  const unsigned seed = 300;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  ZVCharacterObject level{0};
  ZVCharacterFrame* a = key(level, 0);
  drawScene(rng, a, 300, 30);
  ASSERT_EQ(level.addCopyKeyFrameAt(a, 9), 1);
  ZVCharacterFrame* b = key(level, 1);
  ASSERT_NE(b, nullptr);
  editCopy(rng, b);
  double worstControl = 0.0, worstCurve = 0.0, worstOutline = 0.0;
  int curvesOff = 0, outlinesOff = 0;
  for (int pos : {1, 4, 5, 8}) {
    SCOPED_TRACE(testing::Message() << "position " << pos);
    double t = double(level.timeline[pos]) / level.tweenScale, s = 1.0 - t;
    ZVCharacterFrame* f = frameAt(level, pos);
    ASSERT_NE(f, nullptr);
    // The blend made by hand, in a frame of its own with the same regions.
    ZVCharacterFrame want(0, a);
    for (size_t i = 0; i < a->curves.size(); i++) {
      BSpline* c = want.curves[i];
      const BSpline* cb = b->curves[i];
      for (int j = 0; j < c->numKnots - 2; j++) {
        BSRatPoint& p = c->points[j];
        const BSRatPoint& q = cb->points[j];
        p.x = s * p.x + t * q.x;
        p.y = s * p.y + t * q.y;
        p.weight = s * p.weight + t * q.weight;
        p.width = s * p.width + t * q.width;
      }
      c->dirty = 1;
      const BSpline* got = f->curves[i];
      ASSERT_FALSE(got->flags & flag_invalid) << i;
      worstControl = std::max(worstControl, controlDistance(got, c));
      double off = shapeDistance(blendfid::densePoints(*got, 1000), blendfid::densePoints(*c, 1000));
      worstCurve = std::max(worstCurve, off);
      if (off > 2.0) curvesOff++;
    }
    for (size_t i = 0; i < a->regions.size(); i++) {
      BSRegion* got = f->regions[i];
      BSRegion* ref = want.regions[i];
      ASSERT_GT(got->updateSegPts(1.0, f, 0.0, 0.0), 0) << i;
      ASSERT_GT(ref->updateSegPts(1.0, &want, 0.0, 0.0), 0) << i;
      EXPECT_EQ(got->relOutline.size(), ref->relOutline.size()) << i;
      double off = shapeDistance(outlineOf(got), outlineOf(ref));
      worstOutline = std::max(worstOutline, off);
      if (off > 2.0) outlinesOff++;
    }
  }
  printf("edited key copy of %zu lines and %zu shapes, 4 in-betweens: %d curves and %d outlines "
         "more than 2 units off the control-point blend; worst %.3g and %.3g units, control "
         "points %g\n",
         a->curves.size(), a->regions.size(), curvesOff, outlinesOff, worstCurve, worstOutline,
         worstControl);
  EXPECT_LT(worstControl, 1e-9);
  EXPECT_LT(worstCurve, 1e-9);
  EXPECT_LT(worstOutline, 1e-9);
}

// Key 1 is key 0 shifted by (30, -12): the in-between at 0.5 is shifted by
// half, plain or bone-relative (with a rig that moves along).
TEST(ZVCharacterObjectInterpFrames, ShiftedKeysGiveHalfShift) {
  const double dx = 30.0, dy = -12.0;
  auto shift = [&](Pt p) { return Pt{p.first + dx, p.second + dy}; };
  struct Case {
    const char* name;
    int mode;
    bool rigged;
  };
  const Case cases[] = {{"plain", 1, false}, {"skeletal, no rig", 2, false},
                        {"plain, rigged", 1, true}, {"skeletal, rigged", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TwoKeys k(1);
    k.level.interpMode = c.mode;
    Pts pts = wave(9, 10, 50, 12, 8, 0.3);
    k.addCurvePair(pts, shift, c.rigged ? 0 : -1);
    k.addCurvePair(wave(6, 5, 80, 20, 15, 1.1), shift, c.rigged ? 1 : -1);
    if (c.rigged) {
      Pts joints = {{0, 40}, {60, 60}, {120, 70}};
      k.a->setSkeleton(makeRig(joints, {{0, 1}, {1, 2}}));
      k.b->setSkeleton(makeRig(mapped(joints, shift), {{0, 1}, {1, 2}}));
    }
    ZVCharacterFrame* f = frameAt(k.level, 1);
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->flags & flag_computed);
    for (int slot = 0; slot < 2; slot++) {
      BSpline* ci = f->curves[slot];
      BSpline* ca = k.a->curves[slot];
      ASSERT_FALSE(ci->flags & flag_invalid);
      ASSERT_EQ(ci->numKnots, ca->numKnots);
      for (int j = 0; j < ca->numKnots - 2; j++) {
        EXPECT_NEAR(ci->points[j].x, ca->points[j].x + dx / 2, 1e-9) << slot << " " << j;
        EXPECT_NEAR(ci->points[j].y, ca->points[j].y + dy / 2, 1e-9) << slot << " " << j;
      }
    }
    if (c.rigged) {
      // Plain mode leaves the joints at A's places.
      double share = c.mode == 2 ? 0.5 : 0.0;
      ASSERT_NE(f->skeleton, nullptr);
      EXPECT_NEAR(f->skeleton->joints[1]->x, 60 + share * dx, 1e-9);
      EXPECT_NEAR(f->skeleton->joints[1]->y, 60 + share * dy, 1e-9);
    } else {
      EXPECT_EQ(f->skeleton, nullptr);
    }
  }
}

// An arm (shoulder at the origin, elbow at (100, 0)) turns 90 degrees; the
// elbow's motion path is the exact quarter circle. Bone-relative in-betweens
// keep the curve's shape; its joints are where their paths say.
TEST(ZVCharacterObjectInterpFrames, TurningArmKeepsCurveShape) {
  TwoKeys k(3);
  auto turn = [](Pt p) { return rotated(p, M_PI / 2, {0, 0}); };
  Pts sleeve = {{5, 8}, {25, -6}, {45, 9}, {60, -7}, {80, 6}, {95, -4}, {105, 3}};
  k.addCurvePair(sleeve, turn, 0);
  k.a->setSkeleton(makeRig({{0, 0}, {100, 0}}, {{0, 1}}));
  k.b->setSkeleton(makeRig({{0, 0}, {0, 100}}, {{0, 1}}));
  k.a->skeleton->addPath(1, quarterArc(100));
  BSpline* ca = k.a->curves[0];
  for (int pos = 1; pos <= 3; pos++) {
    SCOPED_TRACE(pos);
    double t = k.level.timeline[pos] / 10000.0;
    ZVCharacterFrame* f = frameAt(k.level, pos);
    ASSERT_NE(f, nullptr);
    BSpline* ci = f->curves[0];
    ASSERT_EQ(ci->numKnots, ca->numKnots);
    int n = ca->numKnots - 2;
    for (int i = 0; i < n; i++)
      for (int j = i + 1; j < n; j++)
        EXPECT_NEAR(dist(ci->points[i], ci->points[j]), dist(ca->points[i], ca->points[j]), 1e-6);
    double ex = 0, ey = 0;
    ASSERT_EQ(k.a->skeleton->joints[1]->path->getXYFromT(&ex, &ey, t), 1);
    SkRatPoint* elbow = f->skeleton->joints[1];
    EXPECT_NEAR(elbow->x, ex, 1e-12);
    EXPECT_NEAR(elbow->y, ey, 1e-12);
    EXPECT_NEAR(std::hypot(elbow->x, elbow->y), 100.0, 1e-9);
    EXPECT_NEAR(f->skeleton->joints[0]->x, 0.0, 1e-12);
    EXPECT_NEAR(f->skeleton->joints[0]->y, 0.0, 1e-12);
  }
  // Linear blending of the same keys shrinks the arm: the shape is not kept.
  k.level.interpMode = 1;
  k.level.resetInterp();
  BSpline* lin = frameAt(k.level, 2)->curves[0];
  EXPECT_LT(dist(lin->points[0], lin->points[6]), dist(ca->points[0], ca->points[6]) - 1.0);
}

// Slot 0 matched, slot 1 missing in B, slot 2 too short to have a span, slot
// 3 beyond B's list: only slot 0 is drawn.
TEST(ZVCharacterObjectInterpFrames, MissingAndShortCurvesAreInvalid) {
  TwoKeys k(1);
  auto same = [](Pt p) { return p; };
  k.addCurvePair(wave(6, 0, 0, 10, 5, 0), same, -1);
  k.addCurvePair(wave(6, 0, 40, 10, 5, 0), same, -1);
  testing::internal::CaptureStdout();  // five-knot curves are reported when made
  BSpline* shortA = new BSpline(3, 5);
  BSpline* shortB = new BSpline(3, 5);
  k.a->addCurve(shortA, true);
  k.b->addCurve(shortB, true);
  k.a->addCurve(makeCurve(wave(5, 0, 90, 10, 5, 0)), true);
  k.b->setCurve(1, nullptr);
  ZVCharacterFrame* f = frameAt(k.level, 1);
  testing::internal::GetCapturedStdout();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(k.level.numCurves, 3);
  ASSERT_GE(f->curves.size(), 3u);
  EXPECT_FALSE(f->curves[0]->flags & flag_invalid);
  EXPECT_TRUE(f->curves[1]->flags & flag_invalid);
  EXPECT_TRUE(f->curves[2]->flags & flag_invalid);
  EXPECT_EQ(f->curves[1]->numKnots, 0);
  EXPECT_EQ(f->curves[2]->numKnots, 0);
  for (size_t i = 3; i < f->curves.size(); i++) EXPECT_TRUE(f->curves[i]->flags & flag_invalid);
  // A key frame made from it keeps only the valid curve.
  k.level.tweenToKey(1);
  ZVCharacterFrame* made = key(k.level, 2);
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made->getCurve(0), nullptr);
  EXPECT_EQ(made->getCurve(1), nullptr);
  EXPECT_EQ(made->getCurve(2), nullptr);
}

// Two keys with a line in the first slot, many empty slots, then a second
// line and a shape after them: the in-between has the same lines and shapes as
// the keys without the empty slots give, and makes nothing for an empty slot
// (a step once made three curves and a shape for each, gigabytes for a file
// of a few MB).
TEST(ZVCharacterObjectInterpFrames, EmptySlotsChangeNothingAndCostNothing) {
  auto draw = [](TwoKeys& k, int gap) {
    auto moved = [](Pt p) { return Pt{p.first + 30, p.second + 10}; };
    k.addCurvePair(wave(6, 0, 0, 10, 5, 0), moved, -1);
    for (ZVCharacterFrame* f : {k.a, k.b}) {
      f->resizeBSplines(1 + gap);
      f->regions.resize(gap, nullptr);
    }
    k.addCurvePair(wave(8, 0, 40, 10, 5, 0), moved, -1);
    const unsigned char green[] = {200, 20};
    for (int i = 0; i < 2; i++) {
      BSRegion* r = new BSRegion(-1, 0, 0, 10, green[i], 30, 255);
      r->addCurve(0);
      r->addCurve(1 + gap);
      (i == 0 ? k.a : k.b)->addRegion(r);
    }
  };
  constexpr int gap = 5000;
  TwoKeys plain(3), gapped(3);
  draw(plain, 0);
  draw(gapped, gap);
  ZVCharacterFrame* p = frameAt(plain.level, 2);
  ZVCharacterFrame* g = frameAt(gapped.level, 2);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->curves.size(), static_cast<size_t>(2 + gap));
  const std::pair<int, int> lines[] = {{0, 0}, {1, 1 + gap}};
  for (auto [pi, gi] : lines) {
    SCOPED_TRACE(gi);
    BSpline* pc = p->curves[pi];
    BSpline* gc = g->curves[gi];
    ASSERT_NE(gc, nullptr);
    EXPECT_FALSE(gc->flags & flag_invalid);
    ASSERT_EQ(gc->numKnots, pc->numKnots);
    for (int j = 0; j < pc->numKnots - 2; j++) {
      EXPECT_EQ(gc->points[j].x, pc->points[j].x);
      EXPECT_EQ(gc->points[j].y, pc->points[j].y);
    }
  }
  ASSERT_EQ(g->regions.size(), static_cast<size_t>(gap + 1));
  ASSERT_NE(g->regions[gap], nullptr);
  EXPECT_EQ(g->regions[gap]->fillColor.greenD, p->regions[0]->fillColor.greenD);
  EXPECT_EQ(g->regions[gap]->curveIds, (std::vector<int>{0, 1 + gap}));
  int made = 0;
  for (int i = 1; i <= gap; i++) {
    made += g->curves[i] != nullptr;
    made += gapped.level.cacheA[i] != nullptr;
    made += gapped.level.cacheB[i] != nullptr;
    made += i < gap && g->regions[i] != nullptr;
  }
  EXPECT_EQ(made, 0);
}

// Region 0 blends, region 1 is empty in B (A's colour stays), region 2 lies
// beyond B's list (A's colour exactly), region 3 is empty in A (empty here too).
TEST(ZVCharacterObjectInterpRegions, BlendsFillColours) {
  TwoKeys k(3);
  k.a->addRegion(new BSRegion(-1, 0, 0, 200, 0, 100, 255));
  k.a->addRegion(new BSRegion(-1, 0, 0, 10, 20, 30, 40));
  k.a->addRegion(new BSRegion(-1, 0, 0, 1, 2, 3, 4));
  k.a->addRegion(new BSRegion(-1, 0, 0, 9, 9, 9, 9));
  k.a->setRegion(3, nullptr);
  k.b->addRegion(new BSRegion(-1, 0, 0, 0, 200, 100, 55));
  k.b->addRegion(new BSRegion(-1, 0, 0, 90, 90, 90, 90));
  k.b->setRegion(1, nullptr);
  ZVCharacterFrame* f = frameAt(k.level, 1);  // t = 0.25
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->regions.size(), 4u);
  const Color& c0 = f->regions[0]->fillColor;
  EXPECT_NEAR(c0.redD, 0.75 * 200 / 255.0, 1e-12);
  EXPECT_NEAR(c0.greenD, 0.25 * 200 / 255.0, 1e-12);
  EXPECT_NEAR(c0.blueD, 100 / 255.0, 1e-12);
  EXPECT_NEAR(c0.alphaD, (0.75 * 255 + 0.25 * 55) / 255.0, 1e-12);
  EXPECT_EQ(f->regions[1]->fillColor.red, 10);
  EXPECT_EQ(f->regions[1]->fillColor.alpha, 40);
  EXPECT_EQ(f->regions[2]->fillColor.blue, 3);
  EXPECT_FALSE(f->regions[2]->flags & flag_invalid);
  EXPECT_EQ(f->regions[3], nullptr);
}

TEST(ZVCharacterObjectGetFrameFromTimeline, KeysOutsideAndFailures) {
  TwoKeys k(1);
  EXPECT_EQ(frameAt(k.level, -1), nullptr);
  EXPECT_EQ(frameAt(k.level, 3), nullptr);
  EXPECT_EQ(frameAt(k.level, 0), k.a);
  EXPECT_EQ(frameAt(k.level, 2), k.b);
  struct Case {
    const char* name;
    std::vector<int> timeline;
    int pos;
    int mode;
    const char* out;
  };
  const Case cases[] = {
      {"no key after", {100000, 5000}, 1, 2, "BAD ERROR DBG0003\n"},
      {"no key before", {5000, 100001}, 0, 2, "BAD ERROR DBG0003\n"},
      {"unknown mode", {100000, 5000, 100001}, 1, 3, "Error in ZVObject::interpFrames() \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    k.level.timeline = c.timeline;
    k.level.interpMode = c.mode;
    k.level.resetInterp();
    testing::internal::CaptureStdout();
    ZVCharacterFrame* f = frameAt(k.level, c.pos);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(f, nullptr);
  }
}

// The blend is done once per (pair, t, mode): asking again returns the frame
// as it is (a mark left on it survives); another t, another mode or an edit
// (resetInterp) blends afresh.
TEST(ZVCharacterObjectInterpFrames, MemoisesBlendUntilEdit) {
  TwoKeys k(3);
  k.addCurvePair(wave(7, 0, 0, 10, 5, 0), [](Pt p) { return Pt{p.first + 40, p.second}; }, -1);
  auto mark = [&]() { frameAt(k.level, 2)->curves[0]->points[0].x = 12345.0; };
  auto x0 = [&](int pos) { return frameAt(k.level, pos)->curves[0]->points[0].x; };
  mark();
  EXPECT_EQ(x0(2), 12345.0);
  EXPECT_NEAR(x0(1), 10.0, 1e-9);  // t = 0.25
  mark();
  k.level.interpMode = 1;
  EXPECT_NEAR(x0(2), 20.0, 1e-9);
  mark();
  k.level.transform(0, 0, 5, 0, word_move | kind_curves);
  EXPECT_NEAR(x0(2), 25.0, 1e-9);
}

// A key frame deleted after its pair was set up: the next in-between is built
// from the frames that are there, never from the old caches.
TEST(ZVCharacterObjectInterpFrames, DeletingKeyFrameDropsCaches) {
  TwoKeys k(1);
  k.addCurvePair(wave(7, 0, 0, 10, 5, 0), [](Pt p) { return Pt{p.first + 40, p.second}; }, -1);
  ASSERT_NE(frameAt(k.level, 1), nullptr);
  k.level.deleteKeyFrame(k.b);
  EXPECT_EQ(k.level.keyA, nullptr);
  EXPECT_EQ(k.level.keyB, nullptr);
  EXPECT_FALSE(k.level.blendValid);
  // A new second key (very likely at the freed address) with a different drawing.
  ZVCharacterFrame* b2 = dynamic_cast<ZVCharacterFrame*>(k.level.getNewFrame());
  k.level.addKeyFrame(b2);
  k.level.timeline = {100000, 5000, 100000 + b2->keyId};
  b2->addCurve(makeCurve(wave(7, 0, 100, 10, 5, 0)), true);
  ZVCharacterFrame* f = frameAt(k.level, 1);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->curves[0]->points[0].y, k.a->curves[0]->points[0].y + 50.0, 1e-9);
}

// After a rigged pair, a pair without rigs blends linearly and carries no skeleton.
TEST(ZVCharacterObjectInterpFrames, UnriggedPairAfterRiggedPair) {
  TwoKeys k(1);
  auto shift = [](Pt p) { return Pt{p.first + 20, p.second}; };
  k.addCurvePair(wave(7, 0, 0, 10, 5, 0), shift, 0);
  k.a->setSkeleton(makeRig({{0, 0}, {60, 0}}, {{0, 1}}));
  k.b->setSkeleton(makeRig({{0, 0}, {0, 60}}, {{0, 1}}));
  ASSERT_NE(frameAt(k.level, 1)->skeleton, nullptr);
  k.a->setSkeleton(nullptr);
  k.b->setSkeleton(nullptr);
  k.level.resetInterp();
  ZVCharacterFrame* f = frameAt(k.level, 1);
  EXPECT_EQ(f->skeleton, nullptr);
  EXPECT_NEAR(f->curves[0]->points[3].x, k.a->curves[0]->points[3].x + 10, 1e-9);
}

// The in-between at t = 0.25 of K0 2500 5000 7500 K1 becomes key 2: the runs
// around it are re-expressed, the paths split at 0.25 | 0.75.
TEST(ZVCharacterObjectTweenToKey, SplitsPathsAndTimeline) {
  TwoKeys k(3);
  auto shift = [](Pt p) { return Pt{p.first + 40, p.second + 20}; };
  k.addCurvePair(wave(7, 0, 0, 10, 5, 0), shift, 0);
  Pts joints = {{0, 0}, {60, 0}};
  k.a->setSkeleton(makeRig(joints, {{0, 1}}));
  k.b->setSkeleton(makeRig(mapped(joints, shift), {{0, 1}}));
  k.level.fixAllPaths();
  testing::internal::CaptureStdout();
  k.level.tweenToKey(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(k.level.timeline, (std::vector<int>{100000, 100002, 3333, 6666, 100001}));
  ZVCharacterFrame* made = key(k.level, 2);
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->flags & flag_computed);
  EXPECT_EQ(made->curves[0]->boneIds, std::vector<int>{0});
  EXPECT_EQ(made->layers.calcNumLayers(), k.a->layers.calcNumLayers());
  for (int j = 0; j < 2; j++) {
    SCOPED_TRACE(j);
    BSpline* first = k.a->skeleton->joints[j]->path->curve;
    ASSERT_NE(made->skeleton->joints[j]->path, nullptr);
    BSpline* second = made->skeleton->joints[j]->path->curve;
    EXPECT_NEAR(first->knots[first->numKnots - 1], 0.25, 1e-12);
    EXPECT_NEAR(second->knots[0], 0.0, 1e-12);
    EXPECT_NEAR(second->knots[second->numKnots - 1], 0.75, 1e-12);
    SkRatPoint* jm = made->skeleton->joints[j];
    EXPECT_NEAR(jm->x, joints[j].first + 10, 1e-9);
    EXPECT_NEAR(jm->y, joints[j].second + 5, 1e-9);
  }
  // The old pair's in-betweens now blend between key 0 and key 2.
  ZVCharacterFrame* f = frameAt(k.level, 2);
  ASSERT_NE(f, nullptr);
  EXPECT_NEAR(f->curves[0]->points[0].x, k.a->curves[0]->points[0].x + 40 * (0.25 + 0.75 * 0.3333),
              1e-9);
}

TEST(ZVCharacterObjectTweenToKey, UnriggedLevelIsQuietAndKeysAreLeft) {
  TwoKeys k(1);
  k.addCurvePair(wave(7, 0, 0, 10, 5, 0), [](Pt p) { return p; }, -1);
  testing::internal::CaptureStdout();
  k.level.tweenToKey(0);  // a key: nothing
  EXPECT_EQ(k.level.keyFrames.size(), 2u);
  k.level.tweenToKey(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(k.level.keyFrames.size(), 3u);
  EXPECT_EQ(k.level.timeline, (std::vector<int>{100000, 100002, 100001}));
}

TEST(ZVCharacterObjectSubdividePaths, NullSkeletonReported) {
  ZVCharacterObject level(0);
  Skeleton s;
  testing::internal::CaptureStdout();
  level.subdividePaths(&s, nullptr, 0.5);
  level.subdividePaths(nullptr, nullptr, 0.5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in ZVObject::subdividePaths(). NULL pointer to skeleton\n");
}

namespace {

// The turning arm of TurningArmKeepsCurveShape with a region in each key:
// the elbow runs on the quarter circle, (70.71, 70.71) at t = 0.5 (pos 2).
struct TurningArm : TwoKeys {
  TurningArm() : TwoKeys(3) {
    Pts sleeve = {{5, 8}, {25, -6}, {45, 9}, {60, -7}, {80, 6}, {95, -4}, {105, 3}};
    addCurvePair(sleeve, [](Pt p) { return rotated(p, M_PI / 2, {0, 0}); }, 0);
    a->setSkeleton(makeRig({{0, 0}, {100, 0}}, {{0, 1}}));
    b->setSkeleton(makeRig({{0, 0}, {0, 100}}, {{0, 1}}));
    a->skeleton->addPath(1, quarterArc(100));
    a->addRegion(new BSRegion(-1, 0, 0, 200, 0, 0, 255));
    b->addRegion(new BSRegion(-1, 0, 0, 0, 0, 200, 255));
  }
  SkRatPoint* elbowAt(int pos) { return frameAt(level, pos)->skeleton->joints[1]; }
};

}  // namespace

// initPaths rewrote key A's paths but left the blend of the old paths
// memoised: the same in-between still showed the elbow on the arc.
TEST(ZVCharacterObjectInterpFrames, InitPathsDropsMemoisedBlend) {
  TurningArm k;
  EXPECT_NEAR(k.elbowAt(2)->x, 100 * std::sqrt(0.5), 1e-9);
  k.level.initPaths(0);  // the elbow's path becomes the chord (100, 0) -> (0, 100)
  SkRatPoint* elbow = k.elbowAt(2);
  EXPECT_NEAR(elbow->x, 50.0, 1e-9);
  EXPECT_NEAR(elbow->y, 50.0, 1e-9);
}

// Every edit of the level's keys (paths, rigs, curves, regions, layers) drops
// the caches and the memoised blend, including the calls that find nothing
// to change once a pair is cached.
TEST(ZVCharacterObjectInterpFrames, EveryLevelEditDropsCaches) {
  struct Case {
    const char* name;
    std::function<void(TurningArm&)> edit;
  };
  const Case cases[] = {
      {"transform", [](TurningArm& k) { k.level.transform(1, 0, 0, 0, word_move | kind_curves); }},
      {"deleteElements", [](TurningArm& k) { k.level.deleteElements(flag_selected | kind_curves); }},
      {"matchCurvesToBones", [](TurningArm& k) { k.level.matchCurvesToBones(kind_curves); }},
      {"cleanUpLayers", [](TurningArm& k) { k.level.cleanUpLayers(0); }},
      {"makeAllRegionsSame", [](TurningArm& k) { k.level.makeAllRegionsSame(0); }},
      {"initPaths(pos)", [](TurningArm& k) { k.level.initPaths(0); }},
      {"initPaths(A, none)", [](TurningArm& k) { k.level.initPaths(k.a, nullptr); }},
      {"fixPaths", [](TurningArm& k) { k.level.fixPaths(0); }},
      {"fixPaths at the last key", [](TurningArm& k) { k.level.fixPaths(4); }},
      {"fixAllPaths", [](TurningArm& k) { k.level.fixAllPaths(); }},
      {"subdividePaths",
       [](TurningArm& k) { k.level.subdividePaths(k.a->skeleton, k.b->skeleton, 0.5); }},
      {"fitSkeleton", [](TurningArm& k) { k.level.fitSkeleton(k.a, k.b); }},
      {"tweenToKey", [](TurningArm& k) { k.level.tweenToKey(2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurningArm k;
    ASSERT_NE(frameAt(k.level, 2), nullptr);
    ASSERT_EQ(k.level.keyA, k.a);
    ASSERT_TRUE(k.level.blendValid);
    testing::internal::CaptureStdout();  // the solver may report a degenerate bone
    c.edit(k);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(k.level.keyA, nullptr);
    EXPECT_EQ(k.level.keyB, nullptr);
    EXPECT_FALSE(k.level.blendValid);
  }
}

// A path or colour edited in place (no resetInterp, as a motion-path tool
// does): a repeated request returns the memo; after forgetBlend the next
// request blends the edit, with the pair's caches kept.
TEST(ZVCharacterObjectInterpFrames, ForgetBlendShowsLiveEdits) {
  TurningArm k;
  ASSERT_NEAR(k.elbowAt(2)->y, 100 * std::sqrt(0.5), 1e-9);
  k.a->skeleton->joints[1]->path->makeLine(100, 0, 0, 100);
  k.b->regions[0]->fillColor.setValuesD(0, 1, 0, 1);
  EXPECT_NEAR(k.elbowAt(2)->y, 100 * std::sqrt(0.5), 1e-9);  // the memo
  k.level.forgetBlend();
  EXPECT_EQ(k.level.keyA, k.a);
  EXPECT_EQ(k.level.keyB, k.b);
  ZVCharacterFrame* f = frameAt(k.level, 2);
  EXPECT_EQ(k.level.keyA, k.a);
  EXPECT_NEAR(f->skeleton->joints[1]->x, 50.0, 1e-9);
  EXPECT_NEAR(f->skeleton->joints[1]->y, 50.0, 1e-9);
  const Color& c = f->regions[0]->fillColor;
  EXPECT_NEAR(c.redD, 0.5 * 200 / 255.0, 1e-12);
  EXPECT_NEAR(c.greenD, 0.5, 1e-12);
  EXPECT_NEAR(c.blueD, 0.0, 1e-12);
}

// A tween scale of 0 or 1, or a negative in-between (a damaged file), gives
// no parameter in [0, 1]: no frame, rather than curves extrapolated or NaN.
TEST(ZVCharacterObjectGetFrameFromTimeline, TweenParameterOutsideUnitGivesNoFrame) {
  struct Case {
    const char* name;
    int scale;
    int entry;
  };
  const Case cases[] = {{"scale 0 (inf)", 0, 5000},
                        {"scale 0, entry 0 (NaN)", 0, 0},
                        {"scale 1 (t = 5000)", 1, 5000},
                        {"negative entry", 10000, -2500}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurningArm k;
    k.level.timeline = {100000, c.entry, 100001};
    k.level.tweenScale = c.scale;
    testing::internal::CaptureStdout();
    ZVCharacterFrame* f = frameAt(k.level, 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in ZVObject::interpFrames() \n");
    EXPECT_EQ(f, nullptr);
    k.level.tweenScale = 10000;
    k.level.timeline[1] = 5000;
    ASSERT_NE(frameAt(k.level, 1), nullptr);
    EXPECT_NEAR(k.elbowAt(1)->y, 100 * std::sqrt(0.5), 1e-9);
  }
}

// With a tween scale of 1 the timeline cannot take a new key (an in-between
// needs 0 < e < scale): tweenToKey used to add a key frame anyway, left in the
// key list off the timeline.
TEST(ZVCharacterObjectTweenToKey, TweenScaleBelowTwoAddsNoOrphanKey) {
  TurningArm k;
  k.level.tweenScale = 1;
  k.level.timeline = {100000, 1, 100001};
  ASSERT_NE(frameAt(k.level, 1), nullptr);  // t = 1: a computed frame to copy
  testing::internal::CaptureStdout();
  k.level.tweenToKey(1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(k.level.keyFrames.size(), 2u);
  EXPECT_EQ(k.level.timeline, (std::vector<int>{100000, 1, 100001}));
  BSpline* path = k.a->skeleton->joints[1]->path->curve;
  EXPECT_NEAR(path->knots[path->numKnots - 1], 1.0, 1e-12);
}
