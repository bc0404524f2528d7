#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <string>
#include <vector>

#include "model/levels.h"
#include "support/fake_model_host.h"
#include "support/test_level.h"

namespace {

constexpr int level_id = 3;

BSpline* line(double x0, double y0, double x1, double y1) {
  BSpline* c = new BSpline();
  c->makeLine(x0, y0, x1, y1);
  return c;
}

// Horizontal line k: (0, 10 k) - (10, 10 k).
BSpline* lineAt(int k) { return line(0, 10.0 * k, 10, 10.0 * k); }

BSRegion* regionOver(const std::vector<int>& curveIds) {
  BSRegion* r = new BSRegion(-1, 0, 0, 10, 20, 30, 255);
  for (int c : curveIds) r->addCurve(c);
  return r;
}

// "name(child, child(...))" of a node and its descendants.
std::string describe(const LayerNode* n) {
  std::string s = n->name;
  if (!n->firstChild) return s;
  s += "(";
  for (const LayerNode* c = n->firstChild; c; c = c->next)
    s += (c == n->firstChild ? "" : ", ") + describe(c);
  return s + ")";
}

std::string tree(ZVCharacterFrame& f) { return describe(f.layers.getRoot()); }

// A frame of the level with id level_id, with a host that knows no level.
struct ZVCharacterFrameEmpty : testing::Test {
  FakeModelHost host;
  ModelHostGuard guard{&host};
  ZVCharacterFrame frame{level_id};

