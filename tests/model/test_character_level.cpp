// Clean-up levels: making and copying, whole-level edits, skinning checks and
// the queries of the line recorder and onion skin.
#include <gtest/gtest.h>

#include <string>

#include "model/levels.h"
#include "support/character_scenes.h"

using namespace charscenes;

TEST(ZVCharacterObjectMake, NewLevelHasOneKeyAndDefaults) {
  ZVCharacterObject level(3);
  EXPECT_EQ(level.kind, level_kind_cleanup);
  EXPECT_EQ(level.name, "CLEAN_UP");
  EXPECT_EQ(level.fileName, "clean_up_003.zvl");
  EXPECT_EQ(level.interpMode, 2);
  EXPECT_EQ(level.timeline, std::vector<int>{100000});
  ASSERT_NE(key(level, 0), nullptr);
  ASSERT_NE(level.interpFrame, nullptr);
  EXPECT_EQ(level.interpFrame->flags, 0u);
}

TEST(ZVCharacterObjectCopy, CopiesFramesPaletteAndTimelineUnderOwnId) {
  ZVCharacterObject src(1);
  addSecondKey(src, 2);
  key(src, 1)->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
  src.palette.push_back(Color(1, 2, 3, 4));
  src.interpMode = 1;
  src.flags = flag_hidden;
  ZVBaseObject* dup = src.getCopy(7);
  ZVCharacterObject* copy = dynamic_cast<ZVCharacterObject*>(dup);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "CLEAN_UP");
  EXPECT_EQ(copy->fileName, "clean_up_7.zvl");
  EXPECT_EQ(copy->timeline, src.timeline);
  EXPECT_EQ(copy->interpMode, 1);
  EXPECT_EQ(copy->flags, flag_hidden);
  ASSERT_EQ(copy->palette.size(), 1u);
  EXPECT_EQ(copy->palette[0].blue, 3);
  ZVCharacterFrame* f = key(*copy, 1);
  ASSERT_NE(f, nullptr);
  EXPECT_NE(f, key(src, 1));
  EXPECT_EQ(f->levelId, 7);
  ASSERT_NE(f->getCurve(0), nullptr);
  // Its layer nodes name the copy, so the scene's element list finds its curves.
  EXPECT_NE(f->layers.findNode(kind_curves, 0, 7), nullptr);
  // In-betweens of the copy are its own.
  ASSERT_NE(copy->getFrameFromTimeline(1), nullptr);
  EXPECT_EQ(copy->getFrameFromTimeline(1), copy->interpFrame);
  delete dup;
}

TEST(ZVCharacterObjectCopy, RefusesOtherKinds) {
  ZVCharacterObject level(1);
  addSecondKey(level, 1);
  ZVCameraObject camera(2);
  EXPECT_EQ(level.copy(&camera), 0);
  EXPECT_EQ(level.copy(nullptr), 0);
  EXPECT_EQ(level.timeline.size(), 3u);
  EXPECT_EQ(level.keyFrames.size(), 2u);
}

TEST(ZVCharacterObjectHasValidCurves, KeysInBetweensAndOutside) {
  ZVCharacterObject level(0);
  addSecondKey(level, 1);
  key(level, 1)->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
  struct Case {
    const char* name;
    int pos;
    int want;
  };
  const Case cases[] = {{"before", -1, 0}, {"first key, no curve", 0, 0}, {"in-between", 1, 1},
                        {"key with a curve", 2, 1}, {"after", 3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(level.hasValidCurves(c.pos), c.want);
  }
  // The first key (entry equal to the key base) with only an invalid curve.
  BSpline* bad = makeCurve(wave(6, 0, 0, 10, 3, 0));
  bad->flags |= flag_invalid;
  key(level, 0)->addCurve(bad, true);
  EXPECT_EQ(level.hasValidCurves(0), 0);
  key(level, 0)->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
  EXPECT_EQ(level.hasValidCurves(0), 1);
}

TEST(ZVCharacterObjectGetNumUnorderedCurves, CountsLinesStillToDraw) {
  ZVCharacterObject level(0);
  addSecondKey(level, 1);
  ZVCharacterFrame* k = key(level, 0);
  ZVCharacterFrame* l = key(level, 1);
  for (int i = 0; i < 4; i++) k->addCurve(makeCurve(wave(6, 0, 10.0 * i, 10, 3, 0)), i != 2);
  // k numbers 0, 1, -2, 2; l has drawn line 0 only.
  l->replaceCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), 0);
  EXPECT_EQ(level.getNumUnorderedCurves(0, 2), 2);
  EXPECT_EQ(level.getNumUnorderedCurves(0, -5), 3);  // no key there: every numbered line
  EXPECT_EQ(level.getNumUnorderedCurves(-1, 2), 0);
}

