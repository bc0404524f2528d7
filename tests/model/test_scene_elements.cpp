#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <string>
#include <tuple>
#include <vector>

#include "model/scene.h"
#include "model/selection_box.h"
#include "support/character_scenes.h"
#include "support/failing_allocation.h"
#include "support/hosted_scene.h"

namespace {

using charscenes::makeCurve;
using charscenes::Pts;

struct Entry {
  int levelId;
  unsigned kind;
  int index;
  void* element;
  bool operator==(const Entry& o) const {
    return std::tie(levelId, kind, index, element) ==
           std::tie(o.levelId, o.kind, o.index, o.element);
  }
};

// The default new scene (camera 0, clean-up 1, pencil 2, image 3) with the
// clean-up level current, as the global scene with a recording host.
class SceneElementsTest : public testing::Test, protected DefaultScene {
protected:
  void SetUp() override {
    s.setCurrObject(1);
    host.clearCalls();
  }
  ZVCharacterObject* cleanup() { return s.getCharacterObject(1); }
  ZVCharacterFrame* keyFrame(int keyId) { return s.getCharacterFrame(1, keyId); }
  // A straight curve of four control points from (x0, y0) to (x1, y1).
  static BSpline* line(double x0, double y0, double x1, double y1) {
    Pts pts;
    for (int i = 0; i < 4; i++)
      pts.push_back({x0 + (x1 - x0) * i / 3.0, y0 + (y1 - y0) * i / 3.0});
    return makeCurve(pts);
  }
  std::vector<Entry> walk(int pos, int keyOnly, bool reversed = false) {
    std::vector<Entry> out;
    Entry e{};
    for (int i = 0; s.getLayerElement(&e.levelId, &e.kind, &e.index, &e.element, pos, i, keyOnly,
                                      i == 0, reversed);
         i++)
      out.push_back(e);
    return out;
  }
  // Key 1 of the clean-up level at position 4, with in-betweens 1..3 between.
  void addSecondKey() {
    charscenes::addSecondKey(*cleanup(), 3);
    s.update(1);
  }
};

TEST_F(SceneElementsTest, ListsLevelsFrontFirstAndTreesInPreOrder) {
  // Clean-up level 1: curves 0, 1, 2 with 1 and 2 grouped; image level 3 with
  // a key; pencil level 2 has its first key; a second clean-up level 4 at the
  // back with one curve; the camera gives nothing.
  for (int i = 0; i < 3; i++) s.addNewCurveToCurr(line(0, 10.0 * i, 100, 10.0 * i), true);
  ZVCharacterFrame* k0 = keyFrame(0);
  LayerManager& tree = k0->layers;
  tree.findNode(kind_curves, 1, 1)->flags |= flag_selected;
  tree.findNode(kind_curves, 2, 1)->flags |= flag_selected;
  tree.addGroup(tree.findNode(kind_curves, 1, 1));
  auto* picture = new ZVRasterFrame(3);
  s.getBaseObject(3)->addKeyFrame(picture);
  s.getBaseObject(3)->insertKeyFrame(picture->keyId, 0);
  picture->imageId = 7;
  s.addObjectType(level_kind_cleanup);  // id 4, current
  s.addNewCurveToCurr(line(0, 0, 50, 50), true);

  std::vector<Entry> got = walk(0, 1);
  // Pre-order of level 1's tree, whatever order addCurve placed the nodes in.
  std::vector<int> treeOrder;
  std::vector<LayerNode*> stack{tree.getRoot()};
  while (!stack.empty()) {
    LayerNode* n = stack.back();
    stack.pop_back();
    if (n->next) stack.push_back(n->next);
    if (n->firstChild) stack.push_back(n->firstChild);
    if (n->flags & kind_curves) treeOrder.push_back(n->index);
  }
  ASSERT_EQ(treeOrder.size(), 3u);
  std::vector<Entry> want;
  for (int i : treeOrder)
    want.push_back({1, tree.findNode(kind_curves, i, 1)->flags, i, k0->getCurve(i)});
  want.push_back({2, 0x10000000, -1, nullptr});
  want.push_back({3, 4, 7, nullptr});
  want.push_back({4, kind_curves, 0, s.getCharacterFrame(4, 0, 1)->getCurve(0)});
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].levelId, want[i].levelId);
    EXPECT_EQ(got[i].kind & (kind_curves | 0x10000000 | 4), want[i].kind & (kind_curves | 0x10000000 | 4));
    EXPECT_EQ(got[i].index, want[i].index);
    EXPECT_EQ(got[i].element, want[i].element);
  }
  std::vector<Entry> reversed = walk(0, 1, true);
  ASSERT_EQ(reversed.size(), got.size());
  EXPECT_EQ(reversed.front(), got.back());  // index 0 reversed: the backmost element
  EXPECT_EQ(reversed.back(), got.front());
}