  // Curves 0 .. n - 1, numbered 0 .. n - 1, each its own layer node.
  void addLines(int n) {
    for (int k = 0; k < n; ++k) frame.addCurve(lineAt(k), true);
  }
};

// Skeleton: joints (0, 0), (10, 0), (20, 0), (30, 0); bones 0-1, 1-2, 2-3.
Skeleton* chainRig() {
  Skeleton* s = new Skeleton();
  for (int i = 0; i < 4; ++i) s->addPoint(i, new SkRatPoint(10.0 * i, 0, 0, 1, 1));
  for (int i = 0; i < 3; ++i)
    s->addBone(i, new Bone(s->joints[i], 0, 0, 0, 0, 0, 0, s->joints[i + 1]));
  return s;
}

// ---- Making ----------------------------------------------------------------------

TEST_F(ZVCharacterFrameEmpty, NewFrameIsEmptyWithARootNamedAfterItsLevel) {
  EXPECT_EQ(frame.kind, level_kind_cleanup);
  EXPECT_EQ(frame.drawOrderMax, -1);
  EXPECT_EQ(frame.layers.initialized, 1);
  EXPECT_EQ(tree(frame), "clean_up_3");  // the scene holds no level 3

  TestLevel level(level_id, false);
  level.name = "inks";
  host.levelsById[level_id] = &level;
  ZVCharacterFrame named(level_id);
  EXPECT_EQ(tree(named), "inks");
  EXPECT_EQ(named.layers.getRoot()->levelId, level_id);
}

// ---- Slots -----------------------------------------------------------------------

TEST_F(ZVCharacterFrameEmpty, ReplaceCurveIntoAnEmptyFrameGrowsTheListsAndNumbersTheLine) {
  frame.replaceCurve(lineAt(0), 3);
  EXPECT_EQ(frame.getNumCurveSlots(), 4);
  EXPECT_EQ(frame.drawOrder.size(), 4u);
  EXPECT_EQ(frame.getDrawOrder(3), 0);
  EXPECT_EQ(frame.drawOrderMax, 0);
  EXPECT_EQ(frame.getCurve(3)->id, 3);
  EXPECT_EQ(frame.getDrawOrder(0), -1);
  EXPECT_EQ(tree(frame), "clean_up_3(line_4)");
}

TEST_F(ZVCharacterFrameEmpty, ReplaceCurveKeepsTheSlotsObjectNumberAndNode) {
  addLines(2);
  BSpline* kept = frame.getCurve(1);
  frame.replaceCurve(line(5, 5, 50, 50), 1);  // the new curve is copied, then freed
  EXPECT_EQ(frame.getCurve(1), kept);
  EXPECT_EQ(kept->id, 1);
  EXPECT_DOUBLE_EQ(kept->points[3].x, 50.0);
  EXPECT_EQ(frame.getDrawOrder(1), 1);
  EXPECT_EQ(tree(frame), "clean_up_3(l2, l1)");

  frame.replaceCurve(nullptr, 1);
  EXPECT_EQ(frame.getCurve(1), nullptr);
  EXPECT_EQ(frame.getDrawOrder(1), -1);
  EXPECT_EQ(tree(frame), "clean_up_3(l1)");
  EXPECT_EQ(frame.getNumCurveSlots(), 2);  // the slot stays
}

TEST_F(ZVCharacterFrameEmpty, SlotsStayPutAcrossDeleteAndReplace) {
  addLines(5);
  std::vector<BSpline*> before(frame.curves);
  frame.curves[1]->flags |= flag_selected;
  frame.curves[3]->flags |= flag_selected;
  frame.deleteElements(kind_curves | flag_selected);

  ASSERT_EQ(frame.getNumCurveSlots(), 5);
  for (int i : {0, 2, 4}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(frame.getCurve(i), before[i]);
    EXPECT_EQ(frame.getCurve(i)->id, i);
    EXPECT_EQ(frame.getDrawOrder(i), i);
  }
  for (int i : {1, 3}) {
    EXPECT_EQ(frame.getCurve(i), nullptr);
    EXPECT_EQ(frame.getDrawOrder(i), -1);
  }
  EXPECT_EQ(tree(frame), "clean_up_3(l5, l3, l1)");
  EXPECT_EQ(frame.getNumValidCurves(), 3);

  frame.addCurve(lineAt(9), false);  // appended, never into a freed slot
  EXPECT_EQ(frame.getCurve(5)->id, 5);
  EXPECT_EQ(frame.getDrawOrder(5), -2);
  frame.replaceCurve(lineAt(8), 3);  // the recorder refills slot 3 with a new number
  EXPECT_EQ(frame.getCurve(3)->id, 3);
  EXPECT_EQ(frame.getDrawOrder(3), 5);
  EXPECT_EQ(frame.drawOrderMax, 5);
  EXPECT_EQ(tree(frame), "clean_up_3(line_4, l6, l5, l3, l1)");
  EXPECT_EQ(frame.getCurve(4), before[4]);
}

TEST_F(ZVCharacterFrameEmpty, OutOfRangeIndicesAnswerNullOrAreIgnored) {
  addLines(2);
  frame.addRegion(regionOver({0}));
  EXPECT_EQ(frame.getCurve(-1), nullptr);
  EXPECT_EQ(frame.getCurve(2), nullptr);
  EXPECT_EQ(frame.getRegion(1), nullptr);
  EXPECT_EQ(frame.getRegion(INT_MIN), nullptr);
  EXPECT_EQ(frame.getDrawOrder(-5), -3);
  EXPECT_EQ(frame.getDrawOrder(7), -1);
  frame.setDrawOrder(7, 40);
  frame.setDrawOrder(-1, 40);
  EXPECT_EQ(frame.drawOrderMax, 1);
  EXPECT_EQ(frame.getBone(0), nullptr);  // no skeleton
  EXPECT_EQ(frame.getSkeletonJointBegin(), nullptr);
}

// Each case hands a setter an element it must refuse; LeakSanitizer reports one
// not freed, AddressSanitizer one freed twice or stored after being freed.
TEST_F(ZVCharacterFrameEmpty, EveryRefusedElementIsFreedOnce) {
  addLines(2);
  frame.addRegion(regionOver({0, 1}));
  BSpline* held0 = frame.getCurve(0);
  BSRegion* heldRegion = frame.getRegion(0);

  frame.setCurve(2, lineAt(5));                // beyond the list: freed
  frame.setRegion(1, regionOver({1}));          // beyond the list: freed
  frame.replaceCurve(lineAt(6), -1);           // no such slot: freed
  frame.replaceCurve(lineAt(7), INT_MAX);      // would grow without bound: freed
  frame.setCurve(0, held0);                    // already there: kept, not freed
  frame.setCurve(1, held0);                    // held in slot 0: left there
  frame.setCurve(9, held0);                    // out of range but held: not freed
  frame.replaceCurve(held0, 0);                // onto itself: unchanged
  frame.replaceCurve(held0, 1);                // held elsewhere: refused
  frame.addCurve(held0, true);                 // held: not appended twice
  frame.addBSplineNoLayers(held0);
  frame.setRegion(0, heldRegion);
  EXPECT_EQ(frame.addRegion(heldRegion), 0);
  frame.addCurve(nullptr, true);
  EXPECT_EQ(frame.addRegion(nullptr), 0);

  EXPECT_EQ(frame.getNumCurveSlots(), 2);
  EXPECT_EQ(frame.getNumRegionSlots(), 1);
  EXPECT_EQ(frame.getCurve(0), held0);
  EXPECT_NE(frame.getCurve(1), held0);
  EXPECT_EQ(frame.getRegion(0), heldRegion);

  frame.setCurve(1, lineAt(3));  // replaced: the old occupant is freed
  EXPECT_EQ(frame.getCurve(1)->id, 1);
  Skeleton* rig = chainRig();
  frame.setSkeleton(rig);
  frame.setSkeleton(rig);  // its own skeleton again: kept
  EXPECT_EQ(frame.skeleton, rig);
  frame.copySkeleton(rig);  // copying itself changes nothing
  EXPECT_EQ(frame.getNumValidBones(), 3);
}

// An element's id need not be its slot: filler regions carry id -1, copies keep
// their source's ids, a caller may change one. Each setter must still see that
// the element is held, or one object lands in two slots (or is freed while a
// slot keeps it) and AddressSanitizer reports a use after free.
TEST_F(ZVCharacterFrameEmpty, ElementHeldUnderAStrayIdIsNeverStoredTwice) {
  addLines(3);
  frame.fillRegionsWithInvalid(2);
  BSRegion* filler = frame.regions[1];
  ASSERT_EQ(filler->id, -1);
  frame.setRegion(0, filler);  // held in slot 1: refused
  frame.setRegion(5, filler);  // beyond the list but held: not freed
  EXPECT_EQ(frame.addRegion(filler), 0);
  EXPECT_NE(frame.getRegion(0), filler);
  EXPECT_EQ(frame.getRegion(1), filler);
  EXPECT_EQ(frame.getNumRegionSlots(), 2);

  BSpline* stray = frame.curves[2];
  BSpline* other = frame.curves[1];
  stray->id = 7;
  frame.setCurve(0, stray);
  frame.replaceCurve(stray, 1);  // copying it into slot 1 and freeing it would leave slot 2 dangling
  frame.replaceCurve(stray, -1);
  frame.addCurve(stray, true);
  frame.addBSplineNoLayers(stray);
  EXPECT_EQ(frame.getNumCurveSlots(), 3);
  EXPECT_NE(frame.getCurve(0), stray);
  EXPECT_EQ(frame.getCurve(1), other);
  EXPECT_EQ(frame.getCurve(2), stray);

  frame.setCurve(2, stray);  // in its own slot: only the id is mended
  EXPECT_EQ(stray->id, 2);
  stray->id = -4;
  frame.replaceCurve(stray, 2);
  EXPECT_EQ(frame.getCurve(2), stray);
  EXPECT_EQ(stray->id, 2);
  EXPECT_EQ(frame.getDrawOrder(2), 2);
}

TEST_F(ZVCharacterFrameEmpty, SlotListsGrowOnlyUpToTheCap) {
  frame.resizeBSplines(4);
  frame.resizeBSplines(2);  // never shrinks
  EXPECT_EQ(frame.getNumCurveSlots(), 4);
  frame.resizeBSplines(UINT_MAX);
  EXPECT_EQ(frame.getNumCurveSlots(), frame_max_slots);
  EXPECT_EQ(frame.drawOrder.size(), static_cast<size_t>(frame_max_slots));

  ZVCharacterFrame other(level_id);
  other.fillRegionsWithInvalid(3);
  other.fillRegionsWithInvalid(-4);
  ASSERT_EQ(other.getNumRegionSlots(), 3);
  EXPECT_EQ(other.getRegion(2)->flags, flag_invalid);
  EXPECT_EQ(other.getRegion(2)->id, -1);
  other.fillRegionsWithInvalid(INT_MAX);
  EXPECT_EQ(other.getNumRegionSlots(), frame_max_slots);
}

TEST_F(ZVCharacterFrameEmpty, AddBSplineNoLayersAppendsWithoutNumberOrNode) {
  addLines(1);
  BSpline* c = lineAt(1);
  c->id = 9;
  frame.addBSplineNoLayers(c);
  ASSERT_EQ(frame.getCurve(1), c);
  EXPECT_EQ(c->id, 1);
  EXPECT_EQ(frame.getDrawOrder(1), -1);
  EXPECT_EQ(frame.drawOrderMax, 0);
  EXPECT_EQ(tree(frame), "clean_up_3(l1)");
  EXPECT_EQ(frame.layers.numLayers, 1);
}

// ---- Draw order ----------------------------------------------------------------

TEST(ZVCharacterFrameLineNavigation, Table) {
  struct Case {
    const char* name;
    std::vector<int> numbers;
    bool next;
    int from;
    int want;
    int max = -1;  // >= 0: drawOrderMax left above every number (its lines deleted)
  };
  const Case cases[] = {
      {"next after 0 is number 1", {0, -1, 2, 1}, true, 0, 3},
      {"next after 1 is number 2", {0, -1, 2, 1}, true, 3, 2},
      {"next after the highest wraps to 0", {0, -1, 2, 1}, true, 2, 0},
      {"next from an unnumbered slot starts at 0", {0, -1, 2, 1}, true, 1, 0},
      {"next from -1 starts at 0", {0, -1, 2, 1}, true, -1, 0},
      {"prev before 1 is number 0", {0, -1, 2, 1}, false, 3, 0},
      {"prev before the lowest wraps to the highest", {0, -1, 2, 1}, false, 0, 2},
      {"prev from an unnumbered slot is the highest", {0, -1, 2, 1}, false, 1, 2},
      {"next skips a gap in the numbers", {4, 0, -2, 9}, true, 0, 3},
      {"prev skips a gap in the numbers", {4, 0, -2, 9}, false, 3, 0},
      {"ties go to the first slot", {3, 3, 0}, true, 2, 0},
      // The only numbered line, with the largest number, must be reachable.
      {"next reaches the only line from -1", {-1, 5}, true, -1, 1},
      {"next from the only line wraps to itself", {-1, 5}, true, 1, 1},
      {"prev from the only line wraps to itself", {-1, 5}, false, 1, 1},
      {"prev from the lowest line wraps past a gap below it", {-1, 2, 4}, false, 1, 2},
      {"next reaches the highest line", {0, 7}, true, 0, 1},
      {"prev from the highest reaches the lowest", {2, 7}, false, 1, 0},
      {"no numbered line", {-1, -2}, true, 0, -1},
      {"no numbered line backwards", {-1, -2}, false, 0, -1},
      {"from beyond the list", {0, 1}, true, 2, -1},
      {"from beyond the list backwards", {0, 1}, false, 2, -1},
      {"numbers near INT_MAX do not overflow", {INT_MAX, 0}, true, 0, 1},
      {"prev from -1 is number 0", {0, -1, 2, 1}, false, -1, 0},
      {"prev from -1 without a number 0 wraps to the highest", {-1, 2, 4}, false, -1, 2},
      // Line 2 deleted: drawOrderMax stays 2 while the highest number left is 1.
      {"NextFromTheHighestRemainingLineWrapsWhenTheMaximumIsStale", {0, 1, -1}, true, 1, 0, 2},
      {"prev from the lowest wraps to the highest remaining line", {0, 1, -1}, false, 0, 1, 2},
  };
  FakeModelHost host;
  ModelHostGuard guard(&host);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ZVCharacterFrame f(level_id);
    f.resizeBSplines(static_cast<unsigned>(c.numbers.size()));
    for (size_t i = 0; i < c.numbers.size(); ++i) f.setDrawOrder(static_cast<int>(i), c.numbers[i]);
    if (c.max >= 0) f.drawOrderMax = c.max;
    EXPECT_EQ(c.next ? f.getNextInLine(c.from) : f.getPrevInLine(c.from), c.want);
  }
}