TEST(ZVCharacterObjectEdits, TransformSkipsHiddenAndLockedFrames) {
  ZVCharacterObject level(0);
  addSecondKey(level, 1);
  ZVCharacterFrame* a = key(level, 0);
  ZVCharacterFrame* b = key(level, 1);
  a->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
  b->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
  b->flags |= flag_locked;
  level.getFrameFromTimeline(1);
  ASSERT_NE(level.keyA, nullptr);
  level.transform(0, 0, 7, 0, word_move | kind_curves);
  EXPECT_DOUBLE_EQ(a->curves[0]->points[0].x, 7.0);
  EXPECT_DOUBLE_EQ(b->curves[0]->points[0].x, 0.0);
  EXPECT_EQ(level.keyA, nullptr);
}

TEST(ZVCharacterObjectEdits, DeleteElementsNeedsElementKind) {
  ZVCharacterObject level(0);
  addSecondKey(level, 1);
  for (int k = 0; k < 2; k++) {
    key(level, k)->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
    key(level, k)->curves[0]->flags |= flag_selected;
  }
  level.deleteElements(flag_selected | kind_frame);  // no element kind: nothing
  EXPECT_NE(key(level, 1)->getCurve(0), nullptr);
  level.deleteElements(flag_selected | kind_curves);
  EXPECT_EQ(key(level, 0)->getCurve(0), nullptr);
  EXPECT_EQ(key(level, 1)->getCurve(0), nullptr);
}

TEST(ZVCharacterObjectEdits, MakeAllRegionsSameFromReference) {
  ZVCharacterObject level(0);
  addSecondKey(level, 1);
  ZVBaseFrame* f = level.getNewFrame();
  level.addKeyFrame(f);
  level.insertKeyFrame(f->keyId, 4);
  key(level, 1)->addRegion(new BSRegion(-1, 0, 0, 10, 0, 0, 255));
  key(level, 1)->addRegion(new BSRegion(-1, 0, 0, 20, 0, 0, 255));
  key(level, 2)->addRegion(new BSRegion(-1, 0, 0, 99, 0, 0, 255));
  level.makeAllRegionsSame(-1);  // key 1 has the most region slots
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE(k);
    ASSERT_EQ(key(level, k)->regions.size(), 2u);
    EXPECT_EQ(key(level, k)->regions[1]->fillColor.red, 20);
  }
  key(level, 2)->regions[0]->fillColor.setValues(55, 0, 0, 255);
  level.makeAllRegionsSame(4);  // key 2 at position 4
  EXPECT_EQ(key(level, 0)->regions[0]->fillColor.red, 55);
}

TEST(ZVCharacterObjectHasSameSkinning, Cases) {
  ZVCharacterObject level(0);
  addSecondKey(level, 1);
  ZVCharacterFrame* a = key(level, 0);
  ZVCharacterFrame* b = key(level, 1);
  EXPECT_EQ(level.hasSameSkinning(a, nullptr), 0);
  EXPECT_EQ(level.hasSameSkinning(a, b), 1);  // neither rigged
  b->setSkeleton(makeRig({{0, 0}, {1, 0}}, {{0, 1}}));
  EXPECT_EQ(level.hasSameSkinning(a, b), 0);
  EXPECT_EQ(level.hasSameSkinning(b, a), 0);
  a->setSkeleton(makeRig({{0, 0}, {1, 0}}, {{0, 1}}));
  a->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
  b->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
  a->curves[0]->addBone(0);
  EXPECT_EQ(level.hasSameSkinning(a, b), 0);
  b->curves[0]->addBone(0);
  EXPECT_EQ(level.hasSameSkinning(a, b), 1);
}

TEST(ZVCharacterObjectEnsureSkeleton, NothingWithoutJoints) {
  ZVCharacterObject level(0);
  addSecondKey(level, 1);
  key(level, 1)->addCurve(makeCurve(wave(6, 0, 0, 10, 3, 0)), true);
  level.ensureSkeleton(nullptr);
  EXPECT_EQ(key(level, 0)->skeleton, nullptr);
  EXPECT_EQ(key(level, 1)->skeleton, nullptr);
}

TEST(ZVCharacterObjectEnsureSkeleton, RigsEveryFrameFromTheRiggedOne) {
  ZVCharacterObject level(0);
  addSecondKey(level, 1);
  ZVCharacterFrame* a = key(level, 0);
  ZVCharacterFrame* b = key(level, 1);
  Pts pts = {{-5, 4}, {20, -6}, {40, 7}, {60, -5}, {80, 6}, {105, -3}};
  a->addCurve(makeCurve(pts), true);
  b->addCurve(makeCurve(mapped(pts, [](Pt p) { return Pt{p.first + 10, p.second + 5}; })), true);
  a->setSkeleton(makeRig({{0, 0}, {100, 0}}, {{0, 1}}));
  a->curves[0]->addBone(0);
  level.ensureSkeleton(nullptr);
  ASSERT_NE(b->skeleton, nullptr);
  EXPECT_EQ(b->getNumValidJoints(), 2);
  EXPECT_EQ(b->curves[0]->boneIds, std::vector<int>{0});
  EXPECT_NEAR(b->skeleton->joints[1]->x, 110.0, 1e-6);
  EXPECT_NEAR(b->skeleton->joints[1]->y, 5.0, 1e-6);
  EXPECT_EQ(level.hasSameSkinning(a, b), 1);
}