TEST_F(SceneElementsTest, CameraOnlySceneAndLevelsWithoutKeysGiveNoEntries) {
  s.deleteObject(s.getBaseObject(1));
  s.deleteObject(s.getBaseObject(2));
  s.deleteObject(s.getBaseObject(3));  // the image level has no key anyway
  EXPECT_TRUE(walk(0, 0).empty());
  EXPECT_TRUE(walk(0, 1).empty());
}

TEST_F(SceneElementsTest, ListIsRebuiltAfterEveryStructuralChangeAndForAnotherPositionOrMode) {
  s.addNewCurveToCurr(line(0, 0, 90, 0), true);
  addSecondKey();
  keyFrame(1)->addCurve(line(0, 90, 90, 90), true);
  cleanup()->resetInterp();
  s.setDstPos(0);

  std::vector<Entry> atKey = walk(0, 0);
  ASSERT_EQ(atKey.size(), 2u);  // curve + pencil level
  EXPECT_EQ(atKey[0].element, keyFrame(0)->getCurve(0));

  // Another position: an in-between shows the computed curve, half way up;
  // the pencil level of one frame has ended there.
  std::vector<Entry> atTween = walk(2, 0);
  ASSERT_EQ(atTween.size(), 1u);
  auto* tween = static_cast<BSpline*>(atTween[0].element);
  ASSERT_NE(tween, nullptr);
  EXPECT_NE(tween, keyFrame(0)->getCurve(0));
  EXPECT_NEAR(tween->points[0].y, 45.0, 1e-9);
  // The same position with keyOnly: the key's own curve.
  EXPECT_EQ(walk(2, 1)[0].element, keyFrame(0)->getCurve(0));

  // An element edit through the scene shows at the next rebuild of the tween.
  keyFrame(1)->getCurve(0)->flags |= flag_selected;
  s.transform(0, 0, 0, 10, selection_move_word);
  EXPECT_NEAR(static_cast<BSpline*>(walk(2, 0)[0].element)->points[0].y, 50.0, 1e-9);

  // A key inserted: the list follows (position 2 becomes a key of its own).
  s.setDstPos(2);
  cleanup()->tweenToKey(2);
  s.update(1);
  s.elementsDirty = true;
  EXPECT_EQ(walk(2, 0)[0].element, static_cast<ZVCharacterFrame*>(
                                        cleanup()->getKeyFrameFromTimeline(2))->getCurve(0));

  // Levels deleted or moved: no pointer into a freed level survives (ASan).
  s.setCurrObject(2);
  s.moveCurrObject(s.getBaseObject(1));
  EXPECT_EQ(walk(0, 0)[0].levelId, 2);
  s.deleteObject(s.getBaseObject(1));
  std::vector<Entry> after = walk(0, 0);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].levelId, 2);
}

