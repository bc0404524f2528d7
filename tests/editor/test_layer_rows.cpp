// The layers window's rows and tree edits without the toolkit, under the
// sanitizers: deletions that must free each element once, rows that never
// outlive the trees they point into, refused moves that take no snapshot.
#include <gtest/gtest.h>

#include <string>

#include "editor/hub.h"
#include "editor/layers/layer_rows.h"
#include "model/file_limits.h"
#include "model/undo.h"
#include "support/fake_editor_dialogs.h"
#include "support/character_scenes.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

namespace {

std::string describe(const LayerNode* n) {
  std::string out;
  for (; n; n = n->next) {
    if (!out.empty()) out += ",";
    out += n->name;
    if (n->firstChild) out += "(" + describe(n->firstChild) + ")";
  }
  return out;
}

// The first clean-up level's key 0 holds curves 0..2 and a region over
// curves 0 and 1; its tree (root open) is l3, shape_1. Rows: root, l3, shape_1.
class LayerRowsWithScene : public ::testing::Test {
protected:
  SceneGuard guard;
  LayerRows rows;
  ZVCharacterObject* level = nullptr;
  HubGuard hub;

  void SetUp() override {
    guard->newScene(800, 600, 800, 600);
    level = guard->getCharacterObject(guard->levels[1]->id);
    ASSERT_NE(level, nullptr);
    ZVCharacterFrame* key = frame();
    for (int i = 0; i < 3; i++)
      key->addCurve(charscenes::makeCurve(charscenes::wave(5, 0, 50.0 * i, 20, 5, i)), true);
    BSRegion* region = new BSRegion(0, 0, 0, 1, 2, 3, 255);
    region->addCurve(0);
    region->addCurve(1);
    key->addRegion(region);
    key->layers.initializeTree();
    key->layers.root->index = 1;
    guard->setCurrObject(level->id);
    rows.updateNodeDisplay(200);
    ASSERT_EQ(rows.rowCount(), 3);
  }
  ZVCharacterFrame* frame() { return charscenes::key(*level, 0); }
  int snapshots() { return level->undo->top + 1; }
  std::string tree() { return describe(frame()->layers.root->firstChild); }
};

}  // namespace

TEST_F(LayerRowsWithScene, DeletingAGroupAndItsSelectedChildrenFreesEachElementOnce) {
  rows.currentRow = 1;
  rows.selectRows(1, false, false);
  rows.selectRows(2, true, false);
  ASSERT_TRUE(rows.addGroupAtCurrent());
  rows.updateNodeDisplay(200);
  ASSERT_EQ(tree(), "Group(l3,shape_1)");
  level->undo->clearAll();
  // Root, group and both children selected: the root stays, the group covers the rest.
  for (int i = 0; i < rows.rowCount(); i++) rows.rows[i].node->flags |= layer_selected;
  ASSERT_TRUE(rows.deleteSelected());
  EXPECT_TRUE(rows.rows.empty()) << "rows into the changed tree are dropped at once";
  EXPECT_EQ(tree(), "shape_1_l2,shape_1_l1");
  EXPECT_EQ(frame()->getCurve(2), nullptr);
  EXPECT_EQ(frame()->getRegion(0), nullptr);
  EXPECT_NE(frame()->getCurve(0), nullptr);
  EXPECT_EQ(snapshots(), 1);
  // Undo replaces the key frames; rebuilt rows point into the restored tree.
  guard->undoActionCurr();
  rows.markRebuild();
  rows.updateNodeDisplay(200);
  ASSERT_EQ(rows.rowCount(), 4);
  EXPECT_EQ(rows.rows[1].node, frame()->layers.root->firstChild);
}

TEST_F(LayerRowsWithScene, RowsStayInRangeWhenTheTreeShrinks) {
  rows.selectRows(2, false, false);  // anchor and drop row 2
  rows.currentRow = 2;
  ASSERT_TRUE(rows.toggleGroup(0));  // the root closes: one row left
  rows.updateNodeDisplay(200);
  ASSERT_EQ(rows.rowCount(), 1);
  EXPECT_TRUE(rows.isRow(rows.anchorRow));
  EXPECT_TRUE(rows.isRow(rows.dropRow));
  EXPECT_EQ(rows.currentRow, -1);
  for (int y : {-40, 0, 15, 31, 32, 10000})
    EXPECT_EQ(rows.rowAt(y), y >= 1 && y < 32 ? 0 : -1) << y;
  // Shift over no row keeps the anchor alone; nothing to move or group.
  rows.selectRows(-1, true, false);
  EXPECT_FALSE(rows.addGroupAtCurrent());
  EXPECT_FALSE(rows.moveSelectedLayerTreeNodes(0));  // the root never moves
  EXPECT_EQ(snapshots(), 0);
}

