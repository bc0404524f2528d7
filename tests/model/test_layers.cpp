#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "model/layers.h"

namespace {

// The curve and region slots of a key frame. Curves are not drawn here, so a
// present curve slot answers with one shared curve object; the slot records
// only whether it is filled. Emptied regions are deleted, as the frame does.
class FakeFrame : public LayerTreeFrame {
public:
  std::vector<bool> curves;
  std::vector<BSRegion*> regions;
  int levelId = 7;
  const char* levelName = "level_7";
  BSpline shared;

  ~FakeFrame() override {
    for (BSRegion* r : regions) delete r;
  }
  explicit FakeFrame(int curveCount) : curves(curveCount, true) {}

  // A region over the given curves in the next slot (null makes an empty slot).
  void addRegion(const std::vector<int>& curveIds, bool present = true) {
    BSRegion* r = nullptr;
    if (present) {
      r = new BSRegion(static_cast<int>(regions.size()), 0, 0, 1, 2, 3, 255);
      for (int c : curveIds) r->addCurve(c);
    }
    regions.push_back(r);
  }

  BSpline* getCurve(int slot) override {
    return slot >= 0 && slot < static_cast<int>(curves.size()) && curves[slot] ? &shared : nullptr;
  }
  BSRegion* getRegion(int slot) override {
    return slot >= 0 && slot < static_cast<int>(regions.size()) ? regions[slot] : nullptr;
  }
  int getNumCurveSlots() override { return static_cast<int>(curves.size()); }
  int getNumRegionSlots() override { return static_cast<int>(regions.size()); }
  void setCurve(unsigned slot, BSpline* c) override {
    if (slot < curves.size()) curves[slot] = c != nullptr;
  }
  void setRegion(unsigned slot, BSRegion* r) override {
    if (slot >= regions.size()) {
      delete r;  // refused: freed here, once
      return;
    }
    delete regions[slot];
    regions[slot] = r;
  }
  int getFrameLevelId() override { return levelId; }
  const char* getLevelName() override { return levelName; }
};

// "name(child, child(...))" of a node and its descendants (small trees only).
std::string describe(const LayerNode* n) {
  std::string s = n->name;
  if (!n->firstChild) return s;
  s += "(";
  for (const LayerNode* c = n->firstChild; c; c = c->next) s += (c == n->firstChild ? "" : ", ") + describe(c);
  return s + ")";
}

// Every chain's prev links mirror its next links, and the parent link is set
// on the first node only. Returns the node count, -1 on a broken link.
long checkLinks(LayerNode* root) {
  long count = 0;
  std::vector<LayerNode*> chains{root};
  while (!chains.empty()) {
    LayerNode* first = chains.back();
    chains.pop_back();
    if (first->prev) return -1;
    for (LayerNode* n = first; n; n = n->next) {
      ++count;
      if (n->next && n->next->prev != n) return -1;
      if (n != first && n->parent) return -1;
      if (n->firstChild) {
        if (n->firstChild->parent != n) return -1;
        chains.push_back(n->firstChild);
      }
    }
  }
  return count;
}

LayerNode* group(const char* name) { return new LayerNode(layer_group, 1, 7, name); }
LayerNode* curveNode(int index, const char* name) { return new LayerNode(kind_curves, index, 7, name); }
LayerNode* regionNode(int index, const char* name) {
  return new LayerNode(kind_regions, index, 7, name);
}

// Appends children under parent (links set later by setTree).
LayerNode* with(LayerNode* parent, std::vector<LayerNode*> children) {
  LayerNode* last = nullptr;
  for (LayerNode* c : children) {
    if (last)
      last->next = c;
    else
      parent->firstChild = c;
    last = c;
  }
  return parent;
}

LayerNode* byName(LayerManager& m, const char* name) {
  LayerNode* found = nullptr;
  std::vector<LayerNode*> pending{m.root};
  while (!pending.empty() && !found) {
    LayerNode* n = pending.back();
    pending.pop_back();
    if (std::string(n->name) == name) found = n;
    if (n->next) pending.push_back(n->next);
    if (n->firstChild) pending.push_back(n->firstChild);
  }
  return found;
}

// Curves 0..2 and one region over curves 0 and 1.
struct ThreeCurvesOneRegion : testing::Test {
  FakeFrame frame{3};
  LayerManager layers;
  void SetUp() override {
    frame.addRegion({0, 1});
    layers.frame = &frame;
    layers.initializeTree();
  }
};

TEST_F(ThreeCurvesOneRegion, InitializeTreeNamesOnlyUncoveredCurves) {
  EXPECT_EQ(describe(layers.root), "level_7(l3, shape_1)");
  EXPECT_EQ(layers.numLayers, 2);
  EXPECT_EQ(layers.initialized, 1);
  EXPECT_EQ(layers.root->levelId, 7);
  EXPECT_EQ(layers.root->index, 0);
  EXPECT_EQ(checkLinks(layers.root), 3);
  EXPECT_STREQ(layers.getName(kind_curves, 2, 7), "l3");
  EXPECT_STREQ(layers.getName(kind_curves, 0, 7), "NODE NOT FOUND");
  EXPECT_STREQ(layers.getName(kind_regions, 0, 8), "NODE NOT FOUND");  // another level
}

TEST_F(ThreeCurvesOneRegion, RemovingTheRegionFreesItsCurvesInItsPlace) {
  layers.removeNodeAndData(kind_regions, 0, 7);
  EXPECT_EQ(describe(layers.root), "level_7(l3, shape_1_l2, shape_1_l1)");
  EXPECT_EQ(frame.regions[0], nullptr);
  EXPECT_TRUE(frame.curves[0] && frame.curves[1] && frame.curves[2]);
  EXPECT_EQ(layers.numLayers, 3);
  EXPECT_EQ(layers.numLayers, layers.calcNumLayers());
  EXPECT_EQ(checkLinks(layers.root), 4);
}

TEST_F(ThreeCurvesOneRegion, RegionAfterAClosedGroupFreesCurvesBesideTheGroup) {
  // Regression: the group before the region node (index 0, the closed state)
  // once had its group bit swapped for the curve bit while the freed curve's
  // node was added, so it matched curve 0 and that node was refused.
  LayerNode* closed = group("G");
  closed->index = 0;
  layers.moveNode(layers.root, closed);
  layers.moveNode(closed, layers.findNode(kind_curves, 2, 7));
  ASSERT_EQ(describe(layers.root), "level_7(G(l3), shape_1)");
  layers.removeNodeAndData(kind_regions, 0, 7);
  EXPECT_EQ(describe(layers.root), "level_7(G(l3), shape_1_l2, shape_1_l1)");
  LayerNode* curve0 = layers.findNode(kind_curves, 0, 7);
  ASSERT_NE(curve0, nullptr);
  EXPECT_STREQ(curve0->name, "shape_1_l1");
  EXPECT_EQ(closed->flags, layer_group);
  EXPECT_EQ(closed->index, 0);
  EXPECT_EQ(layers.numLayers, 3);
}

TEST_F(ThreeCurvesOneRegion, RegionAsFirstChildFreesCurvesFirstInItsGroup) {
  LayerNode* g = group("G");
  layers.moveNode(layers.root, g);
  layers.moveNode(g, layers.findNode(kind_regions, 0, 7));
  ASSERT_EQ(describe(layers.root), "level_7(G(shape_1), l3)");
  layers.removeNodeAndData(kind_regions, 0, 7);
  EXPECT_EQ(describe(layers.root), "level_7(G(shape_1_l2, shape_1_l1), l3)");
  EXPECT_EQ(checkLinks(layers.root), 5);
}

TEST_F(ThreeCurvesOneRegion, DeletedGroupKeepsTheFreedCurvesOfItsRegionInTheTree) {
  // Regression: the freed curves got their nodes inside the deleted group and
  // were removed with it, leaving curves 0 and 1 in the frame with no node.
  LayerNode* g = group("G");
  layers.moveNode(layers.root, g);
  layers.moveNode(g, layers.findNode(kind_regions, 0, 7));
  ASSERT_EQ(describe(layers.root), "level_7(G(shape_1), l3)");
  LayerNode* doomed = byName(layers, "G");
  EXPECT_EQ(layers.deleteFrameElements(doomed), 1);
  layers.removeNode(doomed);
  EXPECT_EQ(describe(layers.root), "level_7(shape_1_l2, shape_1_l1, l3)");
  EXPECT_EQ(frame.regions[0], nullptr);
  EXPECT_TRUE(frame.curves[0] && frame.curves[1] && frame.curves[2]);
  EXPECT_EQ(layers.numLayers, 3);
  EXPECT_EQ(layers.numLayers, layers.calcNumLayers());
  EXPECT_EQ(checkLinks(layers.root), 4);
}

TEST(LayerManagerDeleteFrameElements, NestedRegionsFreeTheirCurvesBeforeTheDeletedSubtree) {
  // Two regions deep in a group after a sibling: both sets of freed curves
  // land before the group, the curve deleted with the group does not.
  FakeFrame frame(5);
  frame.addRegion({0, 1});
  frame.addRegion({2});
  LayerManager layers;
  layers.frame = &frame;
  layers.setTree(with(group("root"),
                      {curveNode(4, "l5"), with(group("G"), {with(group("H"), {regionNode(0, "a")}),
                                                              curveNode(3, "l4"), regionNode(1, "b")})}));
  LayerNode* g = byName(layers, "G");
  layers.deleteFrameElements(g);
  layers.removeNode(g);
  EXPECT_EQ(describe(layers.root), "root(l5, b_l3, a_l2, a_l1)");
  EXPECT_EQ(frame.curves, (std::vector<bool>{true, true, true, false, true}));
  EXPECT_EQ(layers.numLayers, layers.calcNumLayers());
  EXPECT_EQ(checkLinks(layers.root), 5);
  // Deleting from the root (never removed) frees curves in the region's place.
  frame.addRegion({4});
  ASSERT_EQ(layers.addNewNode(layers.root, regionNode(2, "c"), 0), 1);
  ASSERT_EQ(describe(layers.root), "root(c, b_l3, a_l2, a_l1)");
  layers.deleteFrameElements(layers.root);
  EXPECT_EQ(describe(layers.root), "root(c_l5, c, b_l3, a_l2, a_l1)");
  EXPECT_EQ(frame.curves, (std::vector<bool>{false, false, false, false, true}));
}

// Curve ids come from files: INT_MAX + 1 in the freed node's name must not overflow.
TEST(LayerManagerAddInRegionCurves, CurveIdIntMaxNamesItsNodeWithoutOverflow) {
  FakeFrame frame(1);
  frame.addRegion({0, INT_MAX});
  LayerManager layers;
  layers.frame = &frame;
  layers.initializeTree();
  ASSERT_EQ(describe(layers.root), "level_7(shape_1)");
  layers.addInRegionCurves(layers.findNode(kind_regions, 0, 7));
  EXPECT_EQ(describe(layers.root), "level_7(shape_1_l2147483648, shape_1_l1, shape_1)");
}

TEST(LayerManagerAddNewNode, RegionOverACurveNodeHoldingTheTargetLeavesThatNode) {
  // Regression: a tree read from a file gave curve node l1 a child; a region
  // over curve 0 offered at that child removed l1 with the target inside it
  // and then placed the region after the freed target.
  FakeFrame frame(3);
  frame.addRegion({0});
  LayerManager layers;
  layers.frame = &frame;
  layers.setTree(with(group("root"), {with(curveNode(0, "l1"), {curveNode(2, "l3")})}));
  LayerNode* target = byName(layers, "l3");
  EXPECT_EQ(layers.addNewNode(target, regionNode(0, "shape_1"), 0), 1);
  EXPECT_EQ(describe(layers.root), "root(l1(l3, shape_1))");
  EXPECT_EQ(layers.numLayers, 3);
  EXPECT_EQ(checkLinks(layers.root), 4);
}

TEST_F(ThreeCurvesOneRegion, AddNewNodeRefusals) {
  LayerNode* duplicate = curveNode(2, "again");
  EXPECT_EQ(layers.addNewNode(layers.root, duplicate, 0), 0);  // curve 2 has a node
  delete duplicate;
  LayerNode* covered = curveNode(0, "covered");
  EXPECT_EQ(layers.addNewNode(layers.root, covered, 0), 0);  // curve 0 is in shape_1
  EXPECT_EQ(layers.addNewNode(layers.root, covered, 1), 1);  // forced
  EXPECT_EQ(describe(layers.root), "level_7(covered, l3, shape_1)");
  LayerNode* nowhere = curveNode(1, "nowhere");
  EXPECT_EQ(layers.addNewNode(nullptr, nowhere, 1), 0);  // no target: not placed
  delete nowhere;
  EXPECT_EQ(layers.numLayers, 3);
}

TEST(LayerManagerAddNewNode, RegionNodeTakesOverItsCurvesNodes) {
  FakeFrame frame(3);
  LayerManager layers;
  layers.frame = &frame;
  layers.initializeTree();
  ASSERT_EQ(describe(layers.root), "level_7(l3, l2, l1)");
  frame.addRegion({0, 2});
  EXPECT_EQ(layers.addNewNode(layers.findNode(kind_curves, 1, 7), regionNode(0, "shape_1"), 0), 1);
  EXPECT_EQ(describe(layers.root), "level_7(l2, shape_1)");
  EXPECT_EQ(layers.numLayers, 2);
}

TEST(LayerManagerCurveExistsInOtherRegionRec, MissingRegionIsSkippedNotTheEnd) {
  // Regression: a region node whose region is gone ended the walk, so curve 2
  // of the later region got its own node and was listed twice.
  FakeFrame frame(3);
  frame.addRegion({}, false);  // slot 0 empty
  frame.addRegion({2});
  LayerManager layers;
  layers.frame = &frame;
  layers.setTree(with(group("root"), {regionNode(0, "gone"), regionNode(1, "shape_2"), curveNode(0, "l1")}));
  EXPECT_EQ(layers.curveExistsInOtherRegionRec(nullptr, 2, layers.root), 1);
  EXPECT_EQ(layers.curveExistsInOtherRegionRec(layers.findNode(kind_regions, 1, 7), 2, layers.root), 0);
  EXPECT_EQ(layers.curveExistsInOtherRegionRec(nullptr, 0, layers.root), 0);
  LayerNode* offered = curveNode(2, "l3");
  EXPECT_EQ(layers.addNewNode(layers.root, offered, 0), 0);
  delete offered;
  layers.addRemaining();
  EXPECT_EQ(layers.findNode(kind_curves, 2, 7), nullptr);
}

TEST(LayerManagerAddRemaining, NewerCurvesFirstAllCurvesBeforeRegions) {
  FakeFrame frame(2);
  frame.addRegion({});
  frame.addRegion({});
  frame.curves.push_back(false);  // an empty curve slot gets no node
  frame.levelName = nullptr;      // the scene has no level 7
  LayerManager layers;
  layers.frame = &frame;
  layers.initializeTree();
  EXPECT_EQ(describe(layers.root), "clean_up_7(l2, l1, shape_2, shape_1)");
  EXPECT_EQ(layers.numLayers, 4);
  layers.cleanUpNodes();
  EXPECT_EQ(describe(layers.root), "clean_up_7(l2, l1, shape_2, shape_1)");
  EXPECT_EQ(layers.numLayers, 4);
}

TEST(LayerManagerMoveNode, RefusedMovesChangeNothing) {
  FakeFrame frame(0);
  LayerManager layers;
  layers.frame = &frame;
  layers.setTree(with(group("root"), {with(group("G1"), {curveNode(0, "a"), with(group("G2"), {curveNode(1, "b")})}),
                                      curveNode(2, "c")}));
  const std::string before = describe(layers.root);
  struct Case {
    const char* name;
    const char* target;
    const char* moved;
  };
  const Case cases[] = {
      {"group onto a node inside it", "a", "G1"},
      {"group onto a node two levels down", "b", "G1"},
      {"group into its own child group", "G2", "G1"},
      {"group onto itself", "G1", "G1"},
      {"node onto itself", "c", "c"},
      {"the root", "c", "root"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    layers.moveNode(byName(layers, c.target), byName(layers, c.moved));
    EXPECT_EQ(describe(layers.root), before);
  }
  layers.moveNode(nullptr, byName(layers, "c"));
  layers.moveNode(byName(layers, "c"), nullptr);
  EXPECT_EQ(describe(layers.root), before);
}

TEST(LayerManagerMoveNode, IntoAGroupOrAfterANode) {
  FakeFrame frame(0);
  LayerManager layers;
  layers.frame = &frame;
  layers.setTree(with(group("root"), {with(group("G1"), {curveNode(0, "a"), curveNode(1, "b")}),
                                      curveNode(2, "c"), group("E")}));
  struct Step {
    const char* target;
    const char* moved;
    const char* want;
  };
  const Step steps[] = {
      {"c", "a", "root(G1(b), c, a, E)"},
      {"G1", "c", "root(G1(c, b), a, E)"},
      {"E", "G1", "root(a, E(G1(c, b)))"},
      {"a", "b", "root(a, b, E(G1(c)))"},
      {"root", "G1", "root(G1(c), a, b, E)"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.want);
    layers.moveNode(byName(layers, s.target), byName(layers, s.moved));
    EXPECT_EQ(describe(layers.root), s.want);
    EXPECT_GT(checkLinks(layers.root), 0);
  }
}

TEST(LayerManagerFlatenHierarchy, NestedGroupsSplicedEmptyGroupsStay) {
  FakeFrame frame(3);
  LayerManager layers;
  layers.frame = &frame;
  layers.setTree(with(group("root"), {with(group("G1"), {curveNode(0, "a"), with(group("G2"), {curveNode(1, "b")})}),
                                      curveNode(2, "c"), group("E")}));
  layers.flatenHierarchy();
  EXPECT_EQ(describe(layers.root), "root(a, b, c, E)");
  EXPECT_EQ(checkLinks(layers.root), 5);
  EXPECT_EQ(layers.numLayers, 3);
}

TEST(LayerManagerSwapOrder, ReversesNestedGroupsAndTwiceRestores) {
  FakeFrame frame(0);
  LayerManager layers;
  layers.frame = &frame;
  layers.setTree(with(group("root"), {curveNode(0, "a"),
                                      with(group("G"), {curveNode(1, "b"), curveNode(2, "c"),
                                                        with(group("G2"), {curveNode(3, "d"), curveNode(4, "e")})}),
                                      curveNode(5, "f")}));
  const std::string start = describe(layers.root);
  layers.swapOrder(layers.root);
  EXPECT_EQ(describe(layers.root), "root(f, G(G2(e, d), c, b), a)");
  EXPECT_EQ(checkLinks(layers.root), 9);
  layers.swapOrder(layers.root);
  EXPECT_EQ(describe(layers.root), start);
  EXPECT_EQ(checkLinks(layers.root), 9);
  layers.swapOrder(byName(layers, "a"));  // not a group
  layers.swapOrder(nullptr);
  EXPECT_EQ(describe(layers.root), start);
}

TEST(LayerManagerAddGroup, SelectedSiblingsMoveInKeepingTheirOrder) {
  FakeFrame frame(4);
  LayerManager layers;
  layers.frame = &frame;
  layers.initializeTree();  // level_7(l4, l3, l2, l1)
  for (const char* n : {"l4", "l2", "l1"}) byName(layers, n)->flags |= flag_selected;
  layers.addGroup(byName(layers, "l3"));
  EXPECT_EQ(describe(layers.root), "level_7(l3, Group(l4, l2, l1))");  // the group after l3
  EXPECT_EQ(byName(layers, "Group")->index, 1);
  EXPECT_EQ(byName(layers, "l1")->flags, kind_curves);  // deselected
  EXPECT_EQ(checkLinks(layers.root), 6);

  byName(layers, "Group")->flags |= flag_selected;  // a selected group keeps its place
  byName(layers, "l3")->flags |= flag_selected;
  layers.addGroup(byName(layers, "Group"));
  EXPECT_EQ(describe(layers.root), "level_7(Group(Group(l3), l4, l2, l1))");
  EXPECT_EQ(layers.numLayers, 4);
}

TEST(LayerManagerFindNode, KindBitsSelectTheFirstInPreOrder) {
  FakeFrame frame(0);
  LayerManager layers;
  layers.frame = &frame;
  LayerNode* g = group("g");
  g->index = 3;
  layers.setTree(with(group("root"), {g, with(group("G"), {regionNode(3, "shape_4")}), curveNode(3, "l4")}));
  EXPECT_STREQ(layers.findNode(0x28, 3, 7)->name, "shape_4");
  EXPECT_STREQ(layers.findNode(kind_curves, 3, 7)->name, "l4");
  EXPECT_EQ(layers.findNode(layer_group, 3, 7), nullptr);  // groups are never found
  EXPECT_EQ(layers.findNode(0x28, 3, 8), nullptr);
}

TEST(LayerManagerDeleteFrameElements, SparesLaterSiblings) {
  FakeFrame frame(4);
  LayerManager layers;
  layers.frame = &frame;
  layers.setTree(with(group("root"), {with(group("G"), {curveNode(0, "a"), curveNode(1, "b")}), curveNode(2, "c"),
                                      curveNode(3, "d")}));
  EXPECT_EQ(layers.deleteFrameElements(byName(layers, "c")), 1);
  EXPECT_EQ(frame.curves, (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(layers.deleteFrameElements(byName(layers, "G")), 1);
  EXPECT_EQ(frame.curves, (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(layers.deleteFrameElements(nullptr), 0);
  layers.removeNode(byName(layers, "G"));
  EXPECT_EQ(layers.numLayers, 2);  // both curve nodes of the group are gone
  layers.cleanUpNodes();
  EXPECT_EQ(describe(layers.root), "root(d)");
  EXPECT_EQ(layers.numLayers, 1);
  layers.removeNode(layers.root);  // refused
  EXPECT_EQ(describe(layers.root), "root(d)");
}

TEST(LayerManagerCopy, DropsMissingElementsAndNamesNewOnes) {
  FakeFrame source(6);
  LayerManager from;
  from.frame = &source;
  from.initializeTree();
  from.addGroup(byName(from, "l6"));
  ASSERT_EQ(describe(from.root), "level_7(l6, Group, l5, l4, l3, l2, l1)");
  FakeFrame target(5);  // no curve 5 here, and a region the source does not name
  target.addRegion({});
  target.levelId = 9;
  LayerManager to;
  to.frame = &target;
  to.copy(&from, 9);
  EXPECT_EQ(describe(to.root), "level_7(shape_1, Group, l5, l4, l3, l2, l1)");
  EXPECT_EQ(to.findNode(kind_curves, 0, 7), nullptr);  // every copied node takes the new id
  EXPECT_NE(to.findNode(kind_curves, 0, 9), nullptr);
  EXPECT_EQ(to.numLayers, 6);
  EXPECT_EQ(to.initialized, 1);
  EXPECT_EQ(checkLinks(to.root), 8);
  to.copy(&to, 9);  // a self-copy keeps the tree
  EXPECT_EQ(describe(to.root), "level_7(shape_1, Group, l5, l4, l3, l2, l1)");
  to.copy(nullptr, 9);
  EXPECT_EQ(to.numLayers, 6);
}

TEST(LayerManagerCopy, LongChainsAndDeepNestingNeedNoDeepRecursion) {
  constexpr int count = 200000;
  FakeFrame frame(count);
  LayerManager chain;
  chain.frame = &frame;
  chain.initializeTree();
  EXPECT_EQ(chain.numLayers, count);
  LayerManager copied;
  copied.frame = &frame;
  copied.copy(&chain, 7);
  EXPECT_EQ(copied.numLayers, count);
  EXPECT_EQ(checkLinks(copied.root), count + 1);
  copied.unMarkAll();
  copied.deselectAll(copied.root);
  copied.swapOrder(copied.root);
  EXPECT_STREQ(copied.root->firstChild->name, "l1");
  copied.cleanUpNodes();
  EXPECT_EQ(copied.calcNumLayers(), count);

  // Groups nested count deep, a curve node at the bottom.
  FakeFrame one(1);
  LayerNode* top = group("root");
  LayerNode* inner = top;
  for (int k = 0; k < count; ++k) {
    inner->firstChild = group("G");
    inner = inner->firstChild;
  }
  inner->firstChild = curveNode(0, "l1");
  LayerManager deep;
  deep.frame = &one;
  deep.setTree(top);
  LayerManager deepCopy;
  deepCopy.frame = &one;
  deepCopy.copy(&deep, 7);
  EXPECT_EQ(deepCopy.numLayers, 1);
  EXPECT_EQ(checkLinks(deepCopy.root), count + 2);
}

TEST(LayerNodeUnMarkAll, ClearsFromTheNodeOnwardsAndBelow) {
  LayerManager layers;
  layers.setTree(with(group("root"), {curveNode(0, "a"), with(group("G"), {with(group("H"), {curveNode(1, "b")}),
                                                                         curveNode(2, "c")}),
                                      curveNode(3, "d")}));
  const char* names[] = {"root", "a", "G", "H", "b", "c", "d"};
  auto markAll = [&] {
    for (const char* name : names) byName(layers, name)->mark = 1;
  };
  auto marked = [&] {
    std::string s;
    for (const char* name : names)
      if (byName(layers, name)->mark) s += std::string(s.empty() ? "" : " ") + name;
    return s;
  };
  markAll();
  byName(layers, "G")->unMarkAll();  // G, its descendants and the later sibling d
  EXPECT_EQ(marked(), "root a");
  markAll();
  byName(layers, "H")->unMarkAll();
  EXPECT_EQ(marked(), "root a G d");
  markAll();
  layers.unMarkAll();
  EXPECT_EQ(marked(), "");
  LayerManager empty;
  empty.unMarkAll();  // no root: nothing to do
}

TEST(LayerNodeSetName, StoredFormAndTruncation) {
  LayerNode n;
  EXPECT_STREQ(n.name, "NO_NAME");
  EXPECT_EQ(n.flags, layer_group);
  EXPECT_EQ(n.index, -1);
  char text[] = "my shape 2";
  n.setName(text);
  EXPECT_STREQ(n.name, "my_shape_2");
  EXPECT_STREQ(text, "my_shape_2");  // rewritten in place
  std::string longName(400, 'x');
  LayerNode big(kind_curves, 0, 1, longName.c_str());
  EXPECT_EQ(std::string(big.name).size(), 255u);
  LayerNode copy(&big);
  EXPECT_EQ(copy.flags, kind_curves);
  EXPECT_EQ(copy.levelId, 1);
  EXPECT_EQ(std::string(copy.name), std::string(big.name));
}

}  // namespace