TEST_F(ZVCharacterFrameEmpty, NumbersFollowTheLargestGiven) {
  addLines(2);
  frame.setDrawOrder(0, 9);
  EXPECT_EQ(frame.drawOrderMax, 9);
  frame.addCurve(lineAt(2), true);
  EXPECT_EQ(frame.getDrawOrder(2), 10);
  frame.setDrawOrder(1, INT_MAX);
  frame.addCurve(lineAt(3), true);  // no number beyond INT_MAX
  EXPECT_EQ(frame.getDrawOrder(3), INT_MAX);
}

// ---- Copying ----------------------------------------------------------------------

// Curves 0..3 (slot 1 deleted, curve 2 invalid), regions 0 (invalid) and 1,
// and a rig whose curve 0 names bones 1, 7 and -3 (the last two unknown).
struct ZVCharacterFrameCopySource : ZVCharacterFrameEmpty {
  void SetUp() override {
    addLines(4);
    frame.keyId = 6;
    frame.flags = flag_onion_pinned;
    frame.curves[1]->flags |= flag_selected;
    frame.deleteElements(kind_curves | flag_selected);
    frame.curves[2]->flags |= flag_invalid;
    frame.addRegion(regionOver({2, 3}));
    frame.addRegion(regionOver({0, 3}));
    frame.regions[0]->flags |= flag_invalid;
    frame.setSkeleton(chainRig());
    frame.curves[0]->boneIds = {1, 7, -3};
    frame.curves[3]->boneIds = {2};
  }
};