TEST_F(LayerRowsWithScene, RefusedMovesTakeNoSnapshot) {
  rows.currentRow = 1;
  rows.selectRows(1, false, false);
  ASSERT_TRUE(rows.addGroupAtCurrent());  // Group(l3), shape_1
  rows.updateNodeDisplay(200);            // root, Group, l3, shape_1
  level->undo->clearAll();
  std::string before = tree();
  rows.selectRows(1, false, false);
  EXPECT_FALSE(rows.moveSelectedLayerTreeNodes(2)) << "a group into itself";
  EXPECT_FALSE(rows.moveSelectedLayerTreeNodes(1)) << "a node onto itself";
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(snapshots(), 0);
}

// Groups as deep as a file holds: grouping inside the deepest one, or moving a
// layer into it, is refused with the reason, and the tree stays as it was.
TEST_F(LayerRowsWithScene, GroupingOrMovingDeeperThanAFileHoldsIsRefused) {
  FakeEditorDialogs dialogs;
  EditorDialogsGuard installed(&dialogs);
  LayerManager& layers = frame()->layers;
  LayerNode* deepest = layers.root;
  while (layerDepth(deepest) < file_max_layer_depth) {
    ASSERT_EQ(layers.addGroup(deepest), 1);
    deepest = deepest->firstChild;
  }
  rows.markRebuild();
  rows.updateNodeDisplay(200);
  int deepestRow = -1, lineRow = -1;
  for (int i = 0; i < rows.rowCount(); i++) {
    if (rows.rows[i].node == deepest) deepestRow = i;
    if (std::string(rows.rows[i].node->name) == "l3") lineRow = i;
  }
  ASSERT_GE(deepestRow, 0);
  ASSERT_GE(lineRow, 0);

  rows.currentRow = deepestRow;
  EXPECT_FALSE(rows.addGroupAtCurrent());
  rows.selectRows(lineRow, false, false);
  EXPECT_FALSE(rows.moveSelectedLayerTreeNodes(deepestRow));
  EXPECT_EQ(deepest->firstChild, nullptr);  // nothing went inside
  EXPECT_EQ(layerHeight(layers.root), file_max_layer_depth);
  const std::string refused = std::string("Cannot Perform Operation: ") + too_deep_layers_message;
  EXPECT_EQ(dialogs.messages(), (std::vector<std::string>{refused, refused}));
}

// Selected rows inside a selected group's rows go with the group; rows after
// the group's rows, and the rows after a closed group, are deleted on their own.
TEST_F(LayerRowsWithScene, OnlyRowsBelowASelectedGroupAreCoveredByIt) {
  ZVCharacterFrame* key = frame();
  for (int i = 3; i < 8; i++)
    key->addCurve(charscenes::makeCurve(charscenes::wave(5, 300, 50.0 * i, 20, 5, i)), true);
  LayerManager& m = key->layers;
  auto node = [&](int curve) { return m.findNode(kind_curves, curve, level->id); };
  auto* outer = new LayerNode(layer_group, 1, level->id, "Outer");
  auto* inner = new LayerNode(layer_group, 1, level->id, "Inner");
  auto* closed = new LayerNode(layer_group, 0, level->id, "Closed");
  m.moveNode(m.root, closed);
  m.moveNode(m.root, outer);
  m.moveNode(outer, node(5));
  m.moveNode(outer, inner);
  m.moveNode(outer, node(3));
  m.moveNode(inner, node(4));
  m.moveNode(closed, node(6));
  m.moveNode(closed, node(7));  // Closed(l8, l7)
  m.calcNumLayers();
  rows.markRebuild();
  rows.updateNodeDisplay(200);
  ASSERT_EQ(describe(m.root->firstChild), "Outer(l4,Inner(l5),l6),Closed(l8,l7),l3,shape_1");
  // Rows: root, Outer, l4, Inner, l5, l6, Closed, l3, shape_1.
  for (const char* name : {"Inner", "l5", "l6", "Closed", "l3"})
    for (LayerTreeNode& r : rows.rows)
      if (std::string(r.node->name) == name) r.node->flags |= layer_selected;
  ASSERT_TRUE(rows.deleteSelected());
  EXPECT_EQ(describe(m.root->firstChild), "Outer(l4),shape_1");
  for (int curve : {2, 4, 5, 6, 7}) EXPECT_EQ(key->getCurve(curve), nullptr) << curve;
  EXPECT_NE(key->getCurve(3), nullptr);
  EXPECT_EQ(m.numLayers, m.calcNumLayers());
}
