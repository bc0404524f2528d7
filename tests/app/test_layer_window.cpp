// The layers window driven by synthesised mouse and key events: each edit
// must leave the key frame's tree exactly as the layer-tree operation on a
// copy of the level does, with exactly one undo snapshot; selecting and
// refused edits take none. A screenshot goes to the build folder.
#include <wx/checkbox.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/commands.h"
#include "editor/ui/layers/layer_window.h"
#include "app_fixture.h"
#include "model/undo.h"
#include "support/character_scenes.h"
#include "support/fake_editor_dialogs.h"

namespace {

// Pre-order of a tree: name, kind letter (g group, c curve, r region) and
// children in parentheses, e.g. "root:g(l3:c,shape_1:r)".
std::string describe(const LayerNode* n) {
  std::string out;
  for (; n; n = n->next) {
    if (!out.empty()) out += ",";
    out += n->name;
    out += (n->flags & layer_group) ? ":g" : (n->flags & kind_regions) ? ":r" : ":c";
    if (n->firstChild) out += "(" + describe(n->firstChild) + ")";
  }
  return out;
}

LayerNode* byName(LayerNode* n, const std::string& name) {
  for (; n; n = n->next) {
    if (name == n->name) return n;
    if (LayerNode* found = byName(n->firstChild, name)) return found;
  }
  return nullptr;
}

int rowY(int row) { return layer_row_top + row * layer_row_height + layer_row_height / 2; }

void send(wxWindow* w, wxEventType type, int x, int y, bool left, bool right = false,
          bool shift = false, bool control = false) {
  wxMouseEvent e(type);
  e.SetPosition(wxPoint(x, y));
  e.SetLeftDown(left);
  e.SetRightDown(right);
  e.SetShiftDown(shift);
  e.SetControlDown(control);
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

}  // namespace

// Two clean-up levels. The first has key 0 at position 0 holding curves 0..2
// and a region over curves 0 and 1 (tree: l3, shape_1) and a copy of it as
// key 1 at position 4; the second holds one curve. Both roots are open, so
// the rows are: 0 first root, 1 l3, 2 shape_1, 3 second root, 4 l1.
class LayersWindow : public testing::Test {
protected:
  MainWindow* main = nullptr;
  LayerPanel* panel = nullptr;
  ZVCharacterObject* first = nullptr;
  ZVCharacterObject* second = nullptr;
  FakeEditorDialogs dialogs;
  std::unique_ptr<EditorDialogsGuard> guard;

  void SetUp() override {
    main = testMainWindow();
    guard = std::make_unique<EditorDialogsGuard>(&dialogs);
    scene->newScene(800, 600, 800, 600);
    first = scene->getCharacterObject(scene->levels[1]->id);
    ASSERT_NE(first, nullptr);
    ZVCharacterFrame* key = frame(first);
    for (int i = 0; i < 3; i++)
      key->addCurve(charscenes::makeCurve(charscenes::wave(5, 50, 100.0 + 60 * i, 30, 10, i)),
                    true);
    BSRegion* region = new BSRegion(0, 0, 0, 10, 20, 30, 255);
    region->addCurve(0);
    region->addCurve(1);
    key->addRegion(region);
    key->layers.initializeTree();
    key->layers.root->index = 1;
    first->addCopyKeyFrameAt(key, 4);
    second = dynamic_cast<ZVCharacterObject*>(scene->addObjectType(level_kind_cleanup));
    ASSERT_NE(second, nullptr);
    frame(second)->addCurve(charscenes::makeCurve(charscenes::wave(5, 300, 300, 30, 10, 0)), true);
    frame(second)->layers.root->index = 1;
    scene->update(1);
    scene->setCurrObject(first->id);
    scene->setDstPos(0);
    uitracker.optionFlags &= ~option_layers_all_frames;
    uitracker.updateSceneWindows();
    uitracker.showLayerWindow();
    panel = main->layerFrame->panel();
    settle(100);
    panel->updateRows();
    ASSERT_EQ(panel->rowCount(), 5);
  }

  void TearDown() override {
    main->layerFrame->Hide();
    discardScene(main);
  }

  static ZVCharacterFrame* frame(ZVCharacterObject* level, int keyId = 0) {
    return charscenes::key(*level, keyId);
  }
  LayerNode* root(ZVCharacterObject* level, int keyId = 0) {
    return frame(level, keyId)->layers.root;
  }
  int snapshots(ZVCharacterObject* level) { return level->undo->top + 1; }