TEST_F(ZVCharacterFrameCopySource, CopyDropsEmptyAndInvalidElements) {
  ZVCharacterFrame copy(level_id + 1, &frame);
  EXPECT_EQ(copy.keyId, 6);
  EXPECT_EQ(copy.flags, flag_onion_pinned);
  EXPECT_EQ(copy.levelId, level_id + 1);
  ASSERT_EQ(copy.getNumCurveSlots(), 4);
  EXPECT_EQ(copy.getCurve(1), nullptr);
  EXPECT_EQ(copy.getCurve(2), nullptr);
  EXPECT_EQ(copy.getDrawOrder(2), -1);
  for (int i : {0, 3}) {
    SCOPED_TRACE(i);
    ASSERT_NE(copy.getCurve(i), nullptr);
    EXPECT_NE(copy.getCurve(i), frame.getCurve(i));
    EXPECT_EQ(copy.getCurve(i)->id, i);
    EXPECT_EQ(copy.getDrawOrder(i), i);
  }
  EXPECT_EQ(copy.drawOrderMax, 3);
  ASSERT_EQ(copy.getNumRegionSlots(), 2);
  EXPECT_EQ(copy.getRegion(0), nullptr);
  EXPECT_EQ(copy.getRegion(1)->id, 1);
  EXPECT_EQ(copy.getNumValidBones(), 3);
  EXPECT_EQ(copy.getCurve(0)->boneIds, std::vector<int>({1}));  // unknown bones dropped
  EXPECT_EQ(copy.getCurve(3)->boneIds, std::vector<int>({2}));
  // shape_2 covers curves 0 and 3; the nodes carry the copy's level id.
  EXPECT_EQ(tree(copy), "clean_up_3(shape_2)");
  EXPECT_NE(copy.layers.findNode(kind_regions, 1, level_id + 1), nullptr);
}