// Selection transforms through the scene move exactly the selected curves.
TEST_F(SceneElementsTest, TransformsMoveOnlySelectedCurvesOfVisibleUnlockedLevels) {
  struct Case {
    const char* name;
    double a, b, c, d;
    unsigned word;
    double wantX, wantY;  // where control point (40, 20) goes
  };
  const double pi = std::acos(-1.0);
  const Case cases[] = {
      {"move by (5, -3)", 10, 10, 15, 7, selection_move_word, 45, 17},
      {"scale 2 x 0.5 about (20, 10)", 20, 10, 2, 0.5, selection_scale_word, 60, 15},
      {"rotate 90 degrees about (20, 10)", 20, 10, pi / 2, 0, selection_rotate_word, 10, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s.newScene(2048, 1234, 2048, 1234);
    s.setCurrObject(1);
    s.addNewCurveToCurr(line(40, 20, 100, 20), true);
    s.addNewCurveToCurr(line(40, 20, 100, 20), true);
    keyFrame(0)->getCurve(0)->flags |= flag_selected;
    // A selected curve of a locked level stays.
    s.addObjectType(level_kind_cleanup);
    s.addNewCurveToCurr(line(40, 20, 100, 20), true);
    s.getCharacterFrame(4, 0, 1)->getCurve(0)->flags |= flag_selected;
    s.getBaseObject(4)->flags |= flag_locked;

    s.transform(c.a, c.b, c.c, c.d, c.word);
    BSRatPoint& moved = keyFrame(0)->getCurve(0)->points[0];
    EXPECT_NEAR(moved.x, c.wantX, 1e-9);
    EXPECT_NEAR(moved.y, c.wantY, 1e-9);
    for (BSpline* still : {keyFrame(0)->getCurve(1), s.getCharacterFrame(4, 0, 1)->getCurve(0)}) {
      EXPECT_EQ(still->points[0].x, 40.0);
      EXPECT_EQ(still->points[0].y, 20.0);
    }
  }
}

TEST_F(SceneElementsTest, SelectionBoundingBoxUnitesCurvesAndJointsAndIsZeroWhenNothingIsSelected) {
  double x0, y0, x1, y1;
  EXPECT_EQ(s.getCurrSelBBox(&x0, &y0, &x1, &y1), 0);
  s.addNewCurveToCurr(line(100, 100, 300, 100), true);
  s.addNewCurveToCurr(line(100, 100, 100, 200), true);
  s.addNewCurveToCurr(line(-50, -50, -40, -40), true);  // not selected
  keyFrame(0)->getCurve(0)->flags |= flag_selected;
  keyFrame(0)->getCurve(1)->flags |= flag_selected;
  keyFrame(0)->setSkeleton(charscenes::makeRig({{400, 150}, {500, 150}}, {{0, 1}}));
  keyFrame(0)->skeleton->joints[1]->flags |= flag_selected;
  ASSERT_EQ(s.getCurrSelBBox(&x0, &y0, &x1, &y1), 1);
  // Curve boxes hold their line width (1 here); joints are points.
  EXPECT_DOUBLE_EQ(x0, 99);
  EXPECT_DOUBLE_EQ(y0, 99);
  EXPECT_DOUBLE_EQ(x1, 500);
  EXPECT_DOUBLE_EQ(y1, 201);
}

TEST_F(SceneElementsTest, CameraInfoComesFromTheFirstCameraLevelOnly) {
  double x, y, r, z;
  auto* camera = dynamic_cast<ZVCameraFrame*>(s.getBaseObject(0)->getKeyFrame(0));
  camera->x = 10;
  camera->rotation = 30;
  camera->zoom = 2;
  s.getCameraInfo(0, &x, &y, &r, &z);
  EXPECT_EQ(std::make_tuple(x, r, z), std::make_tuple(10.0, 30.0, 2.0));
  // Past the first camera level's end there is no frame: the scene centre,
  // even when a later camera level has one there.
  ZVBaseObject* second = s.addObjectType(level_kind_camera);
  second->addNewKeyAt(50);
  s.getCameraInfo(50, &x, &y, &r, &z);
  EXPECT_EQ(std::make_tuple(x, y, r, z), std::make_tuple(1024.0, 617.0, 0.0, 1.0));
}

// The current key's regions, layers, rig and curve-bone relation spread over
// the level; a null entry of the key list is reported and skipped.
TEST_F(SceneElementsTest, CurrentKeySpreadsItsRigAndLayersToEveryOtherKey) {
  for (int i = 0; i < 3; i++) s.addNewCurveToCurr(line(0, 10.0 * i, 100, 10.0 * i), true);
  addSecondKey();
  for (int i = 0; i < 3; i++) keyFrame(1)->addCurve(line(0, 5.0 * i, 100, 5.0 * i), true);
  ZVCharacterFrame* k0 = keyFrame(0);
  k0->setSkeleton(charscenes::makeRig({{0, 0}, {100, 0}}, {{0, 1}}));
  k0->getCurve(2)->boneIds.push_back(0);
  s.copyCurrSkeletonToAllFrames();
  ASSERT_NE(keyFrame(1)->skeleton, nullptr);
  EXPECT_EQ(keyFrame(1)->skeleton->joints.size(), 2u);
  EXPECT_EQ(keyFrame(1)->getCurve(2)->boneIds, std::vector<int>{0});

  k0->layers.getRoot()->firstChild->flags |= flag_selected;
  k0->layers.addGroup(k0->layers.getRoot()->firstChild);
  cleanup()->keyFrames.push_back(nullptr);
  testing::internal::CaptureStdout();
  s.copyCurrLayersToAll();
  cleanup()->keyFrames.pop_back();
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR in EditGLCanvas::copyLayersToAll(): Null frame found in object's key frame "
            "list\n");
  // Key 1 now has a group too, and its walk lists its own three curves.
  EXPECT_EQ(walk(4, 1).size(), 3u);
  EXPECT_EQ(keyFrame(1)->layers.calcNumLayers(), 3);
  bool hasGroup = false;
  for (LayerNode* n = keyFrame(1)->layers.getRoot()->firstChild; n; n = n->next)
    hasGroup |= (n->flags & layer_group) != 0;
  EXPECT_TRUE(hasGroup);
}

