#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "model/levels.h"
#include "support/fake_model_host.h"
#include "support/test_level.h"

namespace {

// Every entry is a key naming a frame of the level (each at most once) or an
// in-between strictly inside (0, tweenScale).
::testing::AssertionResult isWellFormed(TestLevel& level) {
  std::set<int> ids;
  for (ZVBaseFrame* f : level.keyFrames) ids.insert(f->keyId);
  std::set<int> seen;
  for (int pos = 0; pos < level.getLength(); pos++) {
    int e = level.timeline[pos];
    if (e >= level.keyBase) {
      int id = e - level.keyBase;
      if (!ids.count(id))
        return ::testing::AssertionFailure() << "key " << id << " at " << pos << " has no frame";
      if (!seen.insert(id).second)
        return ::testing::AssertionFailure() << "key " << id << " placed twice";
    } else if (e <= 0 || e >= level.tweenScale) {
      return ::testing::AssertionFailure() << "in-between " << e << " at " << pos;
    }
  }
  return ::testing::AssertionSuccess();
}

// Entries equal, in-betweens within tol.
void expectTimeline(const TestLevel& level, const std::string& want, int tol) {
  TestLevel expected(0, false);
  setTimeline(expected, want);
  ASSERT_EQ(level.getLength(), expected.getLength()) << timelineText(level);
  for (int i = 0; i < level.getLength(); i++)
    EXPECT_NEAR(level.timeline[i], expected.timeline[i], tol)
        << "at " << i << ": " << timelineText(level) << " want " << want;
}

}  // namespace