  // The tree the first level's key 0 should have: a copy of the level, the
  // same selection, the operation applied to the copy's key 0 tree.
  std::string expectedTree(const std::function<void(LayerManager&)>& op) {
    std::unique_ptr<ZVBaseObject> copy(first->getCopy(first->id));
    LayerManager& m = dynamic_cast<ZVCharacterFrame*>(copy->getKeyFrame(0))->layers;
    op(m);
    return describe(m.root->firstChild);
  }
  // The first level's key 0 tree below its root.
  std::string tree(int keyId = 0) { return describe(root(first, keyId)->firstChild); }

  void click(int row, bool shift = false, bool control = false) {
    send(panel, wxEVT_LEFT_DOWN, 60, rowY(row), true, false, shift, control);
    send(panel, wxEVT_LEFT_UP, 60, rowY(row), false, false, shift, control);
  }
  void doubleClick(int row) {
    click(row);
    send(panel, wxEVT_LEFT_DCLICK, 60, rowY(row), true);
    send(panel, wxEVT_LEFT_UP, 60, rowY(row), false);
  }
  void drag(int from, int to) {
    send(panel, wxEVT_LEFT_DOWN, 60, rowY(from), true);
    int step = to > from ? 4 : -4;
    for (int y = rowY(from); (step > 0) ? y < rowY(to) : y > rowY(to); y += step)
      send(panel, wxEVT_MOTION, 60, y, true);
    send(panel, wxEVT_MOTION, 60, rowY(to), true);
    send(panel, wxEVT_LEFT_UP, 60, rowY(to), false);
  }
  // A right click on row (-1: below the rows) choosing the menu item id.
  void menuCommand(int row, int id) {
    dialogs.menuChoices.push_back(id);
    int y = row < 0 ? rowY(panel->rowCount() + 2) : rowY(row);
    send(panel, wxEVT_RIGHT_DOWN, 60, y, false, true);
    send(panel, wxEVT_RIGHT_UP, 60, y, false, false);
  }
  void key(int code) {
    wxKeyEvent e(wxEVT_CHAR);
    e.m_keyCode = code;
    e.SetEventObject(panel);
    panel->GetEventHandler()->ProcessEvent(e);
  }
  std::string selectedNames() {
    panel->updateRows();
    std::string out;
    for (const LayerTreeNode& r : panel->rows)
      if (r.node->flags & layer_selected) out += std::string(out.empty() ? "" : ",") + r.node->name;
    return out;
  }
};

TEST_F(LayersWindow, RowsShowEachCleanUpLevelsTreeIndentedAndClosedRootsHideChildren) {
  EXPECT_TRUE(main->isLayerWindowShown());
  EXPECT_EQ(main->layerFrame->GetTitle(), "Layers");
  EXPECT_EQ(main->layerFrame->allFramesCheck->GetLabel(), "Apply changes to all frames.");
  const int xs[] = {16, 32, 32, 16, 32};
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(panel->rows[i].x, xs[i]) << i;
    EXPECT_EQ(panel->rows[i].y, 16 + 16 * i) << i;
  }
  EXPECT_EQ(panel->rows[1].node->name, std::string("l3"));
  EXPECT_EQ(panel->rows[2].icon, layer_icon_region);
  // A double click closes the first root: one row stands for the whole level.
  doubleClick(0);
  panel->updateRows();
  ASSERT_EQ(panel->rowCount(), 3);
  EXPECT_EQ(root(first)->index, 0);
  // The row under the pointer: rows outside the list are none.
  for (int y : {-40, 0, 16 * 3 + 16 + 1, 10000}) EXPECT_EQ(panel->rowAt(y), -1) << y;
  EXPECT_EQ(snapshots(first), 0);
}

