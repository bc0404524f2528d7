#include <gtest/gtest.h>

#include <cfloat>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "geometry/curves.h"

namespace {

// The curve slots of a key frame; null slots are empty.
struct FakeFrame : CurveSource {
  std::vector<BSpline*> curves;
  ~FakeFrame() override {
    for (BSpline* c : curves) delete c;
  }
  BSpline* getCurve(int slot) override {
    return slot >= 0 && slot < static_cast<int>(curves.size()) ? curves[slot] : nullptr;
  }
  int addLine(double x0, double y0, double x1, double y1) {
    BSpline* c = new BSpline();
    c->makeLine(x0, y0, x1, y1);
    c->id = static_cast<int>(curves.size());
    curves.push_back(c);
    return c->id;
  }
};

// A closed polygon drawn as one line per edge; every second edge drawn backwards
// when asked, as a user drawing the outline in mixed directions would.
BSRegion* makeOutlineRegion(FakeFrame* frame, const std::vector<std::pair<double, double>>& pts,
                            bool alternate) {
  BSRegion* region = new BSRegion(0, 0, 0, 10, 20, 30, 255);
  for (size_t k = 0; k < pts.size(); ++k) {
    auto a = pts[k], b = pts[(k + 1) % pts.size()];
    if (alternate && k % 2 == 1) std::swap(a, b);
    region->addCurve(frame->addLine(a.first, a.second, b.first, b.second));
  }
  region->updateSegPts(1.0, frame, 0.0, 0.0);
  return region;
}

// A concave L: the notch is the square (40, 40)-(100, 100).
std::vector<std::pair<double, double>> lShape(double size) {
  const double n = size * 0.4;
  return {{0, 0}, {size, 0}, {size, n}, {n, n}, {n, size}, {0, size}};
}

TEST(BSRegionUpdateSegPts, JoinsCurvesDrawnInEitherDirection) {
  FakeFrame frame;
  BSRegion* region = makeOutlineRegion(&frame, lShape(100), true);
  const int count = region->updateSegPts(1.0, &frame, 5.0, -3.0);
  ASSERT_EQ(count, static_cast<int>(region->relOutline.size()));
  // Each curve's block starts where the previous one ended (joints appear twice).
  int start = 0;
  for (int id : region->curveIds) {
    int n = 0;
    frame.getCurve(id)->getSegPts(1.0, &n);
    if (start > 0) {
      EXPECT_NEAR(region->outline[start].x, region->outline[start - 1].x, 1e-9) << "curve " << id;
      EXPECT_NEAR(region->outline[start].y, region->outline[start - 1].y, 1e-9) << "curve " << id;
    }
    start += n;
  }
  EXPECT_EQ(start, count);
  EXPECT_NEAR(region->outline[count - 1].x, region->outline[0].x, 1e-9);  // closed
  EXPECT_NEAR(region->outline[count - 1].y, region->outline[0].y, 1e-9);
  for (int k = 0; k < count; ++k) {
    EXPECT_DOUBLE_EQ(region->relOutline[k].x, region->outline[k].x - 5.0);
    EXPECT_DOUBLE_EQ(region->relOutline[k].y, region->outline[k].y + 3.0);
    EXPECT_EQ(region->outline[k].value, 0.0);
  }
  EXPECT_DOUBLE_EQ(region->minX, 0.0);
  EXPECT_DOUBLE_EQ(region->maxX, 100.0);
  EXPECT_DOUBLE_EQ(region->minY, 0.0);
  EXPECT_DOUBLE_EQ(region->maxY, 100.0);
  delete region;
}

TEST(BSRegionUpdateSegPts, MissingAndInvalidCurvesAreSkipped) {
  FakeFrame frame;
  BSRegion region(3, 0, 0, 0, 0, 0, 255);
  region.addCurve(frame.addLine(0, 0, 10, 0));
  region.addCurve(7);  // no such slot
  ASSERT_GT(region.updateSegPts(1.0, &frame, 0, 0), 0);
  frame.curves[0]->flags |= flag_invalid;
  EXPECT_EQ(region.updateSegPts(1.0, &frame, 0, 0), 0);
  EXPECT_TRUE(region.relOutline.empty());
  EXPECT_EQ(region.minX, 0.0);
  EXPECT_EQ(region.maxX, 0.0);
  int index = 99;
  EXPECT_EQ(region.boxSelect(-100, -100, 100, 100, flag_selected, &index), 0);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(region.updateSegPts(1.0, nullptr, 0, 0), 0);  // no frame: no curves
}

TEST(BSRegionBoxSelect, ConcaveOutline) {
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    int want;
  };
  const Case cases[] = {
      {"inside, no edge crossed", 10, 10, 20, 20, 0x20},
      {"crossing an edge", 90, 20, 120, 30, 0x20},
      {"in the notch: inside the box, outside the outline", 60, 60, 90, 90, 0},
      {"over the raster's far corner, in the notch", 95, 95, 130, 130, 0},
      {"enclosing the whole region", -10, -10, 110, 110, 0x20},
      {"outside the bounding box", 200, 200, 210, 210, 0},
      {"a sliver inside along the notch edge", 20, 60, 38, 61, 0x20},
  };
  FakeFrame frame;
  BSRegion* region = makeOutlineRegion(&frame, lShape(100), true);
  region->id = 4;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    region->flags = 0;
    int index = 99;
    EXPECT_EQ(region->boxSelect(c.x0, c.y0, c.x1, c.y1, flag_selected, &index), c.want);
    EXPECT_EQ(index, c.want ? 4 : -1);
    EXPECT_EQ(region->flags, c.want ? flag_selected : 0u);
  }
  delete region;
}