TEST(ZVBaseObjectInsertKeyFrame, PlacesKeysAndFillsGaps) {
  struct Case {
    const char* name;
    const char* before;
    int keyId, pos, want;
    const char* after;
  };
  const Case cases[] = {
      {"gap of 3 past the end", "K0 5000 K1 5000 K2", 7, 8, 1,
       "K0 5000 K1 5000 K2 2500 5000 7500 K7"},
      {"gap of 5 uses c = tweenScale / (gap + 1)", "K0", 1, 6, 1,
       "K0 1666 3332 4998 6664 8330 K1"},
      {"at length appends", "K0 5000 K1", 2, 3, 1, "K0 5000 K1 K2"},
      {"in front of a run keeps its values", "K0 2500 5000 7500 K1", 2, 2, 1,
       "K0 2500 K2 5000 7500 K1"},
      {"drops in-betweens that then hang", "3000 K0 5000 K1 7000", 2, 2, 1,
       "K0 K2 5000 K1"},
      {"into an empty timeline", "", 0, 0, 1, "K0"},
      {"negative position", "K0 5000 K1", 2, -1, 0, "K0 5000 K1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestLevel level(0, false);
    setTimeline(level, c.before);
    if (!level.getKeyFrame(c.keyId)) {
      auto* f = new TestFrame(0);
      f->keyId = c.keyId;
      level.keyFrames.push_back(f);
    }
    int resets = level.resetCount;
    EXPECT_EQ(level.insertKeyFrame(c.keyId, c.pos), c.want);
    EXPECT_EQ(timelineText(level), c.after);
    EXPECT_EQ(level.resetCount - resets, c.want);  // resetInterp on success only
  }
}

// A gap at least as long as the tween scale has no distinct values left: the
// plain steps 1, 2, ..., gap would reach and pass the next key.
TEST(ZVBaseObjectInsertKeyFrame, LongGapStaysBelowTheTweenScale) {
  TestLevel level(0);
  level.tweenScale = 4;
  level.addKeyFrame(new TestFrame(0));
  EXPECT_EQ(level.insertKeyFrame(1, 6), 1);
  EXPECT_EQ(timelineText(level), "K0 1 2 3 3 3 K1");
  EXPECT_TRUE(isWellFormed(level));
}

TEST(ZVBaseObjectInsertKeyFrame, RefusesPositionsPastTheMaximumLength) {
  FakeModelHost host;
  host.maxTimeLength = 10;
  ModelHostGuard guard(&host);
  TestLevel level(0);
  level.addKeyFrame(new TestFrame(0));
  EXPECT_EQ(level.insertKeyFrame(1, 10), 0);
  EXPECT_EQ(timelineText(level), "K0");
  EXPECT_EQ(level.insertKeyFrame(1, 9), 1);
  EXPECT_EQ(level.getLength(), 10);
  level.addKeyFrame(new TestFrame(0));
  EXPECT_EQ(level.insertKeyFrame(2, 3), 0);  // inside, but the level is full
  EXPECT_EQ(level.getLength(), 10);
}

TEST(ZVBaseObjectDeleteFrame, RemovesEntriesAndRespacesMergedRuns) {
  struct Case {
    const char* name;
    const char* before;
    int pos;
    const char* after;
    int framesLeft;
  };
  const Case cases[] = {
      {"an in-between only", "K0 2500 5000 7500 K1", 2, "K0 2500 7500 K1", 2},
      {"first key drops the leading run", "K0 5000 K1 5000 K2", 0, "K1 5000 K2", 2},
      {"middle key merges and respaces evenly", "K0 3333 6666 K1 5000 K2", 3,
       "K0 2500 5000 7500 K2", 2},
      {"last key drops the trailing run", "K0 5000 K1", 2, "K0", 1},
      {"outside", "K0 5000 K1", 3, "K0 5000 K1", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestLevel level(0, false);
    setTimeline(level, c.before);
    level.deleteFrame(c.pos);
    expectTimeline(level, c.after, 1);  // even respacing may truncate to one less
    EXPECT_EQ(static_cast<int>(level.keyFrames.size()), c.framesLeft);
    EXPECT_TRUE(isWellFormed(level));
  }
}

TEST(ZVBaseObjectReplaceTweenWithFrame, ReexpressesNeighboursAgainstTheNewKey) {
  struct Case {
    const char* name;
    const char* before;
    int pos;
    const char* after;
  };
  const Case cases[] = {
      {"middle of three", "K0 2500 5000 7500 K1", 2, "K0 5000 K2 5000 K1"},
      {"first of three", "K0 2500 5000 7500 K1", 1, "K0 K2 3333 6666 K1"},
      {"hanging run after the last key", "K0 4000 8000", 1, "K0 K2 6666"},
      {"a key: unchanged", "K0 5000 K1", 2, "K0 5000 K1"},
      {"outside: unchanged", "K0 5000 K1", 7, "K0 5000 K1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestLevel level(0, false);
    setTimeline(level, c.before);
    level.addKeyFrame(new TestFrame(0));  // id 2 (or next) for the new key
    testing::internal::CaptureStdout();
    level.replaceTweenWithFrame(c.pos, 2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(timelineText(level), c.after);
    std::string want;
    if (std::string(c.name) == "a key: unchanged")
      want = "ERROR in ZVObject::replaceTweenWithFrame(). pos: 2 does not contain a tween\n";
    EXPECT_EQ(out, want);
  }
}

// In-betweens of 0 or of the tween scale come only from malformed or loaded
// timelines; the rescale must neither divide by zero nor leave them there.
TEST(ZVBaseObjectReplaceTweenWithFrame, ZeroOrFullValueDoesNotDivideByZero) {
  struct Case {
    const char* before;
    const char* after;  // x taken as 1 resp. tweenScale - 1
  };
  const Case cases[] = {{"K0 0 0 5000 K1", "K0 1 K2 4999 K1"},
                        {"K0 5000 10000 10000 K1", "K0 5000 K2 9999 K1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    TestLevel level(0, false);
    setTimeline(level, c.before);
    level.addKeyFrame(new TestFrame(0));
    level.replaceTweenWithFrame(2, 2);
    EXPECT_EQ(timelineText(level), c.after);
    EXPECT_TRUE(isWellFormed(level));
  }
}

// A tween scale below 2 (a file may hold any) leaves no value strictly
// between 0 and tweenScale. Regression: replaceTweenWithFrame divided
// 0 by tweenScale - x = 0 at a tween scale of 1 and converted the NaN to an
// integer. Every edit that writes or rescales in-betweens is refused.
TEST(ZVBaseObjectTweenScaleBelowTwo, NoRoomForInBetweensRefusesTheirEdits) {
  for (int scale : {1, 0, -1, INT_MIN}) {
    SCOPED_TRACE(scale);
    const char* before = "K0 1 1 K1";
    TestLevel level(0, false);
    setTimeline(level, before);
    level.tweenScale = scale;
    level.addKeyFrame(new TestFrame(0));  // id 2
    testing::internal::CaptureStdout();
    level.replaceTweenWithFrame(1, 2);  // the later run divided by tweenScale - 1
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(timelineText(level), before);
    level.deleteKeyFrame(level.frame(2));
    level.tweenToKey(2);
    EXPECT_EQ(level.keyFrames.size(), 2u);  // no key made that could not be placed
    EXPECT_EQ(timelineText(level), before);
    level.frame(0)->timing.setPoint(1, 0.0, 0.0, 0.0, 1.0);
    level.setTimingFromCurve(level.frame(0));
    level.setTweenValue(1, 5);
    EXPECT_EQ(level.addTween(1, 5), 0);
    EXPECT_EQ(timelineText(level), before);
    level.addKeyFrame(new TestFrame(0));
    EXPECT_EQ(level.insertKeyFrame(3, 6), 0);  // past the end: the gap needs in-betweens
    EXPECT_EQ(timelineText(level), before);
    EXPECT_EQ(level.insertKeyFrame(3, 4), 1);  // at the end: no in-between written
    EXPECT_EQ(timelineText(level), "K0 1 1 K1 K3");
    level.deleteFrame(3);  // respaces the run after K0: refused, the key still goes
    EXPECT_EQ(timelineText(level), "K0 1 1 K3");
  }
}

TEST(ZVBaseObjectSetTimingFromCurve, SpacesRunFromTheKeysCurve) {
  TestLevel level(0, false);
  setTimeline(level, "K0 1 1 1 K1 5000 K2");
  level.setTimingFromCurve(level.frame(0));
  expectTimeline(level, "K0 2406 5000 7593 K1 5000 K2", 1);  // the default ease
  level.resetTiming(2);
  expectTimeline(level, "K0 2500 5000 7500 K1 5000 K2", 1);
  level.setTimingFromCurve(level.frame(2));  // nothing follows K2
  level.setTimingFromCurve(nullptr);
  expectTimeline(level, "K0 2500 5000 7500 K1 5000 K2", 1);
}

// Strong ease-in and ease-out curves put X(k / (n + 1)) within 1 / tweenScale
// of 0 or 1; truncation would give 0, and overshooting curves go beyond.
TEST(ZVBaseObjectSetTimingFromCurve, ExtremeCurvesKeepValuesInside) {
  struct Case {
    const char* name;
    double x1, x2;  // inner control points (x1, 0), (x2, 1)
  };
  const Case cases[] = {{"ease in", 0.0, 0.0}, {"ease out", 1.0, 1.0}, {"overshoot", -2.0, 3.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestLevel level(0, false);
    std::string text = "K0";
    for (int i = 0; i < 99; i++) text += " 5000";
    setTimeline(level, text + " K1");
    BezCurve& timing = level.frame(0)->timing;
    timing.setPoint(1, c.x1, 0.0, 0.0, 1.0);
    timing.setPoint(2, c.x2, 1.0, 0.0, 1.0);
    level.setTimingFromCurve(level.frame(0));
    EXPECT_TRUE(isWellFormed(level)) << timelineText(level);
  }
}

TEST(ZVBaseObjectQueries, AnswerOnAFixtureWithHangingRuns) {
  TestLevel level(0, false);
  setTimeline(level, "3000 6000 K0 2500 5000 K1 7000");
  struct Case {
    int pos, isKey, keyPos, nextKeyPos;
    const char* tweens;  // positions listed by getTweens
  };
  const Case cases[] = {
      {-1, 0, -1, 2, ""},  {0, 0, 0, 2, "1 "}, {2, 1, 2, 5, "3 4 "}, {3, 0, 2, 5, "3 4 "},
      {5, 1, 5, 5, "6 "},  {6, 0, 5, 6, "6 "}, {7, 0, 6, 6, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    EXPECT_EQ(level.isKey(c.pos), c.isKey);
    EXPECT_EQ(level.getKeyPos(c.pos), c.keyPos);
    EXPECT_EQ(level.getNextKeyPos(c.pos), c.nextKeyPos);
    std::vector<int> values, positions;
    int n = level.getTweens(c.pos, &values, &positions);
    std::string listed;
    for (int p : positions) listed += std::to_string(p) + " ";
    EXPECT_EQ(listed, c.tweens);
    EXPECT_EQ(n, static_cast<int>(positions.size()));
    for (size_t i = 0; i < positions.size(); i++) EXPECT_EQ(values[i], level.timeline[positions[i]]);
  }
  EXPECT_EQ(level.getKeyFrameFromTimeline(1), nullptr);
  EXPECT_EQ(level.getKeyFrameFromTimeline(4), level.frame(0));
  EXPECT_EQ(level.getNextKeyFrameFromTimeline(0), level.frame(0));
  EXPECT_EQ(level.getNextKeyFrameFromTimeline(5), nullptr);
  EXPECT_EQ(level.getNextKeyFrame(level.frame(0)), level.frame(1));
  EXPECT_EQ(level.getTimelinePosFromFrame(1), 5);
  EXPECT_EQ(level.getTimelinePosFromFrame(5), -1);
}

TEST(ZVBaseObjectGetTweens, ListsLongRunsWhole) {
  TestLevel level(0, false);
  std::string text = "K0";
  for (int i = 0; i < 1000; i++) text += " 5000";
  setTimeline(level, text + " K1");
  std::vector<int> positions;
  EXPECT_EQ(level.getTweens(500, nullptr, &positions), 1000);
  EXPECT_EQ(positions.back(), 1000);
}

TEST(ZVBaseObjectGetKeyFrame, ReportsMissingIdsAndNullEntries) {
  TestLevel level(0, false);
  setTimeline(level, "K0");
  testing::internal::CaptureStdout();
  EXPECT_EQ(level.getKeyFrame(3), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in ZVObject::getKeyFrame(). Frame 3 NOT FOUND in the list key_frames.\n"
            " This may hurt the program. Have Orvel K. Brask check it out.\n");
  level.keyFrames.insert(level.keyFrames.begin(), nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(level.getKeyFrame(0), level.keyFrames[1]);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in ZVObject::getKeyFrame(). Null Frame found in the list key_frames.\n"
            " This won't hurt the program, but it shouldn't be there. Have Orvel K. Brask "
            "check it out.\n");
  level.keyFrames.erase(level.keyFrames.begin());
}

TEST(ZVBaseObjectAddNewKey, RefusedAtTheMaximumLength) {
  FakeModelHost host;
  host.maxTimeLength = 3;
  ModelHostGuard guard(&host);
  TestLevel level(0, false);
  setTimeline(level, "K0 5000");
  EXPECT_EQ(level.addNewKeyToEnd(), 1);
  EXPECT_EQ(timelineText(level), "K0 5000 K1");
  testing::internal::CaptureStdout();
  EXPECT_EQ(level.addNewKeyToEnd(), 0);  // silent at the limit
  EXPECT_EQ(level.addNewKeyAt(1), 0);
  EXPECT_EQ(level.addTween(1, 5000), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(timelineText(level), "K0 5000 K1");
  EXPECT_EQ(level.keyFrames.size(), 2u);

  level.deleteFrame(1);  // length 2: one more fits, but not at position 5
  testing::internal::CaptureStdout();
  EXPECT_EQ(level.addNewKeyAt(5), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "DBGv00 fail to insert at 5\n");
  EXPECT_EQ(level.keyFrames.size(), 2u);  // the new frame was deleted
  EXPECT_EQ(level.addNewKeyAt(2), 1);
  EXPECT_EQ(timelineText(level), "K0 K1 K2");
}

TEST(ZVBaseObjectAddKeyFrame, TakesFramesOfItsKindOnly) {
  TestLevel level(0, false);
  setTimeline(level, "K4 K2");
  auto* f = new TestFrame(7);
  f->flags = flag_computed | flag_selected;
  EXPECT_EQ(level.addKeyFrame(f), 1);
  EXPECT_EQ(f->keyId, 5);
  EXPECT_EQ(f->flags, flag_selected);
  TestFrame other(0);
  other.kind = level_kind_camera;
  EXPECT_EQ(level.addKeyFrame(&other), 0);
  EXPECT_EQ(level.addKeyFrame(nullptr), 0);
  EXPECT_EQ(level.keyFrames.size(), 3u);

  TestFrame* copied = level.frame(2);
  copied->value = 42.0;
  EXPECT_EQ(level.addCopyKeyFrameAt(copied, 4), 1);
  EXPECT_EQ(timelineText(level), "K4 K2 3333 6666 K6");
  EXPECT_EQ(level.frame(6)->value, 42.0);
  EXPECT_EQ(level.addCopyKeyFrameAt(&other, 5), 0);
}

TEST(ZVBaseObjectAddTween, InsertsKeptInsideTheTweenScale) {
  TestLevel level(0, false);
  setTimeline(level, "K0 5000 K1");
  EXPECT_EQ(level.addTween(1, 2500), 1);
  EXPECT_EQ(level.addTween(1, 0), 1);  // the timeline window's v / 2 of v = 1
  EXPECT_EQ(level.addTween(4, 10000), 1);
  EXPECT_EQ(level.addTween(9, 5000), 0);  // beyond the end
  EXPECT_EQ(timelineText(level), "K0 1 2500 5000 9999 K1");
  level.setTweenValue(2, -5);
  level.setTweenValue(9, 5000);  // outside: nothing
  EXPECT_EQ(timelineText(level), "K0 1 1 5000 9999 K1");
}

TEST(ZVBaseObjectTweenToKey, TurnsAComputedInBetweenIntoAKey) {
  TestLevel level(0, false);
  setTimeline(level, "K0 2500 5000 7500 K1");
  level.frame(1)->value = 10.0;
  level.tweenToKey(2);
  EXPECT_EQ(timelineText(level), "K0 5000 K2 5000 K1");
  ASSERT_NE(level.frame(2), nullptr);
  EXPECT_DOUBLE_EQ(level.frame(2)->value, 5.0);
  EXPECT_EQ(level.frame(2)->flags & flag_computed, 0u);

  for (const char* before : {"K0 5000 K1", "5000 K0 5000"}) {  // at a key; no key before
    SCOPED_TRACE(before);
    setTimeline(level, before);
    level.tweenToKey(before[0] == 'K' ? 2 : 0);
    EXPECT_EQ(timelineText(level), before);
    EXPECT_EQ(level.keyFrames.size(), before[0] == 'K' ? 2u : 1u);
  }
}

TEST(ZVBaseObjectFlags, LevelBitNeededForTheLevelFrameBitsForFrames) {
  struct Case {
    unsigned word, levelFlags, frameFlags;
  };
  const Case cases[] = {
      {0x4001, 0x4001, 0}, {0x4000, 0, 0}, {0x4002, 0, 0x4002}, {0x4003, 0x4003, 0x4003}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    TestLevel level(0);
    level.addFlag(c.word);
    EXPECT_EQ(level.flags, c.levelFlags);
    EXPECT_EQ(level.frame(0)->flags, c.frameFlags);
    level.deFlag(c.word);
    EXPECT_EQ(level.flags, 0u);
    EXPECT_EQ(level.frame(0)->flags, 0u);
  }
}

TEST(ZVBaseObjectSetLayerKey, ReportsOnlyChanges) {
  TestLevel level(0, false);
  setTimeline(level, "K0 5000 K1");
  struct Step {
    int pos, want;
  };
  const Step steps[] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}, {2, 1}, {3, 0}, {-1, 0}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.pos);
    EXPECT_EQ(level.setLayerKey(s.pos), s.want);
  }
  EXPECT_EQ(level.layerKeyId, 1);
  EXPECT_TRUE(level.layerKeyExact);
}

TEST(ZVBaseObjectSetName, KeepsLettersAndDigitsUpTo254) {
  TestLevel level(3);
  level.setName("walk cycle-2!");
  EXPECT_EQ(level.name, "walk_cycle_2_");
  level.setName(std::string(300, 'a').c_str());
  EXPECT_EQ(level.name, std::string(254, 'a'));
}

TEST(ZVBaseObjectSave, ReportsAFileThatCannotBeOpened) {
  TestLevel level(3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(level.save("/nonexistent_dir/x.zvl"), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "ERROR: Could not open file '/nonexistent_dir/x.zvl'\n");
  EXPECT_EQ(level.fileName, "/nonexistent_dir/x.zvl");

  struct CutShort : TestLevel {
    CutShort() : TestLevel(4) {}
    int saveFptr(FILE*) override { return 0; }  // met a null key frame
  };
  std::string path = testing::TempDir() + "levels_save_test.zvl";
  CutShort broken;
  EXPECT_EQ(broken.save(path.c_str()), 0);
  EXPECT_EQ(level.save(path.c_str()), 1);
  std::remove(path.c_str());
}

TEST(ZVBaseObject, BaseDefaults) {
  struct Bare : ZVBaseObject {
    explicit Bare(int id) : ZVBaseObject(id) {}
    int copy(ZVBaseObject*) override { return 0; }
    ZVBaseObject* getCopy(int) override { return nullptr; }
    ZVBaseFrame* getNewFrame() override { return nullptr; }
    int loadFptr(FILE*) override { return 0; }
    int saveFptr(FILE*) override { return 0; }
  };
  Bare level(7);
  EXPECT_EQ(level.name, "base_7");
  EXPECT_EQ(level.fileName, "base_007.zvo");
  TestFrame f(0);
  double x = 0, y = 0;
  f.timing.getXYFromT(&x, &y, 0.5);
  EXPECT_DOUBLE_EQ(x, 0.5);
}

// Random edit sequences from every timeline edit, with extreme and invalid
// values: the timeline stays well formed after each edit.
TEST(ZVBaseObjectTimelineProperty, RandomEditsKeepTheTimelineWellFormed) {
  FakeModelHost host;
  host.maxTimeLength = 120;
  ModelHostGuard guard(&host);
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> op(0, 9), posDist(-2, 125), valueDist(-100, 10100);
  std::uniform_real_distribution<double> ctrl(-2.0, 3.0);
  for (int run = 0; run < 40; run++) {
    TestLevel level(0);
    for (int step = 0; step < 60; step++) {
      int pos = posDist(rng);
      switch (op(rng)) {
        case 0: level.addNewKeyAt(pos); break;
        case 1: level.addNewKeyToEnd(); break;
        case 2: level.deleteFrame(pos); break;
        case 3: level.addTween(pos, valueDist(rng)); break;
        case 4: level.setTweenValue(pos, valueDist(rng)); break;
        case 5: level.tweenToKey(pos); break;
        case 6: {
          ZVBaseFrame* key = level.getKeyFrameFromTimeline(pos);
          if (key) {
            key->timing.setPoint(1, ctrl(rng), 0.0, 0.0, 1.0);
            key->timing.setPoint(2, ctrl(rng), 1.0, 0.0, 1.0);
            level.setTimingFromCurve(key);
          }
          break;
        }
        case 7: level.resetTiming(pos); break;
        case 8: {
          auto* f = new TestFrame(0);
          level.addKeyFrame(f);
          if (!level.insertKeyFrame(f->keyId, pos)) level.deleteKeyFrame(f);
          break;
        }
        default:
          if (!level.isKey(pos) && pos >= 0 && pos < level.getLength()) {
            auto* f = new TestFrame(0);
            level.addKeyFrame(f);
            level.replaceTweenWithFrame(pos, f->keyId);
          }
          break;
      }
      ASSERT_TRUE(isWellFormed(level)) << "run " << run << " step " << step << ": "
                                       << timelineText(level);
      ASSERT_LE(level.getLength(), host.maxTimeLength);
    }
  }
}