TEST_F(LayersWindow, SelectionByClicksTakesNoSnapshot) {
  struct Step {
    int row;
    bool shift, control;
    const char* selected;
  } steps[] = {
      {1, false, false, "l3"},
      {4, false, true, "l3,l1"},           // control adds
      {1, false, true, "l1"},              // control toggles off; row 1 is the anchor
      {3, true, false, "l3,shape_1,second"},  // shift: from anchor 1 down to row 3
      {0, true, false, "first,l3"},        // shift upwards from the same anchor
      {-1, true, false, "l3"},             // shift over no row keeps the anchor only
      {2, false, false, "shape_1"},
  };
  // Root names follow the levels; give them short ones for the table.
  std::strcpy(root(first)->name, "first");
  std::strcpy(root(second)->name, "second");
  for (const Step& s : steps) {
    SCOPED_TRACE(s.selected);
    if (s.row < 0) {
      send(panel, wxEVT_LEFT_DOWN, 60, rowY(7), true, false, s.shift, s.control);
      send(panel, wxEVT_LEFT_UP, 60, rowY(7), false, false, s.shift, s.control);
    } else {
      click(s.row, s.shift, s.control);
    }
    EXPECT_EQ(selectedNames(), s.selected);
  }
  // The arrow keys move the selection one row.
  key(WXK_DOWN);
  EXPECT_EQ(selectedNames(), "second");
  key(WXK_UP);
  key(WXK_UP);
  EXPECT_EQ(selectedNames(), "l3");
  EXPECT_EQ(snapshots(first), 0);
  EXPECT_EQ(snapshots(second), 0);
}

TEST_F(LayersWindow, DraggingRowsMovesNodesAsMoveNodeDoes) {
  // l3 grouped through the window gives an open group (rows: root, Group,
  // l3, shape_1, second root, l1).
  click(1);
  menuCommand(1, id_layers_add_group);
  ASSERT_EQ(tree(), "Group:g(l3:c),shape_1:r");
  first->undo->clearAll();

  auto move = [](const char* target, const char* node) {
    return [=](LayerManager& m) {
      m.moveNode(target ? byName(m.root, target) : m.root, byName(m.root, node));
    };
  };
  struct Case {
    const char* name;
    int from, to;
    std::function<void(LayerManager&)> op;  // null: the literal tree below
    const char* literal;                     // with op null and literal null: unchanged
  } cases[] = {
      {"onto a curve: right after it", 3, 2, move("l3", "shape_1"), nullptr},
      {"onto the root: its first child", 2, 0, move(nullptr, "l3"), nullptr},
      {"onto an open group: its first child", 1, 2, move("Group", "l3"), nullptr},
      {"onto a closed group: right after it", 1, 2, nullptr, nullptr},
      {"onto another level's tree: refused", 1, 4, nullptr, nullptr},
  };
  // Before the closed-group case l3 is taken out of the group again.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name).find("closed") != std::string::npos) {
      drag(2, 0);  // l3 first under the root: rows root, l3, Group, shape_1
      ASSERT_EQ(tree(), "l3:c,Group:g(shape_1:r)");
      doubleClick(2);  // closes the group: rows root, l3, Group, second root, l1
      c.literal = "Group:g(shape_1:r),l3:c";
    }
    panel->updateRows();
    std::string before = tree();
    std::string want = c.op ? expectedTree(c.op) : c.literal ? c.literal : before;
    int taken = snapshots(first);
    dialogs.boxes.clear();
    drag(c.from, c.to);
    EXPECT_EQ(tree(), want);
    bool moves = want != before;
    EXPECT_EQ(snapshots(first) - taken, moves ? 1 : 0);
    EXPECT_EQ(dialogs.boxes.size(), moves ? 0u : 1u);
    for (const std::string& m : dialogs.messages())
      EXPECT_EQ(m,
                "Cannot Perform Operation: Currently you cannot sort layers between different "
                "objects.\nStay tooned for this exciting feature in future versions of "
                "Zelvanor!");
  }
  EXPECT_EQ(describe(root(second)->firstChild), "l1:c");
}

TEST_F(LayersWindow, ClicksWithoutADragReorderNothing) {
  // Two rows selected, then a control click on a third: nothing moves.
  click(1);
  click(4, false, true);
  std::string before = tree();
  click(2, false, true);
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(snapshots(first), 0);
  // A press that wanders inside its own row is no drag either.
  send(panel, wxEVT_LEFT_DOWN, 60, rowY(2) - 5, true);
  send(panel, wxEVT_MOTION, 60, rowY(2) + 5, true);
  send(panel, wxEVT_LEFT_UP, 60, rowY(2) + 5, false);
  EXPECT_EQ(tree(), before);
  EXPECT_EQ(snapshots(first), 0);
}