TEST(BSRegionBoxSelect, ToggleTwiceRestoresTheFlags) {
  FakeFrame frame;
  BSRegion* region = makeOutlineRegion(&frame, lShape(100), false);
  region->flags = flag_hidden;
  const unsigned word = flag_selected | word_toggle;
  EXPECT_EQ(region->boxSelect(10, 10, 20, 20, word, nullptr), 0x20);
  EXPECT_EQ(region->flags, flag_hidden ^ word);
  EXPECT_EQ(region->boxSelect(10, 10, 20, 20, word, nullptr), 0x20);
  EXPECT_EQ(region->flags, flag_hidden);
  delete region;
}

TEST(BSRegionBoxSelect, HugeRegionsUseABoundedRaster) {
  // One scene unit per pixel would need 10^12 bytes here; the scaled raster
  // keeps the notch and the inside apart all the same.
  for (double size : {4000.0, 1e6}) {
    SCOPED_TRACE(size);
    FakeFrame frame;
    BSRegion* region = makeOutlineRegion(&frame, lShape(size), true);
    const double u = size / 100;  // the unit of the 100 x 100 cases
    EXPECT_EQ(region->boxSelect(10 * u, 10 * u, 11 * u, 11 * u, flag_selected, nullptr), 0x20);
    EXPECT_EQ(region->boxSelect(60 * u, 60 * u, 90 * u, 90 * u, flag_selected, nullptr), 0);
    EXPECT_EQ(region->boxSelect(90 * u, 20 * u, 120 * u, 30 * u, flag_selected, nullptr), 0x20);
    delete region;
  }
}

TEST(BSRegionBoxSelect, NonFiniteBoxIsHandled) {
  FakeFrame frame;
  BSRegion* region = makeOutlineRegion(&frame, lShape(100), false);
  const double inf = INFINITY, nan = NAN;
  EXPECT_EQ(region->boxSelect(-inf, -inf, inf, inf, flag_selected, nullptr), 0x20);
  region->boxSelect(nan, nan, nan, nan, flag_selected, nullptr);  // defined, whatever it says
  delete region;
}