TEST_F(SceneElementsTest, DeletingSelectedElementsCancelsThePromptAndRebuildsTheList) {
  s.addNewCurveToCurr(line(0, 0, 100, 0), true);
  s.addNewCurveToCurr(line(0, 10, 100, 10), true);
  s.promptId = 1;
  ASSERT_EQ(walk(0, 1).size(), 3u);
  keyFrame(0)->getCurve(0)->flags |= flag_selected;
  s.deleteElements(flag_selected | kind_curves);
  EXPECT_EQ(s.promptId, -1);
  EXPECT_EQ(keyFrame(0)->getCurve(0), nullptr);
  EXPECT_EQ(walk(0, 1).size(), 2u);
}

// ---- Clipboard ---------------------------------------------------------------

class SceneClipboardTest : public SceneElementsTest {
protected:
  // Key 0 with curves 0..4 (curve i at height 10 i), curves 1 and 4 copied;
  // key 1 at position 4 with five curves of its own at height 1000 + i.
  void SetUp() override {
    SceneElementsTest::SetUp();
    for (int i = 0; i < 5; i++) s.addNewCurveToCurr(line(0, 10.0 * i, 100, 10.0 * i), true);
    addSecondKey();
    for (int i = 0; i < 5; i++)
      keyFrame(1)->addCurve(line(0, 1000.0 + i, 100, 1000.0 + i), true);
    s.setDstPos(0);
    keyFrame(0)->getCurve(1)->flags |= flag_selected;
    keyFrame(0)->getCurve(4)->flags |= flag_selected;
    s.copySelected();
    host.statusTexts.clear();
  }
  double heightOf(ZVCharacterFrame* f, int i) { return f->getCurve(i)->points[0].y; }
};

TEST_F(SceneClipboardTest, CopyHoldsReferencesAndClearsTheSelection) {
  ASSERT_EQ(s.clipboard.size(), 2u);
  EXPECT_EQ(s.clipboard[0].index, 1);
  EXPECT_EQ(s.clipboard[1].index, 4);
  EXPECT_FALSE(keyFrame(0)->getCurve(1)->flags & flag_selected);
}

// A copy that runs out of memory while gathering the selection keeps the old
// clipboard whole (it held curves 1 and 4), never a part of the new one;
// each allocation of the copy is refused in turn.
TEST_F(SceneClipboardTest, CopyOutOfMemoryKeepsTheOldClipboard) {
  auto indices = [&] {
    std::vector<int> out;
    for (const ZVCopyElement& e : s.clipboard) out.push_back(e.index);
    return out;
  };
  const std::vector<int> before{1, 4}, selected{0, 2, 3};
  bool threw = true;
  for (long n = 1; threw; ++n) {
    SCOPED_TRACE("allocation " + std::to_string(n));
    for (int i : selected) keyFrame(0)->getCurve(i)->flags |= flag_selected;
    threw = false;
    {
      FailingAllocation failing(n);
      try {
        s.copySelected();
      } catch (const std::bad_alloc&) {
        threw = true;
      }
    }
    if (threw && indices() != selected) {
      EXPECT_EQ(indices(), before);
    }
  }
  EXPECT_EQ(indices(), selected);
}

TEST_F(SceneClipboardTest, PasteIntoAnotherKeyReplacesTheSourceSlotsAndIntoItsOwnKeyAppends) {
  s.setDstPos(4);
  s.paste();
  EXPECT_EQ(host.statusTexts, std::vector<std::string>{"Copied items were pasted."});
  ZVCharacterFrame* k1 = keyFrame(1);
  ASSERT_EQ(k1->getNumCurveSlots(), 5);
  EXPECT_EQ(heightOf(k1, 1), 10.0);
  EXPECT_EQ(heightOf(k1, 4), 40.0);
  EXPECT_EQ(heightOf(k1, 2), 1002.0);
  EXPECT_TRUE(k1->getCurve(1)->flags & flag_selected);

  s.setDstPos(0);
  s.paste();
  ZVCharacterFrame* k0 = keyFrame(0);
  ASSERT_EQ(k0->getNumCurveSlots(), 7);
  EXPECT_EQ(heightOf(k0, 5), 10.0);
  EXPECT_EQ(heightOf(k0, 6), 40.0);
  EXPECT_EQ(heightOf(k0, 1), 10.0);  // the source itself stays
}