TEST_F(LayersWindow, RenameFromTheRowMenuNamesEverySelectedNode) {
  click(1);
  click(2, false, true);
  dialogs.texts.push_back("my line");
  std::string want = expectedTree([](LayerManager& m) {
    char a[] = "my line", b[] = "my line";
    byName(m.root, "l3")->setName(a);
    byName(m.root, "shape_1")->setName(b);
  });
  menuCommand(1, id_layers_rename);
  ASSERT_EQ(dialogs.menus.size(), 1u);
  const MenuLayout& menu = dialogs.menus[0];
  EXPECT_EQ(menu.title, "MENU FOR l3");
  std::vector<int> ids;
  for (const MenuEntry& e : menu.items) ids.push_back(e.id);
  EXPECT_EQ(ids, (std::vector<int>{163, 154, 158, 159, -1, 156, 161, 160, 162}));
  EXPECT_EQ(tree(), want);
  EXPECT_EQ(tree(), "my_line:c,my_line:r");
  EXPECT_EQ(snapshots(first), 1);
  // Key 1 keeps its own tree while the check box is clear.
  EXPECT_EQ(tree(1), "l3:c,shape_1:r");

  // Ticked, a rename reaches every key frame of the level, in the same one snapshot.
  wxCommandEvent tick(wxEVT_CHECKBOX, id_layers_all_frames);
  tick.SetInt(1);
  tick.SetEventObject(main->layerFrame->allFramesCheck);
  main->layerFrame->GetEventHandler()->ProcessEvent(tick);
  EXPECT_TRUE(uitracker.optionFlags & option_layers_all_frames);
  click(2);
  dialogs.texts.push_back("hat");
  menuCommand(2, id_layers_rename);
  EXPECT_EQ(tree(), "my_line:c,hat:r");
  EXPECT_EQ(tree(1), "my_line:c,hat:r");
  EXPECT_EQ(snapshots(first), 2);
  // A cancelled entry renames nothing.
  menuCommand(2, id_layers_rename);
  EXPECT_EQ(snapshots(first), 2);
}

TEST_F(LayersWindow, GroupThenFlattenAsTheTreeOperationsDo) {
  click(1);
  click(2, true);
  std::string grouped =
      expectedTree([](LayerManager& m) { m.addGroup(byName(m.root, "l3")); });
  menuCommand(1, id_layers_add_group);
  EXPECT_EQ(tree(), grouped);
  EXPECT_EQ(tree(), "Group:g(l3:c,shape_1:r)");
  EXPECT_EQ(snapshots(first), 1);
  // The new group is open: its children are shown one step further in.
  panel->updateRows();
  ASSERT_EQ(panel->rowCount(), 6);
  EXPECT_EQ(panel->rows[1].x, 32);
  EXPECT_EQ(panel->rows[2].x, 48);
  EXPECT_EQ(panel->rows[3].x, 48);

  // The general menu (below the rows) flattens the current key frame's tree.
  std::string flat = expectedTree([](LayerManager& m) { m.flatenHierarchy(); });
  menuCommand(-1, id_layers_flatten);
  EXPECT_EQ(dialogs.menus.back().title, "GENERAL LAYER MENU");
  EXPECT_EQ(tree(), flat);
  EXPECT_EQ(tree(), "l3:c,shape_1:r");
  EXPECT_EQ(snapshots(first), 2);
}

TEST_F(LayersWindow, DeletingAGroupWithASelectedChildDeletesOnceAndUndoRestores) {
  click(1);
  click(2, true);
  menuCommand(1, id_layers_add_group);  // rows: root, Group, l3, shape_1, ...
  first->undo->clearAll();
  panel->updateRows();
  click(0);                     // the root is never deleted
  click(1, false, true);        // the group
  click(2, false, true);        // l3 inside it
  std::string before = tree();
  std::string want = expectedTree([](LayerManager& m) {
    LayerNode* group = byName(m.root, "Group");
    m.deleteFrameElements(group);
    m.removeNode(group);
    m.cleanUpNodes();
  });
  ASSERT_EQ(selectedNames(), "CLEAN_UP,Group,l3");
  key(WXK_DELETE);
  EXPECT_EQ(tree(), want);
  EXPECT_EQ(tree(), "shape_1_l2:c,shape_1_l1:c");
  ZVCharacterFrame* key0 = frame(first);
  EXPECT_EQ(key0->getCurve(2), nullptr);
  EXPECT_EQ(key0->getRegion(0), nullptr);
  EXPECT_NE(key0->getCurve(0), nullptr);
  EXPECT_NE(key0->getCurve(1), nullptr);
  EXPECT_EQ(snapshots(first), 1);

  // Undo gives the tree back, and the window shows the restored frame.
  main->runCommand(cmd_undo);
  EXPECT_EQ(tree(), before);
  panel->updateRows();
  ASSERT_EQ(panel->rowCount(), 6);
  EXPECT_EQ(panel->rows[1].node, byName(root(first), "Group"));
  click(2);
  EXPECT_EQ(selectedNames(), "l3");
}

