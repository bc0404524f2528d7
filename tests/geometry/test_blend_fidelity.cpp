// How well the correspondence serves the in-between, over generated key pairs
// (fixed seeds, printed by the traces): a curve against its own scaled and
// turned copy, and long wavy strokes redrawn turned, scaled and jittered.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>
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

// The control-point blend s A + t B of two curves with the same knots.
bsref::Curve controlPointBlend(const BSpline& a, const BSpline& b, double t) {
  bsref::Curve r = bsref::snapshot(a), q = bsref::snapshot(b);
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

}  // namespace

// A key copied and only scaled and turned: the two chains of pieces match node
// for node, so nothing may be inserted (or the same knots into both), and the
// linear in-between is exactly the control-point blend.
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
    testing::internal::CaptureStdout();
    bool ok = sameNumberKnots(&a, &b);
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_TRUE(ok);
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
