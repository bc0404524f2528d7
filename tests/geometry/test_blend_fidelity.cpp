// How well the correspondence serves the in-between, over generated key pairs
// (fixed seeds, printed by the traces): a key copied and edited (same knots),
// a curve against its own scaled and turned copy, and long wavy strokes and
// arcs redrawn turned, scaled and jittered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "geometry/curves.h"
#include "support/blend_fidelity.h"
#include "support/bspline_reference.h"

namespace {

std::vector<double> knotsOf(const BSpline& c) { return {c.knots, c.knots + c.numKnots}; }

// Largest deviation between two curves over dense parameters of the first.
double deviation(const bsref::Curve& want, const BSpline& got) {
  return bsref::maxDeviation(want, bsref::snapshot(got), bsref::denseParams(want, 2000),
                             [](double t) { return t; });
}

// The control-point blend s A + t B of two curves with the same knots (within
// rounding: the knots blend too).
bsref::Curve controlPointBlend(const BSpline& a, const BSpline& b, double t) {
  bsref::Curve r = bsref::snapshot(a), q = bsref::snapshot(b);
  for (size_t i = 0; i < r.knots.size(); i++) r.knots[i] += t * (q.knots[i] - r.knots[i]);
  for (size_t i = 0; i < r.points.size(); i++) {
    bsref::Ctrl& p = r.points[i];
    const bsref::Ctrl& o = q.points[i];
    p.x += t * (o.x - p.x);
    p.y += t * (o.y - p.y);
    p.z += t * (o.z - p.z);
    p.weight += t * (o.weight - p.weight);
    p.width += t * (o.width - p.width);
  }
  return r;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The share of v at or below the value returned (q in 0 .. 1).
double quantile(std::vector<double> v, double q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[std::min(v.size() - 1, size_t(q * v.size()))];
}

// A fitted stroke with corners now and then, its weights in 0.5 .. 2 and its
// widths in 0.5 .. 4: the first key of an edited copy.
void drawnKey(std::mt19937& rng, BSpline* a) {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  BSpline unused;
  blendfid::similarCopy(rng, a, &unused, true, false);
  for (int i = 0; i < a->numKnots - 2; i++) {
    a->points[i].weight = 0.5 * std::pow(4.0, unit(rng));
    a->points[i].width = 0.5 + 3.5 * unit(rng);
  }
  a->dirty = 1;
}

// How the second key of an edited copy is changed; rng for random edits.
using Edit = std::function<void(BSpline*, std::mt19937&)>;

void eachPoint(BSpline* c, const std::function<void(BSRatPoint&, int)>& f) {
  for (int i = 0; i < c->numKnots - 2; i++) f(c->points[i], i);
  c->dirty = 1;
}

// The pairs of an edited copy, each a copy of the same drawn key changed one way.
std::vector<std::pair<std::string, Edit>> copyEdits() {
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  return {
      {"moved", [](BSpline* c, std::mt19937&) { c->transform(0, 0, 37.0, -22.5, word_move); }},
      {"bent", [](BSpline* c, std::mt19937&) {
         // The middle third pushed aside by a bump up to 40 units high.
         int n = c->numKnots - 2;
         eachPoint(c, [n](BSRatPoint& p, int i) {
           double u = 3.0 * i / (n - 1) - 1.0;
           if (u > 0.0 && u < 1.0) p.y += 40.0 * std::sin(M_PI * u);
         });
       }},
      {"scaled", [](BSpline* c, std::mt19937&) { c->transform(12.0, -7.0, 1.4, 0.7, word_scale); }},
      {"turned", [](BSpline* c, std::mt19937&) { c->transform(50.0, 20.0, 10.0 * M_PI / 180.0, 0, word_rotate); }},
      {"points moved independently", [unit](BSpline* c, std::mt19937& rng) mutable {
         eachPoint(c, [&](BSRatPoint& p, int) {
           p.x += 40.0 * (2.0 * unit(rng) - 1.0);
           p.y += 40.0 * (2.0 * unit(rng) - 1.0);
         });
       }},
      {"weights, widths and depth changed", [unit](BSpline* c, std::mt19937& rng) mutable {
         eachPoint(c, [&](BSRatPoint& p, int) {
           p.weight = 0.5 * std::pow(4.0, unit(rng));
           p.width = 0.5 + 3.5 * unit(rng);
           p.z = 10.0 * unit(rng);
         });
       }},
      {"everything, knots off by rounding", [unit](BSpline* c, std::mt19937& rng) mutable {
         c->transform(40.0, 10.0, -10.0 * M_PI / 180.0, 0, word_rotate);
         eachPoint(c, [&](BSRatPoint& p, int) {
           p.x += 40.0 * (2.0 * unit(rng) - 1.0);
           p.y += 40.0 * (2.0 * unit(rng) - 1.0);
           p.weight *= 0.5 + unit(rng);
           p.width *= 0.5 + unit(rng);
         });
         for (int i = 0; i < c->numKnots; i++) c->knots[i] *= 1.0 + 1e-13 * (2.0 * unit(rng) - 1.0);
       }},
  };
}

}  // namespace

// A key copied and edited keeps the knots of its original: the pair stays one
// to one, both curves untouched, and every in-between is the blend of the
// control points (positions, depth, weights and widths) the edit made.
TEST(BlendSameNumberKnots, SameKnotsBlendTheControlPoints) {
  const unsigned seed = 106;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  double worstThroughPieces = 0.0;
  for (const auto& edit : copyEdits()) {
    for (int sample = 0; sample < 4; sample++) {
      SCOPED_TRACE(edit.first + " " + std::to_string(sample));
      BSpline a, b;
      drawnKey(rng, &a);
      b.copy(&a);
      edit.second(&b, rng);
      ASSERT_TRUE(hasSameKnots(&a, &b));
      BSpline keyA(&a), keyB(&b);
      testing::internal::CaptureStdout();
      bool ok = sameNumberKnots(&a, &b);
      EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
      ASSERT_TRUE(ok);
      EXPECT_EQ(knotsOf(a), knotsOf(keyA));
      EXPECT_EQ(knotsOf(b), knotsOf(keyB));
      for (double t : {0.0, 0.25, 0.5, 0.75, 1.0}) {
        BSpline tween;
        ASSERT_EQ(tween.interpolate(&a, &b, t, nullptr, INTERP_LINEAR), 1);
        ASSERT_EQ(tween.numKnots, keyA.numKnots);
        for (int i = 0; i < tween.numKnots; i++) EXPECT_NEAR(tween.knots[i], keyA.knots[i], 1e-9);
        EXPECT_LT(deviation(controlPointBlend(keyA, keyB, t), tween), 1e-9) << "t " << t;
      }
      // What matching the pieces anew would make of the half-way frame.
      BSpline c(&keyA), d(&keyB);
      blendSettings = BlendSettings();
      if (correspondKnots(&c, &d) >= 0.0 && c.numKnots == d.numKnots) {
        BSpline tween;
        tween.interpolate(&c, &d, 0.5, nullptr, INTERP_LINEAR);
        worstThroughPieces =
            std::max(worstThroughPieces, deviation(controlPointBlend(keyA, keyB, 0.5), tween));
      }
    }
  }
  printf("edited copies: every in-between is the control-point blend; matched piece by piece "
         "instead, the half-way frame would leave it by up to %.2f units\n",
         worstThroughPieces);
}

// Curves whose knots differ, in count or in value beyond rounding, still go
// through the correspondence: sameNumberKnots gives what the correspondence
// gives on its own.
TEST(BlendSameNumberKnots, DifferentKnotsGoThroughTheCorrespondence) {
  std::mt19937 rng(107);
  struct Case {
    const char* name;
    std::function<void(BSpline*)> change;
  };
  const Case cases[] = {
      {"one knot more", [](BSpline* c) { c->insertKnot(0.5 * (c->knots[3] + c->knots[4])); }},
      {"inner knots moved a tenth toward the start", [](BSpline* c) {
         for (int i = 3; i < c->numKnots - 3; i++) c->knots[i] = c->knots[2] + 0.9 * (c->knots[i] - c->knots[2]);
       }},
      {"every knot scaled by a millionth", [](BSpline* c) {
         for (int i = 0; i < c->numKnots; i++) c->knots[i] *= 1.0 + 1e-6;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BSpline a, b;
    drawnKey(rng, &a);
    b.copy(&a);
    b.transform(0, 0, 25.0, 10.0, word_move);
    c.change(&b);
    ASSERT_FALSE(hasSameKnots(&a, &b));
    BSpline wantA(&a), wantB(&b);
    blendSettings = BlendSettings();
    ASSERT_GE(correspondKnots(&wantA, &wantB), 0.0);
    ASSERT_TRUE(sameNumberKnots(&a, &b));
    EXPECT_EQ(knotsOf(a), knotsOf(wantA));
    EXPECT_EQ(knotsOf(b), knotsOf(wantB));
  }
}

// A key copied and only scaled and turned: the two chains of pieces match node
// for node, so the correspondence itself inserts nothing (or the same knots
// into both), and the linear in-between is exactly the control-point blend.
// (sameNumberKnots keeps such a pair without cutting it at all.)
TEST(BlendSameNumberKnots, SimilarCopiesMatchOneToOne) {
  const unsigned seed = 26;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  const int pairs = 120;
  int withInsertions = 0, unequal = 0, gained = 0;
  double worst = 0.0;
  for (int sample = 0; sample < pairs; sample++) {
    SCOPED_TRACE(sample);
    bool corners = sample % 2 == 0, weighted = sample % 4 >= 2;
    BSpline a, b;
    blendfid::similarCopy(rng, &a, &b, corners, weighted);
    std::vector<double> knots = knotsOf(a);
    BSpline keyA(&a), keyB(&b);
    blendSettings = BlendSettings();
    testing::internal::CaptureStdout();
    double work = correspondKnots(&a, &b);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_GE(work, 0.0);
    EXPECT_EQ(out, "");
    if (knotsOf(a) != knots || knotsOf(b) != knots) withInsertions++;
    gained += a.numKnots - int(knots.size());
    if (knotsOf(a) != knotsOf(b)) unequal++;
    EXPECT_EQ(knotsOf(a), knotsOf(b));
    for (double t : {0.25, 0.5, 0.75}) {
      BSpline tween;
      ASSERT_EQ(tween.interpolate(&a, &b, t, nullptr, INTERP_LINEAR), 1);
      double d = deviation(controlPointBlend(keyA, keyB, t), tween);
      worst = std::max(worst, d / blendfid::boxDiagonal(blendfid::densePoints(keyA, 200)));
      EXPECT_LT(d, 1e-9) << "t " << t;
    }
  }
  RecordProperty("withInsertions", withInsertions);
  printf("similar copies: %d of %d pairs gained knots (%d knots each curve in all), %d with "
         "unequal knots; worst in-between off the control-point blend %.4f%% of size\n",
         withInsertions, pairs, gained, unequal, 100.0 * worst);
}

// Long wavy keys redrawn turned, scaled and jittered: the correspondence must
// give equal counts without the merge, keep both shapes, and give in-betweens
// that follow the average of the keys.
TEST(BlendSameNumberKnots, LongSimilarPairsMatchWithoutTheMerge) {
  const unsigned seed = 24;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  const int pairs = 300;
  int fallbacks = 0, minSpans = 1000, maxSpans = 0;
  std::vector<double> deviations, matchedDeviations;
  for (int sample = 0; sample < pairs; sample++) {
    SCOPED_TRACE(sample);
    BSpline a, b;
    blendfid::longSimilarPair(rng, &a, &b);
    minSpans = std::min({minSpans, a.numKnots - 5, b.numKnots - 5});
    maxSpans = std::max({maxSpans, a.numKnots - 5, b.numKnots - 5});
    BSpline keyA(&a), keyB(&b);
    bsref::Curve beforeA = bsref::snapshot(a), beforeB = bsref::snapshot(b);
    BSpline c(&a), d(&b);
    bool fallback = !(correspondKnots(&c, &d) >= 0.0) || c.numKnots != d.numKnots;
    if (fallback) fallbacks++;
    testing::internal::CaptureStdout();
    bool ok = sameNumberKnots(&a, &b);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    EXPECT_LT(deviation(beforeA, a), 1e-9);
    EXPECT_LT(deviation(beforeB, b), 1e-9);
    BSpline tween;
    ASSERT_EQ(tween.interpolate(&a, &b, 0.0, nullptr, INTERP_LINEAR), 1);
    EXPECT_LT(deviation(beforeA, tween), 1e-9);
    ASSERT_EQ(tween.interpolate(&a, &b, 1.0, nullptr, INTERP_LINEAR), 1);
    EXPECT_LT(deviation(beforeB, tween), 1e-9);
    ASSERT_EQ(tween.interpolate(&a, &b, 0.5, nullptr, INTERP_LINEAR), 1);
    double dev = blendfid::tweenDeviation(keyA, keyB, tween);
    deviations.push_back(dev);
    if (!fallback) matchedDeviations.push_back(dev);
  }
  double worst = *std::max_element(deviations.begin(), deviations.end());
  double worstMatched = matchedDeviations.empty()
                            ? 0.0
                            : *std::max_element(matchedDeviations.begin(), matchedDeviations.end());
  RecordProperty("fallbacks", fallbacks);
  printf("long similar pairs (spans %d .. %d): %d of %d fell back to the merge; in-between off "
         "the keys' average: median %.3f%%, worst %.3f%% of size (matched pairs: worst %.3f%%)\n",
         minSpans, maxSpans, fallbacks, pairs, 100.0 * median(deviations), 100.0 * worst,
         100.0 * worstMatched);
  EXPECT_LE(fallbacks, pairs / 100) << fallbacks << " of " << pairs;
  EXPECT_LT(median(deviations), 0.01);
  EXPECT_LT(worst, 0.05);
}

// Long wavy arcs about 300 units wide redrawn turned by up to 20 degrees,
// scaled by 0.8 .. 1.25 and both drawings jittered: the half-way frame must
// follow the average of the keys' points matched by arc length, point by point,
// within 1% of the shape's half-width for the median pair and 5% for the
// worst, and the correspondence must give equal counts without the merge in
// at least 99% of the pairs.
TEST(BlendSameNumberKnots, LongSimilarArcsFollowTheKeysAverage) {
  const unsigned seed = 8;
  SCOPED_TRACE(testing::Message() << "seed " << seed);
  std::mt19937 rng(seed);
  const int pairs = 300;
  int fallbacks = 0, minSpans = 1000, maxSpans = 0, maxPieces = 0;
  std::vector<double> deviations;
  for (int sample = 0; sample < pairs; sample++) {
    SCOPED_TRACE(sample);
    BSpline a, b;
    blendfid::longSimilarArcPair(rng, &a, &b);
    minSpans = std::min({minSpans, a.numKnots - 5, b.numKnots - 5});
    maxSpans = std::max({maxSpans, a.numKnots - 5, b.numKnots - 5});
    BSpline keyA(&a), keyB(&b);
    bsref::Curve beforeA = bsref::snapshot(a), beforeB = bsref::snapshot(b);
    int nA = 0, nB = 0;
    preProcessSegments(&a, sega, &nA, maxPieceLength(&a, &b));
    preProcessSegments(&b, segb, &nB, maxPieceLength(&b, &a));
    maxPieces = std::max({maxPieces, nA, nB});
    BSpline c(&a), d(&b);
    blendSettings = BlendSettings();
    if (!(correspondKnots(&c, &d) >= 0.0) || c.numKnots != d.numKnots) fallbacks++;
    testing::internal::CaptureStdout();
    bool ok = sameNumberKnots(&a, &b);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
    EXPECT_LT(deviation(beforeA, a), 1e-9);
    EXPECT_LT(deviation(beforeB, b), 1e-9);
    BSpline tween;
    ASSERT_EQ(tween.interpolate(&a, &b, 0.5, nullptr, INTERP_LINEAR), 1);
    deviations.push_back(blendfid::halfWayPointDistance(keyA, keyB, tween) /
                         blendfid::halfWidth(keyA, keyB));
  }
  double worst = *std::max_element(deviations.begin(), deviations.end());
  RecordProperty("fallbacks", fallbacks);
  printf("long similar arcs (spans %d .. %d, at most %d pieces): %d of %d fell back to the "
         "merge; half-way frame off the keys' average: median %.3f%%, 90th percentile %.3f%%, "
         "worst %.3f%% of the half-width\n",
         minSpans, maxSpans, maxPieces, fallbacks, pairs, 100.0 * median(deviations),
         100.0 * quantile(deviations, 0.9), 100.0 * worst);
  EXPECT_LE(fallbacks, pairs / 100) << fallbacks << " of " << pairs;
  EXPECT_LT(median(deviations), 0.01);
  EXPECT_LT(worst, 0.05);
}
