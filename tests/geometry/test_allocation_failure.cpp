// Rebuilds and copies that run out of memory half way: the call throws
// std::bad_alloc, the object stays usable (no freed buffer kept, no count
// beyond its buffer), and the next call, with memory back, gives the result a
// call that never failed gives. Every allocation the call makes is refused in
// turn. Under the sanitizers a freed buffer kept behind shows as a double free
// or a use after free, and a block dropped on the way out as a leak.
//
// Regression: a region outline rebuild that ran out of memory once crashed the
// next draw with "free(): double free detected in tcache 2".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "geometry/curves.h"
#include "geometry/skeleton.h"
#include "geometry/values.h"
#include "support/failing_allocation.h"

namespace {

// A cubic stroke of `spans` spans from (x0, y0) to (x1, y1), its control
// points pushed sideways by bulge * sin(pi s), s = 0..1 along it: bent, so
// its polyline grows with the view scale; straight for bulge 0.
BSpline* strokeCurve(int spans, double x0, double y0, double x1, double y1, double bulge) {
  auto* c = new BSpline(3, spans + 5);
  for (int i = 0; i < c->numKnots; ++i)
    c->knots[i] = std::min(std::max(i - 2, 0), spans);
  const int last = c->numKnots - 3;
  const double len = std::hypot(x1 - x0, y1 - y0);
  const double nx = -(y1 - y0) / len, ny = (x1 - x0) / len;
  for (int i = 0; i <= last; ++i) {
    const double s = static_cast<double>(i) / last;
    const double side = bulge * std::sin(M_PI * s);
    c->setPoint(i, x0 + (x1 - x0) * s + nx * side, y0 + (y1 - y0) * s + ny * side, 0.0, 1.0,
                1.0 + s);
  }
  return c;
}

struct Frame : CurveSource {
  std::vector<std::unique_ptr<BSpline>> curves;
  BSpline* getCurve(int slot) override {
    return slot >= 0 && slot < static_cast<int>(curves.size()) ? curves[slot].get() : nullptr;
  }
  int add(BSpline* c) {
    curves.emplace_back(c);
    return c->id = static_cast<int>(curves.size()) - 1;
  }
};

void append(std::vector<double>& out, const SimplePoint3D* pts, int count) {
  out.push_back(count);
  for (int k = 0; k < count; ++k) out.insert(out.end(), {pts[k].x, pts[k].y, pts[k].value});
}

// One object and one call on it, as a case of the table: `run` may run out
// of memory; `look` reads what the call builds (cache or copy) and must
// not allocate anything the call would leave dangling. With `keepsState`
// a failed run must leave look() as it was before the run.
struct Subject {
  std::function<void()> run;
  std::function<std::vector<double>()> look;
  bool keepsState = false;
};

struct Case {
  const char* name;
  std::function<Subject()> make;  // a fresh object, warmed up, and its call
};

// A triangle of three bent strokes whose outline was built at scale 1; the
// call rebuilds it at scale 40, where every polyline and the outline grow.
Subject regionRebuild() {
  auto frame = std::make_shared<Frame>();
  auto region = std::make_shared<BSRegion>(0, 0, 0, 10, 20, 30, 255);
  region->addCurve(frame->add(strokeCurve(3, 0, 0, 100, 0, -12)));
  region->addCurve(frame->add(strokeCurve(3, 100, 0, 50, 80, -12)));
  region->addCurve(frame->add(strokeCurve(3, 50, 80, 0, 0, -12)));
  region->updateSegPts(1.0, frame.get(), 0.0, 0.0);
  return {[frame, region] { region->updateSegPts(40.0, frame.get(), 5.0, 5.0); },
          [frame, region] {
            std::vector<double> out{region->minX, region->maxX, region->minY, region->maxY};
            append(out, region->outline, static_cast<int>(region->relOutline.size()));
            return out;
          }};
}

// A triangle of bent strokes that run past its corners (the outline cuts
// them where they cross), built once; then two sides are bent further (their
// polylines grow) and the outline rebuilt: the corner cuts kept from the
// first build must not be taken for the new polylines.
Subject crossingRegionBent() {
  auto frame = std::make_shared<Frame>();
  auto region = std::make_shared<BSRegion>(0, 0, 0, 10, 20, 30, 255);
  region->addCurve(frame->add(strokeCurve(3, -15, 0, 115, 0, -8)));
  region->addCurve(frame->add(strokeCurve(3, 108, -12, 42, 93, -8)));
  region->addCurve(frame->add(strokeCurve(3, 58, 93, -8, -12, -8)));
  region->updateSegPts(2.0, frame.get(), 0.0, 0.0);
  auto bent1 = std::shared_ptr<BSpline>(strokeCurve(3, 108, -12, 42, 93, -40));
  auto bent2 = std::shared_ptr<BSpline>(strokeCurve(3, 58, 93, -8, -12, -40));
  return {[frame, region, bent1, bent2] {
            frame->curves[1]->copy(bent1.get());
            frame->curves[2]->copy(bent2.get());
            region->updateSegPts(2.0, frame.get(), 0.0, 0.0);
          },
          [frame, region] {
            std::vector<double> out;
            append(out, region->outline, static_cast<int>(region->relOutline.size()));
            return out;
          }};
}

// Straight lines, as in the scene that first showed the fault: two sides
// built, then the third side is added and the outline rebuilt at the same
// scale, so only the outline itself must grow.
Subject straightRegionGrows() {
  auto frame = std::make_shared<Frame>();
  auto region = std::make_shared<BSRegion>(0, 0, 0, 10, 20, 30, 255);
  region->addCurve(frame->add(strokeCurve(40, 0, 0, 100, 0, 0)));
  region->addCurve(frame->add(strokeCurve(40, 100, 0, 100, 100, 0)));
  const int third = frame->add(strokeCurve(40, 100, 100, 0, 0, 0));
  region->updateSegPts(1.0, frame.get(), 0.0, 0.0);
  return {[frame, region, third] {
            region->addCurve(third);
            region->updateSegPts(1.0, frame.get(), 0.0, 0.0);
          },
          [frame, region] {
            std::vector<double> out;
            append(out, region->outline, static_cast<int>(region->relOutline.size()));
            return out;
          }};
}

// A stroke whose polyline was built at scale 1, then at scale 40.
Subject strokePolyline() {
  auto curve = std::shared_ptr<BSpline>(strokeCurve(6, 0, 0, 200, 50, 30));
  curve->getSegPts(1.0, nullptr);
  return {[curve] { curve->getSegPts(40.0, nullptr); },
          [curve] {
            std::vector<double> out;
            append(out, curve->segPts, curve->numSegPts);
            return out;
          }};
}

std::vector<double> shapeOf(const BSpline& c) {
  std::vector<double> out{static_cast<double>(c.value), c.fullWidth};
  out.insert(out.end(), c.knots, c.knots + c.numKnots);
  for (int i = 0; i < c.numKnots - 2; ++i) {
    const BSRatPoint& p = c.points[i];
    out.insert(out.end(), {p.x, p.y, p.weight, p.width});
  }
  return out;
}

// A short stroke takes a copy of a long one (more knots than its arrays
// hold): a copy that runs out of memory leaves the stroke as it was.
Subject strokeCopy() {
  auto source = std::shared_ptr<BSpline>(strokeCurve(30, 0, 0, 300, 40, 25));
  source->value = 7;
  source->fullWidth = 3.0;
  auto target = std::shared_ptr<BSpline>(strokeCurve(2, 5, 5, 10, 10, 1));
  return {[source, target] { target->copy(source.get()); },
          [target] { return shapeOf(*target); }, true};
}

// The short stroke, drawn before, draws the long one copied into it: the
// segment chain and the polyline grow.
Subject copiedStrokeDrawn() {
  auto source = std::shared_ptr<BSpline>(strokeCurve(30, 0, 0, 300, 40, 25));
  auto target = std::shared_ptr<BSpline>(strokeCurve(2, 5, 5, 10, 10, 1));
  target->getSegPts(1.0, nullptr);
  target->copy(source.get());
  return {[target] { target->getSegPts(20.0, nullptr); },
          [target] {
            std::vector<double> out = shapeOf(*target);
            append(out, target->segPts, target->numSegPts);
            return out;
          }};
}

// One rational segment drawn at scale 1, then at scale 500 (100 points).
Subject segmentPolyline() {
  auto seg = std::make_shared<BezCurve>();
  const double v[20] = {0, 0, 0, 1, 1, 30, 90, 0, 2, 2, 120, -60, 0, 1, 3, 150, 40, 0, 1, 1};
  seg->degree = 3;
  seg->setPoints(v);
  int n = 0;
  seg->getSegPts(1.0, &n);
  return {[seg] {
            int count = 0;
            seg->getSegPts(500.0, &count);
          },
          [seg] {
            std::vector<double> out;
            append(out, seg->segPts, std::min(seg->segCount, seg->segCapacity));
            return out;
          }};
}

// A point list at its capacity takes one more point.
Subject pointListGrowth() {
  auto list = std::make_shared<PointList>();
  for (int i = 0; i < list->capacity; ++i) list->addPoint(i, -i, 0.5 * i);
  const int full = list->count;
  return {[list, full] {
            list->count = full;  // the retry adds the same point again
            list->addPoint(-7.0, 99.0, 3.0);
          },
          [list] {
            std::vector<double> out{list->minX, list->maxX, list->minY, list->maxY};
            append(out, list->points, list->count);
            return out;
          }};
}

// Joints and bones of a skeleton as numbers; a bone's joints by their ids
// (a bone left pointing at a deleted joint shows here as a use after free).
std::vector<double> skeletonText(Skeleton& s) {
  std::vector<double> out;
  for (SkRatPoint* j : s.joints) {
    if (!j) {
      out.push_back(-1);
      continue;
    }
    out.insert(out.end(), {static_cast<double>(j->id), j->x, j->y, j->path ? 1.0 : 0.0});
    if (j->path) out.push_back(j->path->curve->numKnots);
  }
  for (Bone* b : s.bones) {
    if (!b) {
      out.push_back(-1);
      continue;
    }
    out.insert(out.end(), {static_cast<double>(b->id), static_cast<double>(b->joint1->id),
                           static_cast<double>(b->joint2->id), b->params[0]});
  }
  return out;
}

// A chain of `count` joints with a bone between neighbours; every third joint
// carries a motion path.
std::shared_ptr<Skeleton> chainSkeleton(int count, double offset) {
  auto s = std::make_shared<Skeleton>();
  for (int i = 0; i < count; ++i) {
    auto* j = new SkRatPoint(offset + 10.0 * i, offset - 3.0 * i, 0.0, 1.0, 1.0);
    if (i % 3 == 0) j->path = new Path();
    s->addPoint(i, j);
  }
  for (int i = 0; i + 1 < count; ++i)
    s->addBone(i, new Bone(s->joints[i], offset + i, 0, 0, 0, 0, 0, s->joints[i + 1]));
  return s;
}

// A skeleton of 3 joints takes a copy of one of 7: joints and bones are added
// to slots of its own and the others overwritten.
Subject skeletonCopy() {
  auto source = chainSkeleton(7, 100.0);
  auto target = chainSkeleton(3, 0.0);
  return {[source, target] { target->copy(source.get()); },
          [target] { return skeletonText(*target); }, true};
}

const Case cases[] = {
    {"BSRegion::updateSegPts, bent strokes at a larger scale", regionRebuild},
    {"BSRegion::updateSegPts, straight lines, one more side", straightRegionGrows},
    {"BSRegion::updateSegPts, crossing strokes bent further", crossingRegionBent},
    {"BSpline::getSegPts at a larger scale", strokePolyline},
    {"BSpline::copy of a longer stroke", strokeCopy},
    {"BSpline::getSegPts of a longer stroke copied in", copiedStrokeDrawn},
    {"BezCurve::getSegPts at a larger scale", segmentPolyline},
    {"PointList::addPoint beyond its capacity", pointListGrowth},
    {"Skeleton::copy of a larger skeleton", skeletonCopy},
};

}  // namespace

TEST(AllocationFailure, CallFailsCleanlyAndTheNextOneSucceeds) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> want;
    long allocations = 0;
    {
      Subject s = c.make();
      allocations = countAllocations(s.run);
      want = s.look();
    }
    ASSERT_GT(allocations, 0) << "the call allocates nothing: no failure to show";
    for (long n = 1; n <= allocations; ++n) {
      SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(allocations));
      Subject s = c.make();
      const std::vector<double> before = s.look();
      bool threw = false, fired = false;
      {
        FailingAllocation failing(n);
        try {
          s.run();
        } catch (const std::bad_alloc&) {
          threw = true;
        }
        fired = failing.hasFired();
      }
      ASSERT_TRUE(fired) << "the call made fewer allocations than counted";
      EXPECT_TRUE(threw) << "the failure was swallowed";
      if (s.keepsState) {
        EXPECT_EQ(s.look(), before) << "a failed call changed the object";
      }
      s.run();
      EXPECT_EQ(s.look(), want);
    }
  }
}