TEST_F(ZVCharacterFrameCopySource, GetCopyAndSelfCopyKeepEverything) {
  ZVBaseFrame* base = frame.getCopy();
  auto* copy = static_cast<ZVCharacterFrame*>(base);
  EXPECT_EQ(copy->kind, level_kind_cleanup);
  EXPECT_EQ(copy->levelId, level_id);
  EXPECT_EQ(copy->getNumValidCurves(), 2);
  delete base;

  BSpline* c0 = frame.getCurve(0);
  frame.copy(&frame);
  frame.copyRegions(&frame);
  frame.copyDrawOrder(&frame);
  frame.copyCurveBoneRelation(&frame);
  EXPECT_EQ(frame.getCurve(0), c0);
  EXPECT_EQ(frame.getNumValidCurves(), 3);
  EXPECT_EQ(frame.getNumValidRegions(), 2);
  EXPECT_EQ(frame.getDrawOrder(2), 2);
  EXPECT_EQ(c0->boneIds, std::vector<int>({1, 7, -3}));
  frame.copy(nullptr);
  EXPECT_EQ(frame.keyId, 6);
}

TEST_F(ZVCharacterFrameCopySource, ClearAllKeepsTheTree) {
  frame.clearAll();
  EXPECT_EQ(frame.getNumCurveSlots(), 0);
  EXPECT_EQ(frame.getNumRegionSlots(), 0);
  EXPECT_EQ(frame.drawOrder.size(), 0u);
  EXPECT_EQ(frame.drawOrderMax, -1);
  EXPECT_EQ(frame.skeleton, nullptr);
  EXPECT_EQ(frame.keyId, -1);
  EXPECT_EQ(frame.flags, 0u);
  EXPECT_NE(frame.layers.getRoot(), nullptr);
}

TEST_F(ZVCharacterFrameEmpty, CopyOfAFrameWithoutATreeGetsATreeOfItsOwn) {
  addLines(1);
  for (bool viaSetTree : {false, true}) {
    SCOPED_TRACE(viaSetTree);
    if (viaSetTree)
      frame.layers.setTree(nullptr);
    else
      frame.layers.clearAll();
    ZVCharacterFrame copy(level_id, &frame);
    ASSERT_NE(copy.layers.getRoot(), nullptr);
    EXPECT_EQ(tree(copy), "clean_up_3(l1)");
    copy.addCurve(lineAt(1), true);  // without a root its node would be refused
    copy.replaceCurve(lineAt(2), 3);
    EXPECT_EQ(tree(copy), "clean_up_3(line_4, l2, l1)");
    EXPECT_EQ(copy.layers.numLayers, 3);
  }
}

// ---- Deletion --------------------------------------------------------------------

TEST_F(ZVCharacterFrameEmpty, DeleteElementsNeedsTheSelectedBit) {
  addLines(2);
  frame.addRegion(regionOver({0}));
  frame.setSkeleton(chainRig());
  frame.addFlag(kind_any | flag_selected);
  frame.skeleton->addPoint(7, new SkRatPoint(1, 1, 0, 1, 1));  // an orphan joint
  for (unsigned word : {kind_curves, kind_regions, kind_bones | kind_joints, kind_any}) {
    SCOPED_TRACE(word);
    frame.deleteElements(word);
    EXPECT_EQ(frame.getNumValidCurves(), 2);
    EXPECT_EQ(frame.getNumValidRegions(), 1);
    EXPECT_EQ(frame.getNumValidJoints(), 5);
  }
  frame.deleteElements(kind_bones | kind_joints | flag_selected);
  EXPECT_EQ(frame.getNumValidBones(), 0);
  EXPECT_EQ(frame.getNumValidJoints(), 0);
  EXPECT_EQ(frame.getNumValidCurves(), 2);
}