TEST_F(LayersWindow, PickColourColoursTheSelectedRegionOrCurve) {
  struct Case {
    int row;
    std::function<Color()> read;
  } cases[] = {
      {2, [&] { return frame(first)->getRegion(0)->fillColor; }},
      {1, [&] { return frame(first)->getCurve(2)->lineColor; }},
  };
  int taken = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    click(c.row);
    dialogs.colours.push_back(Color(200, 100, 50, 255));
    menuCommand(c.row, id_layers_pick_color);
    Color got = c.read();
    EXPECT_EQ(got.red, 200);
    EXPECT_EQ(got.green, 100);
    EXPECT_EQ(got.blue, 50);
    EXPECT_EQ(got.alpha, 255);
    EXPECT_EQ(snapshots(first), ++taken);
  }
  // The level's palette takes the chooser's 16 custom colours.
  EXPECT_EQ(first->palette.size(), 16u);
  EXPECT_EQ(first->palette.back().red, 200);
  // A cancelled chooser changes nothing.
  click(2);
  menuCommand(2, id_layers_pick_color);
  EXPECT_EQ(snapshots(first), taken);
}

TEST_F(LayersWindow, Screenshot) {
  click(1);
  click(2, true);
  menuCommand(1, id_layers_add_group);
  click(2);
  std::strcpy(byName(root(first), "shape_1")->name, "left_arm_region_with_a_long_name");
  panel->refresh();
  panel->updateRows();
  // The long name widens the list beyond the window, so it can be scrolled into view.
  EXPECT_GT(panel->GetSize().x, main->layerFrame->scroll->GetClientSize().x);
  main->layerFrame->Show(true);
  main->layerFrame->Raise();
  settle(300);
  wxRect r = main->layerFrame->GetScreenRect();
  std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" +
                    std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                    std::to_string(r.y) + " layers_window.png 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}

// A tree of thousands of lines: the list is far taller than a window can be
// made. Scrolled to its end, the window shows the last rows, the last one
// selected (green).
TEST_F(LayersWindow, ThousandsOfRowsScrollToTheLast) {
  ZVCharacterFrame* key = frame(second);
  CurvePlacer batch(key);
  for (int i = 0; i < 4000; i++)
    batch.add(charscenes::makeCurve(charscenes::wave(4, 300, 300 + 0.01 * i, 3, 1, 0)));
  batch.finish();
  panel->refresh();
  panel->updateRows();
  ASSERT_EQ(panel->rowCount(), 5 + 4000);
  main->layerFrame->Show(true);
  main->layerFrame->Raise();
  settle(200);
  LayerScroll* host = main->layerFrame->scroll;
  int last = panel->rowCount() - 1;
  host->Scroll(0, rowY(last) + layer_row_height - host->GetClientSize().y);
  settle(100);
  click(last);  // the y of the row in the panel
  EXPECT_EQ(selectedNames(), "l1");  // the oldest line comes last
  panel->Refresh();
  settle(300);
  wxRect r = host->GetScreenRect();
  std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" +
                    std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                    std::to_string(r.y) + " layers_window_end.png 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  wxImage shot("layers_window_end.png");
  ASSERT_TRUE(shot.IsOk());
  int green = 0;
  for (int y = 0; y < shot.GetHeight(); y++)
    for (int x = 0; x < shot.GetWidth(); x++)
      green += shot.GetRed(x, y) < 60 && shot.GetGreen(x, y) > 200 && shot.GetBlue(x, y) < 60;
  EXPECT_GT(green, 16 * 50) << "the selected last row is shown";
}
