// Deleting many selected painted shapes at once must leave the key frame as
// deleting them one after another does (the way any tree that is not plain
// is still handled): the shapes gone, the curves each frees named in the
// shape's place unless another shape covers them, shapes without a node
// freeing theirs at the front. Each case compares a frame against a twin
// whose tree carries an inert marker (an empty group of another level at the
// very end), which sends it down the one-by-one path.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "model/levels.h"
#include "support/fake_model_host.h"

namespace {

constexpr int level_id = 2;

std::string state(ZVCharacterFrame& f) {
  std::ostringstream out;
  for (size_t i = 0; i < f.regions.size(); ++i) out << (f.regions[i] ? "R" : "-");
  out << " ";
  for (size_t i = 0; i < f.curves.size(); ++i) out << (f.curves[i] ? "C" : "-");
  out << " layers" << f.layers.numLayers << " |";
  std::function<void(const LayerNode*, int)> walk = [&](const LayerNode* n, int depth) {
    for (; n; n = n->next) {
      out << " " << depth << ":" << n->name << "/" << n->flags << "/" << n->index;
      walk(n->firstChild, depth + 1);
    }
  };
  walk(f.layers.getRoot(), 0);
  return out.str();
}

BSRegion* regionOver(const std::vector<int>& curves) {
  auto* r = new BSRegion(-1, 0, 0, 1, 2, 3, 255);
  for (int c : curves) r->addCurve(c);
  return r;
}

// Curves 0..13; shapes 0 (0,1,2,3), 1 (3,4,5) sharing curve 3, 2 (6,7,6,8)
// listing curve 6 twice, 3 (9,10) whose node is gone, 4 (10,11) inside a
// group as its first child, 5 (1,11) covering curves of 0 and 4; curves 12
// and 13 in no shape.
void drawing(ZVCharacterFrame& f) {
  for (int k = 0; k < 12; ++k) {
    auto* c = new BSpline();
    c->makeLine(0, k, 10, k);
    f.addCurve(c, true);
  }
  f.addRegion(regionOver({0, 1, 2, 3}));
  f.addRegion(regionOver({3, 4, 5}));
  f.addRegion(regionOver({6, 7, 6, 8}));
  f.addRegion(regionOver({9, 10}));
  f.addRegion(regionOver({10, 11}));
  f.addRegion(regionOver({1, 11}));
  LayerManager& m = f.layers;
  m.removeNode(m.findNode(kind_regions, 3, level_id));
  auto* group = new LayerNode(layer_group, 1, level_id, "G");
  m.moveNode(m.findNode(kind_regions, 1, level_id), group);
  m.moveNode(group, m.findNode(kind_regions, 4, level_id));
  for (int k = 12; k < 14; ++k) {  // two lines of no shape, with nodes of their own
    auto* c = new BSpline();
    c->makeLine(0, k, 10, k);
    f.addCurve(c, true);
  }
}

struct Case {
  const char* name;
  std::vector<int> shapes, curves;  // selected
};

TEST(ZVCharacterFrameDeleteRegions, ManyAtOnceAsOneAfterAnother) {
  const std::vector<Case> cases = {
      {"every shape", {0, 1, 2, 3, 4, 5}, {}},
      {"shapes sharing curves, one of them left", {0, 1, 4}, {}},
      {"a shape without a node and one in a group", {3, 4}, {}},
      {"shapes with some of their curves", {0, 2, 3, 5}, {1, 6, 10}},
      {"every shape and every curve", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeModelHost host;
    ModelHostGuard guard{&host};
    ZVCharacterFrame atOnce(level_id), oneByOne(level_id);
    for (ZVCharacterFrame* f : {&atOnce, &oneByOne}) {
      drawing(*f);
      for (int r : c.shapes) f->regions[r]->flags |= flag_selected;
      for (int k : c.curves) f->curves[k]->flags |= flag_selected;
    }
    auto* marker = new LayerNode(layer_group, 1, level_id + 1, "marker");
    LayerNode* last = oneByOne.layers.root->firstChild;
    while (last->next) last = last->next;
    oneByOne.layers.moveNode(last, marker);
    const std::string before = state(atOnce);
    atOnce.deleteElements(flag_selected | kind_curves | kind_regions);
    oneByOne.deleteElements(flag_selected | kind_curves | kind_regions);
    oneByOne.layers.removeNode(marker);
    EXPECT_NE(state(atOnce), before);
    EXPECT_EQ(state(atOnce), state(oneByOne));
  }
}

// The layers window's Delete of selected rows: the nodes (curves and shapes,
// in row order) deleted with their elements at once, as node by node.
TEST(LayerManagerDeleteNodesAndData, ManyAtOnceAsOneAfterAnother) {
  const std::vector<std::vector<std::pair<unsigned, int>>> cases = {
      {{kind_regions, 0}, {kind_regions, 1}, {kind_regions, 4}, {kind_regions, 5}},
      {{kind_curves, 12}, {kind_regions, 0}, {kind_regions, 5}, {kind_curves, 13}},
      {{kind_regions, 2}, {kind_curves, 13}, {kind_regions, 1}, {kind_regions, 4}},
  };
  for (size_t k = 0; k < cases.size(); ++k) {
    SCOPED_TRACE(k);
    FakeModelHost host;
    ModelHostGuard guard{&host};
    ZVCharacterFrame atOnce(level_id), oneByOne(level_id);
    drawing(atOnce);
    drawing(oneByOne);
    std::vector<LayerNode*> nodes, twins;
    for (auto [kind, index] : cases[k]) {
      nodes.push_back(atOnce.layers.findNode(kind, index, level_id));
      twins.push_back(oneByOne.layers.findNode(kind, index, level_id));
      ASSERT_NE(nodes.back(), nullptr);
    }
    ASSERT_TRUE(atOnce.layers.deleteNodesAndData(nodes));
    for (LayerNode* n : twins) {
      oneByOne.layers.deleteFrameElements(n);
      oneByOne.layers.removeNode(n);
    }
    EXPECT_EQ(state(atOnce), state(oneByOne));
    EXPECT_EQ(atOnce.layers.numLayers, atOnce.layers.calcNumLayers());
  }
  // A group among the nodes, or a node twice: nothing is done.
  FakeModelHost host;
  ModelHostGuard guard{&host};
  ZVCharacterFrame f(level_id);
  drawing(f);
  const std::string before = state(f);
  LayerNode* shape = f.layers.findNode(kind_regions, 0, level_id);
  EXPECT_FALSE(f.layers.deleteNodesAndData({shape, shape}));
  LayerNode* group = f.layers.findNode(kind_regions, 4, level_id)->parent;
  ASSERT_TRUE(group && (group->flags & layer_group));
  EXPECT_FALSE(f.layers.deleteNodesAndData({shape, group}));
  EXPECT_EQ(state(f), before);
}

}  // namespace