TEST_F(ZVCharacterFrameEmpty, CurveDeletedThroughTheLayerTreeLosesItsNumber) {
  addLines(3);
  frame.layers.removeNodeAndData(kind_curves, 1, level_id);  // the layers window deletes line 1
  EXPECT_EQ(frame.getCurve(1), nullptr);
  EXPECT_EQ(frame.getDrawOrder(1), -1);
  EXPECT_EQ(frame.getNextInLine(0), 2);  // the emptied slot is never prompted
  EXPECT_EQ(frame.getPrevInLine(2), 0);

  frame.setCurve(2, lineAt(5));  // replaced, not emptied: the number stays
  EXPECT_EQ(frame.getDrawOrder(2), 2);
  frame.resizeBSplines(4);
  frame.setDrawOrder(3, -2);  // a line the recorder was told to skip: no curve
  frame.setCurve(3, nullptr);
  EXPECT_EQ(frame.getDrawOrder(3), -2);
}

// drawOrder is a public list; one cut shorter than the curves must never be
// written past its end (AddressSanitizer reports a heap overflow).
TEST_F(ZVCharacterFrameEmpty, NumberListShorterThanTheCurvesIsNeverOverrun) {
  addLines(3);
  frame.drawOrder.resize(1);
  frame.drawOrder.shrink_to_fit();
  frame.curves[2]->flags |= flag_selected;
  frame.deleteElements(kind_curves | flag_selected);
  EXPECT_EQ(frame.getCurve(2), nullptr);
  frame.setCurve(1, nullptr);
  EXPECT_EQ(frame.drawOrder.size(), 1u);
  frame.replaceCurve(lineAt(4), 1);  // the number list grows to reach slot 1
  ASSERT_EQ(frame.drawOrder.size(), 2u);
  EXPECT_EQ(frame.getDrawOrder(1), 3);
}

// Curves 0..2, region 0 over curves 0 and 1: the tree is l3, shape_1.
struct ZVCharacterFrameTriangleWithRegion : ZVCharacterFrameEmpty {
  void SetUp() override {
    addLines(3);
    frame.addRegion(regionOver({0, 1}));
    ASSERT_EQ(tree(frame), "clean_up_3(shape_1, l3)");
    frame.regions[0]->flags |= flag_selected;
  }
};

TEST_F(ZVCharacterFrameTriangleWithRegion, DeletedRegionFreesItsCurvesInItsPlace) {
  frame.deleteElements(kind_regions | flag_selected);
  EXPECT_EQ(frame.getRegion(0), nullptr);
  EXPECT_EQ(frame.getNumRegionSlots(), 1);
  EXPECT_EQ(tree(frame), "clean_up_3(shape_1_l2, shape_1_l1, l3)");
  EXPECT_EQ(frame.getNumValidCurves(), 3);
}

TEST_F(ZVCharacterFrameTriangleWithRegion, RegionWithoutALayerNodeIsStillDeleted) {
  frame.layers.removeNode(frame.layers.findNode(kind_regions, 0, level_id));
  ASSERT_EQ(tree(frame), "clean_up_3(l3)");
  frame.deleteElements(kind_regions | flag_selected);
  EXPECT_EQ(frame.getRegion(0), nullptr);
  EXPECT_EQ(tree(frame), "clean_up_3(l2, l1, l3)");  // its curves are listed again
  EXPECT_EQ(frame.layers.numLayers, 3);
}

TEST_F(ZVCharacterFrameTriangleWithRegion, CopySelectedRecordsSelectedCurvesInSlotOrder) {
  addLines(2);  // curves 3 and 4
  frame.keyId = 2;
  frame.curves[4]->flags |= flag_selected;
  frame.curves[1]->flags |= flag_selected;
  std::vector<ZVCopyElement> out(1);  // appended after what is there
  frame.copySelected(out);
  ASSERT_EQ(out.size(), 3u);
  for (size_t k = 1; k < 3; ++k) {
    EXPECT_EQ(out[k].levelId, level_id);
    EXPECT_EQ(out[k].keyId, 2);
    EXPECT_EQ(out[k].kind, 8);
  }
  EXPECT_EQ(out[1].index, 1);
  EXPECT_EQ(out[2].index, 4);
}

// ---- Flags, selection, transforms ----------------------------------------------

TEST_F(ZVCharacterFrameTriangleWithRegion, FlagWordsReachOnlyTheKindsTheyName) {
  frame.setSkeleton(chainRig());
  frame.deFlag(kind_any | flag_selected);
  frame.addFlag(kind_points | flag_hidden);
  EXPECT_EQ(frame.curves[0]->points[3].flags, kind_points | flag_hidden);
  EXPECT_EQ(frame.curves[0]->flags, 0u);
  EXPECT_EQ(frame.flags, 0u);
  frame.addFlag(kind_regions | kind_frame | flag_locked);
  EXPECT_EQ(frame.regions[0]->flags, kind_regions | kind_frame | flag_locked);
  EXPECT_EQ(frame.flags, kind_regions | kind_frame | flag_locked);
  EXPECT_EQ(frame.skeleton->bones[0]->flags, 0u);
  frame.addFlag(kind_bones | flag_selected);
  EXPECT_EQ(frame.skeleton->bones[2]->flags, kind_bones | flag_selected);
  frame.deFlag(kind_regions | kind_frame | kind_points | kind_bones | flag_locked | flag_hidden |
               flag_selected);
  EXPECT_EQ(frame.regions[0]->flags, 0u);
  EXPECT_EQ(frame.flags, 0u);
  EXPECT_EQ(frame.curves[0]->points[3].flags, 0u);
  EXPECT_EQ(frame.skeleton->bones[2]->flags, 0u);
}

