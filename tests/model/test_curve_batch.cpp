// A batch of curves placed into a key frame must leave the frame exactly as
// the frame's own addCurve(c, true) and replaceCurve(c, slot) calls made one
// after another: slots, ids, shapes, numbers, and the layer tree's nodes with
// their names, kinds, order and nesting. Each case starts two equal frames,
// one placed call by call and one through a batch, and compares them whole.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "model/levels.h"
#include "support/fake_model_host.h"

namespace {

constexpr int level_id = 2;

BSpline* lineAt(double y) {
  BSpline* c = new BSpline();
  c->makeLine(0, y, 10, y);
  return c;
}

BSRegion* regionOver(const std::vector<int>& curveIds) {
  BSRegion* r = new BSRegion(-1, 0, 0, 10, 20, 30, 255);
  for (int c : curveIds) r->addCurve(c);
  return r;
}

// Every observable part of the frame's curves and tree, as text.
std::string state(ZVCharacterFrame& f) {
  std::ostringstream out;
  for (size_t i = 0; i < f.curves.size(); ++i) {
    out << i << ":";
    if (BSpline* c = f.curves[i]) out << "id" << c->id << "@" << c->points[0].y;
    else out << "-";
    out << "#" << (i < f.drawOrder.size() ? f.drawOrder[i] : 99) << " ";
  }
  out << "max" << f.drawOrderMax << " layers" << f.layers.numLayers << " |";
  std::function<void(const LayerNode*, int)> walk = [&](const LayerNode* n, int depth) {
    for (; n; n = n->next) {
      out << " " << depth << ":" << n->name << "/" << n->flags << "/" << n->index << "/"
          << n->levelId;
      walk(n->firstChild, depth + 1);
    }
  };
  walk(f.layers.getRoot(), 0);
  return out.str();
}

// One placement: append (slot `append`) or put into slot; y names the new
// curve's shape, or reuse names the index of an earlier placement whose curve
// object is handed in again.
constexpr int append = INT_MIN;
struct Place {
  int slot;
  double y;
  int reuse = -1;
};

struct Case {
  const char* name;
  std::function<void(ZVCharacterFrame&)> make;  // the frame before the placements
  std::vector<Place> places;
};

// Lines 0 .. n - 1 at heights 0 .. n - 1, numbered, each with its node.
void lines(ZVCharacterFrame& f, int n) {
  for (int k = 0; k < n; ++k) f.addCurve(lineAt(k), true);
}

void run(const Case& c, bool batched, ZVCharacterFrame& f) {
  c.make(f);
  std::vector<BSpline*> made;
  std::optional<CurvePlacer> batch;
  if (batched) batch.emplace(&f);
  for (const Place& p : c.places) {
    BSpline* curve = p.reuse >= 0 ? made[p.reuse] : lineAt(p.y);
    made.push_back(curve);
    if (batch) {
      if (p.slot == append) batch->add(curve);
      else batch->replace(curve, p.slot);
    } else {
      if (p.slot == append) f.addCurve(curve, true);
      else f.replaceCurve(curve, p.slot);
    }
  }
  if (batch) batch->finish();
}

TEST(CurvePlacer, PlacesCurvesExactlyAsOneCallAfterAnother) {
  const std::vector<Case> cases = {
      {"appends after numbered lines", [](ZVCharacterFrame& f) { lines(f, 3); },
       {{append, 100}, {append, 101}, {append, 102}}},
      {"into another key's slots: occupied, empty and beyond the list",
       [](ZVCharacterFrame& f) {
         lines(f, 4);
         f.setCurve(2, nullptr);
       },
       {{0, 100}, {2, 102}, {6, 106}, {append, 107}}},
      {"curves covered by a region node get no node",
       [](ZVCharacterFrame& f) {
         lines(f, 3);
         f.addRegion(regionOver({0, 1, 4}));
         f.setCurve(1, nullptr);
       },
       {{1, 101}, {4, 104}, {append, 105}, {3, 103}}},
      {"a node left by a vanished curve is taken over by the first placement",
       [](ZVCharacterFrame& f) {
         lines(f, 3);
         // A node for slot 3 before slot 3 exists (as a file may give it),
         // and one for slot 1 whose curve is gone without a clean-up.
         f.layers.addNewNode(f.layers.getRoot(), new LayerNode(kind_curves, 3, level_id, "kept"), 1);
         delete f.curves[1];
         f.curves[1] = nullptr;
       },
       {{append, 100}, {1, 101}, {append, 102}}},
      {"stale nodes cleared by the first placement that reaches the tree",
       [](ZVCharacterFrame& f) {
         lines(f, 3);
         // root(G(stale 5(inner 4)), ...): a curve node with a child, as a
         // file may give it; neither slot exists yet.
         auto* group = new LayerNode(layer_group, 1, level_id, "G");
         f.layers.moveNode(f.layers.getRoot(), group);
         auto* stale = new LayerNode(kind_curves, 5, level_id, "stale");
         f.layers.moveNode(group, stale);
         stale->firstChild = new LayerNode(kind_curves, 4, level_id, "inner");
         f.layers.setTree(f.layers.getRoot());
       },
       {{-1, 50}, {4, 104}, {5, 105}, {append, 106}}},
      {"a curve handed in twice is placed once",
       [](ZVCharacterFrame& f) { lines(f, 2); },
       {{append, 100}, {append, 0, 0}, {3, 103}, {3, 0, 2}, {2, 0, 0}}},
      {"a frame without a tree takes curves and numbers but no nodes",
       [](ZVCharacterFrame& f) {
         lines(f, 2);
         f.layers.clearAll();
       },
       {{append, 100}, {4, 104}}},
      {"nothing but refusals leaves the tree uncleaned",
       [](ZVCharacterFrame& f) {
         lines(f, 2);
         delete f.curves[0];
         f.curves[0] = nullptr;  // its node stays: no placement reaches the tree
       },
       {{-1, 50}, {frame_max_slots, 51}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeModelHost host;
    ModelHostGuard guard{&host};
    ZVCharacterFrame oneByOne(level_id), batched(level_id);
    run(c, false, oneByOne);
    run(c, true, batched);
    EXPECT_EQ(state(batched), state(oneByOne));
  }
}

}  // namespace