TEST(BSRegionGetBoundingBox, UnionOfUsableCurves) {
  FakeFrame frame;
  BSRegion region(0, 0, 0, 0, 0, 0, 255);
  double x0 = 1, y0 = 2, x1 = 3, y1 = 4;
  region.getBoundingBox(&x0, &y0, &x1, &y1, &frame);  // no curve: inverted box
  EXPECT_EQ(x0, DBL_MAX);
  EXPECT_EQ(y0, DBL_MAX);
  EXPECT_EQ(x1, -DBL_MAX);
  EXPECT_EQ(y1, -DBL_MAX);
  region.addCurve(frame.addLine(0, 0, 10, 0));
  region.addCurve(frame.addLine(10, 0, 100, 100));  // locked below: reaches farthest
  region.addCurve(frame.addLine(0, 10, 0, 0));
  region.addCurve(9);  // missing
  frame.curves[1]->flags |= flag_locked;
  region.getBoundingBox(&x0, &y0, &x1, &y1, &frame);
  BSpline* c0 = frame.curves[0];
  BSpline* c2 = frame.curves[2];
  c0->calcBBox();
  c2->calcBBox();
  EXPECT_DOUBLE_EQ(x0, std::min(c0->minX, c2->minX));
  EXPECT_DOUBLE_EQ(y0, std::min(c0->minY, c2->minY));
  EXPECT_DOUBLE_EQ(x1, std::max(c0->maxX, c2->maxX));
  EXPECT_DOUBLE_EQ(y1, std::max(c0->maxY, c2->maxY));
  EXPECT_LT(x1, 50);
  frame.curves[1]->flags = 0;  // unlocked, it counts
  region.getBoundingBox(&x0, &y0, &x1, &y1, &frame);
  EXPECT_GE(x1, 100);
  EXPECT_GE(y1, 100);
  double untouched = 7;
  region.getBoundingBox(&untouched, &untouched, &untouched, &untouched, nullptr);
  EXPECT_EQ(untouched, 7);
}

// Ids added in a batch, short or long, keep the first place of each id after
// those already listed, as one addCurve per id does.
TEST(BSRegionAddCurves, KeepsOrderAndDropsRepeats) {
  for (int n : {5, 1000}) {
    SCOPED_TRACE(n);
    std::vector<int> ids, want = {7, 2};
    for (int i = 0; i < n; i++) {
      ids.push_back((i * 37) % n);  // each id once (37 is prime to n) ...
      if (i % 3 == 0) ids.push_back(7);  // ... with repeats of one already listed
    }
    for (int id : ids)
      if (std::find(want.begin(), want.end(), id) == want.end()) want.push_back(id);
    BSRegion region(0, 0, 0, 0, 0, 0, 255);
    region.addCurve(7);
    region.addCurve(2);
    region.addCurves(ids);
    EXPECT_EQ(region.curveIds, want);
  }
}

TEST(BSRegionCopy, TakesListAndAttributesButNotTheOutline) {
  FakeFrame frame;
  BSRegion* source = makeOutlineRegion(&frame, lShape(100), false);
  source->addCurve(source->curveIds[0]);  // listed already: unchanged
  ASSERT_EQ(source->curveIds.size(), 6u);
  source->flags = flag_selected;
  source->depth = 3;
  source->id = 2;
  BSRegion copy(source);
  EXPECT_EQ(copy.curveIds, source->curveIds);
  EXPECT_EQ(copy.flags, flag_selected);
  EXPECT_EQ(copy.depth, 3u);
  EXPECT_EQ(copy.id, 2);
  EXPECT_EQ(copy.fillColor.blue, 30);
  EXPECT_TRUE(copy.relOutline.empty());
  EXPECT_EQ(copy.outline, nullptr);
  EXPECT_EQ(copy.maxX, 0.0);
  EXPECT_EQ(copy.boxSelect(10, 10, 20, 20, flag_selected, nullptr), 0);  // no outline yet
  EXPECT_GT(copy.updateSegPts(1.0, &frame, 0, 0), 0);
  EXPECT_EQ(copy.boxSelect(10, 10, 20, 20, flag_selected, nullptr), 0x20);
  source->copy(source);  // a self-copy keeps everything
  EXPECT_FALSE(source->relOutline.empty());
  delete source;
}

}  // namespace