TEST_F(ZVCharacterFrameEmpty, BoxSelectSkipsLockedCurvesAndStopsAtTheFirstHit) {
  addLines(3);  // y = 0, 10, 20
  frame.curves[0]->flags |= flag_locked;
  int id = -7;
  EXPECT_EQ(frame.boxSelect(2, -1, 4, 15, kind_curves | flag_selected, &id), kind_curves);
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(frame.curves[0]->flags & flag_selected);
  EXPECT_TRUE(frame.curves[1]->flags & flag_selected);

  frame.deFlag(kind_curves | flag_selected);
  frame.boxSelect(2, 5, 4, 25, kind_curves | flag_selected | word_first_hit, &id);
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(frame.curves[2]->flags & flag_selected);
  EXPECT_EQ(frame.boxSelect(2, 30, 4, 40, kind_curves | flag_selected, nullptr), 0u);
}

TEST_F(ZVCharacterFrameEmpty, BoxSelectFindsRegionsAndBones) {
  frame.addCurve(line(0, 0, 100, 0), true);
  frame.addCurve(line(100, 0, 100, 100), true);
  frame.addCurve(line(100, 100, 0, 0), true);
  frame.addRegion(regionOver({0, 1, 2}));
  frame.addRegion(regionOver({0, 1, 2}));
  frame.regions[0]->flags |= flag_invalid;
  for (BSRegion* r : frame.regions) r->updateSegPts(1.0, &frame, 0, 0);
  frame.setSkeleton(chainRig());
  int id = -7;
  // A box inside the triangle, clear of its edges and of the rig.
  EXPECT_EQ(frame.boxSelect(60, 20, 70, 30, kind_regions | kind_bones | flag_selected, &id),
            kind_regions);
  EXPECT_EQ(id, 1);
  EXPECT_FALSE(frame.regions[0]->flags & flag_selected);
  EXPECT_EQ(frame.boxSelect(5, -2, 8, 2, kind_bones | flag_selected, &id), kind_bones);
  EXPECT_EQ(id, 0);
}

TEST_F(ZVCharacterFrameEmpty, TransformMovesOnlyUnlockedValidElements) {
  addLines(3);
  frame.curves[1]->flags |= flag_locked;
  frame.curves[2]->flags |= flag_invalid;
  frame.setSkeleton(chainRig());
  frame.transform(0, 0, 5, 1, word_move | kind_curves | kind_joints);
  EXPECT_DOUBLE_EQ(frame.curves[0]->points[0].x, 5.0);
  EXPECT_DOUBLE_EQ(frame.curves[0]->points[0].y, 1.0);
  EXPECT_DOUBLE_EQ(frame.curves[1]->points[0].x, 0.0);
  EXPECT_DOUBLE_EQ(frame.curves[2]->points[0].x, 0.0);
  EXPECT_DOUBLE_EQ(frame.skeleton->joints[3]->x, 35.0);
  frame.transform(0, 0, 5, 1, word_move | kind_regions);  // no curve kind: curves stay
  EXPECT_DOUBLE_EQ(frame.curves[0]->points[0].x, 5.0);
}