// Names, slots and numbers of a key frame's layer nodes in pre-order.
std::string layerOrder(ZVCharacterFrame* f) {
  std::string out;
  std::vector<const LayerNode*> stack{f->layers.getRoot()};
  while (!stack.empty()) {
    const LayerNode* n = stack.back();
    stack.pop_back();
    if (n->next) stack.push_back(n->next);
    if (n->firstChild) stack.push_back(n->firstChild);
    out += std::string(n->name) + (n->index >= 0 && !(n->flags & layer_group)
                                       ? "=" + std::to_string(n->index) + "#" +
                                             std::to_string(f->getDrawOrder(n->index))
                                       : "") + " ";
  }
  return out;
}

TEST_F(SceneClipboardTest, PastedCopiesTakeNewSlotsNumbersAndFrontNodesAndUndoTakesThemBack) {
  ZVCharacterFrame* k0 = keyFrame(0);
  const std::string before = layerOrder(k0);
  EXPECT_EQ(before, "clean_up_1 l5=4#4 l4=3#3 l3=2#2 l2=1#1 l1=0#0 ");
  // Pasted twice: each paste appends copies of the same two records.
  s.paste();
  s.paste();
  EXPECT_EQ(layerOrder(keyFrame(0)),
            "clean_up_1 l9=8#8 l8=7#7 l7=6#6 l6=5#5 l5=4#4 l4=3#3 l3=2#2 l2=1#1 l1=0#0 ");
  for (int i = 5; i < 9; i++) EXPECT_EQ(keyFrame(0)->getCurve(i)->id, i);
  s.setDstPos(0);
  s.getNumLayerElements(0, 0);
  EXPECT_EQ(s.elements.front().index, 8);  // the last copy is in front
  s.undoActionCurr();
  s.undoActionCurr();
  EXPECT_EQ(layerOrder(keyFrame(0)), before);
  EXPECT_EQ(keyFrame(0)->getNumCurveSlots(), 5);
  EXPECT_EQ(keyFrame(0)->drawOrderMax, 4);
}

TEST_F(SceneClipboardTest, PasteReportsWhatItCouldAndCouldNotPaste) {
  // A deleted source is skipped; with nothing left the user is told so.
  keyFrame(0)->setCurve(1, nullptr);
  s.setDstPos(4);
  s.paste();
  EXPECT_EQ(heightOf(keyFrame(1), 1), 1001.0);
  EXPECT_EQ(heightOf(keyFrame(1), 4), 40.0);
  keyFrame(0)->setCurve(4, nullptr);
  s.paste();
  EXPECT_EQ(host.statusTexts.back(), "Nothing was pasted.");

  // Into a pencil level: nothing to paste into.
  s.setCurrObject(2);
  s.paste();
  EXPECT_EQ(host.statusTexts.back(), "Nothing was pasted.");
  s.currObject = nullptr;
  s.paste();
  EXPECT_EQ(host.statusTexts.back(), "You cannot not paste here.");
  s.clipboard.clear();
  s.paste();
  EXPECT_EQ(host.statusTexts.back(), "Nothing to paste.");
}

TEST_F(SceneClipboardTest, PasteIntoAnotherCleanUpLevelAppendsAndNeverOverwrites) {
  s.addObjectType(level_kind_cleanup);  // id 4, current
  s.addNewCurveToCurr(line(0, 500, 100, 500), true);
  s.addNewCurveToCurr(line(0, 501, 100, 501), true);
  s.setDstPos(0);
  s.paste();
  ZVCharacterFrame* other = s.getCharacterFrame(4, 0, 1);
  ASSERT_EQ(other->getNumCurveSlots(), 4);
  EXPECT_EQ(heightOf(other, 1), 501.0);
  EXPECT_EQ(heightOf(other, 2), 10.0);
  EXPECT_EQ(heightOf(other, 3), 40.0);
}

TEST_F(SceneClipboardTest, PasteAtAnInBetweenMakesItAKeyWithTwoSnapshots) {
  s.setDstPos(2);
  ASSERT_TRUE(s.dstIsTween);
  host.clearCalls();
  s.paste();
  EXPECT_EQ(cleanup()->isKey(2), 1);
  int snapshots = 0;
  for (const std::string& call : host.calls) snapshots += call == "sceneModified";
  EXPECT_EQ(snapshots, 2);
  auto* k = dynamic_cast<ZVCharacterFrame*>(cleanup()->getKeyFrameFromTimeline(2));
  EXPECT_EQ(heightOf(k, 1), 10.0);
  // Undo twice gets back the level without the new key.
  s.undoActionCurr();
  s.undoActionCurr();
  EXPECT_EQ(cleanup()->isKey(2), 0);
}

}  // namespace