TEST_F(ZVCharacterFrameEmpty, UpdateBBoxUnitesTheCurves) {
  frame.updateBBox();
  EXPECT_EQ(frame.minX, DBL_MAX);  // nothing to unite: the box stays inverted
  EXPECT_EQ(frame.maxY, -DBL_MAX);
  frame.addCurve(line(-50, 2, 3, 4), true);
  frame.addCurve(line(1, -6, 8, 9), true);
  frame.addCurve(line(0, 0, 20, 1), true);
  frame.replaceCurve(nullptr, 0);  // an empty slot adds nothing
  frame.updateBBox();
  double want[4] = {DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (int i : {1, 2}) {
    double b[4];
    frame.curves[i]->getBoundingBox(&b[0], &b[1], &b[2], &b[3]);
    for (int k = 0; k < 2; ++k) want[k] = std::min(want[k], b[k]);
    for (int k = 2; k < 4; ++k) want[k] = std::max(want[k], b[k]);
  }
  EXPECT_EQ(frame.minX, want[0]);
  EXPECT_EQ(frame.minY, want[1]);
  EXPECT_EQ(frame.maxX, want[2]);
  EXPECT_EQ(frame.maxY, want[3]);
  EXPECT_GT(frame.minX, -10.0);
  EXPECT_GT(frame.maxX, 19.0);
}

// ---- Bones -------------------------------------------------------------------------

struct ZVCharacterFrameRigged : ZVCharacterFrameEmpty {
  void SetUp() override {
    addLines(3);
    frame.setSkeleton(chainRig());
    frame.curves[0]->flags |= flag_selected;
    frame.curves[2]->flags |= flag_selected;
    frame.curves[0]->boneIds = {1};
    frame.curves[1]->boneIds = {1, 2};
  }
};

TEST_F(ZVCharacterFrameRigged, MatchCurvesToBonesTakesTheSelectedBones) {
  frame.matchCurvesToBones(0);
  EXPECT_TRUE(frame.curves[0]->boneIds.empty());  // no bone selected
  frame.skeleton->bones[2]->flags |= flag_selected;
  frame.skeleton->bones[0]->flags |= flag_selected;
  frame.matchCurvesToBones(0);
  EXPECT_EQ(frame.curves[0]->boneIds, std::vector<int>({0, 2}));
  EXPECT_EQ(frame.curves[2]->boneIds, std::vector<int>({0, 2}));
  EXPECT_EQ(frame.curves[1]->boneIds, std::vector<int>({1, 2}));  // unselected: kept
}

TEST_F(ZVCharacterFrameRigged, RemoveBoneAddToSelectedCurves) {
  frame.removeBoneAddToSelectedCurves(1);
  EXPECT_EQ(frame.curves[0]->boneIds, std::vector<int>({1}));
  EXPECT_EQ(frame.curves[1]->boneIds, std::vector<int>({2}));
  EXPECT_EQ(frame.curves[2]->boneIds, std::vector<int>({1}));
  frame.removeBoneAddToSelectedCurves(9);  // no such bone: never attached
  EXPECT_EQ(frame.curves[2]->boneIds, std::vector<int>({1}));
  frame.curves[1]->boneIds.push_back(-4);  // a stale id from a file
  frame.removeBoneAddToSelectedCurves(-4);
  EXPECT_EQ(frame.curves[1]->boneIds, std::vector<int>({2}));
}

TEST_F(ZVCharacterFrameRigged, SelectCurvesFromBoneSkipsInvalidCurves) {
  frame.deFlag(kind_curves | flag_selected);
  frame.curves[0]->flags |= flag_invalid;
  frame.selectCurvesFromBone(1);
  EXPECT_FALSE(frame.curves[0]->flags & flag_selected);
  EXPECT_TRUE(frame.curves[1]->flags & flag_selected);
  EXPECT_FALSE(frame.curves[2]->flags & flag_selected);
}

TEST_F(ZVCharacterFrameRigged, CopyCurveBoneRelationKeepsOnlyBonesThisRigHas) {
  ZVCharacterFrame other(level_id);
  other.addCurve(lineAt(0), true);
  other.addCurve(lineAt(1), true);
  other.curves[0]->boneIds = {0};
  frame.copyCurveBoneRelation(&other);  // other has no rig: nothing changes
  EXPECT_EQ(frame.curves[0]->boneIds, std::vector<int>({1}));

  Skeleton* small = new Skeleton();
  small->addPoint(0, new SkRatPoint(0, 0, 0, 1, 1));
  small->addPoint(1, new SkRatPoint(1, 0, 0, 1, 1));
  small->addBone(2, new Bone(small->joints[0], 0, 0, 0, 0, 0, 0, small->joints[1]));
  other.setSkeleton(small);  // bones: slot 2 only
  other.copyCurveBoneRelation(&frame);
  EXPECT_TRUE(other.curves[0]->boneIds.empty());                   // bone 1 missing here
  EXPECT_EQ(other.curves[1]->boneIds, std::vector<int>({2}));      // 1 dropped, 2 kept
  EXPECT_EQ(other.getBone(1), nullptr);
  EXPECT_EQ(other.getBone(2), small->bones[2]);
  EXPECT_EQ(other.getJoint(5), nullptr);
}

TEST_F(ZVCharacterFrameRigged, CountsForTheWriter) {
  frame.skeleton->addPath(1, new Path());
  frame.replaceCurve(nullptr, 1);
  frame.addRegion(regionOver({0}));
  EXPECT_EQ(frame.getNumValidCurves(), 2);
  EXPECT_EQ(frame.getNumValidRegions(), 1);
  EXPECT_EQ(frame.getNumValidBones(), 3);
  EXPECT_EQ(frame.getNumValidJoints(), 4);
  EXPECT_EQ(frame.getNumValidPaths(), 1);
  EXPECT_EQ(frame.getSkeletonJointEnd() - frame.getSkeletonJointBegin(), 4);
  EXPECT_EQ(frame.getBSplineEnd() - frame.getBSplineBegin(), 3);
}

}  // namespace
