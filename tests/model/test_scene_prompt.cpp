#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/scene.h"
#include "support/character_scenes.h"
#include "support/hosted_scene.h"

namespace {

// The clean-up level of the default new scene, current, with keys at the
// given positions (key 0 at position 0 is there already); curves are added
// per test.
class ScenePromptTest : public testing::Test, protected DefaultScene {
protected:
  void SetUp() override {
    s.setCurrObject(1);
  }
  ZVCharacterObject* level() { return s.getCharacterObject(1); }
  ZVCharacterFrame* keyAt(int pos) {
    return dynamic_cast<ZVCharacterFrame*>(level()->getKeyFrameFromTimeline(pos));
  }
  void addKeyAt(int pos) {
    ZVBaseFrame* f = level()->getNewFrame();
    level()->addKeyFrame(f);
    level()->insertKeyFrame(f->keyId, pos);
    s.update(1);
  }
  static BSpline* line(double y) {
    return charscenes::makeCurve({{0, y}, {10, y}, {20, y}, {30, y}});
  }
};

TEST_F(ScenePromptTest, PromptWalksTheSourceLinesInDrawingOrderAndWraps) {
  for (int i = 0; i < 3; i++) keyAt(0)->addCurve(line(10.0 * i), true);
  addKeyAt(4);
  s.setDstPos(4);
  ASSERT_EQ(s.advancePromptCurve(0), 1);
  EXPECT_EQ(s.srcPos, 0);
  std::vector<int> walked{s.promptId};
  for (int i = 0; i < 3; i++) {
    EXPECT_EQ(s.advancePromptCurve(1), 1);
    walked.push_back(s.promptId);
  }
  EXPECT_EQ(walked, (std::vector<int>{0, 1, 2, 0}));
  EXPECT_EQ(s.advancePromptCurve(-1), 1);
  EXPECT_EQ(s.promptId, 2);  // back from the first line wraps to the last
  EXPECT_EQ(s.getLinePrompt(), keyAt(0)->getCurve(2));
  char name[layer_name_size];
  s.getPromptName(name);
  EXPECT_STRNE(name, "none");

  // Drawing line 2 in the current key (the ink tool's replace) and skipping
  // line 0 leave line 1 as the only one to draw.
  ASSERT_EQ(s.replaceCurrCurve(line(99)), 1);
  EXPECT_EQ(keyAt(4)->getCurve(2)->points[0].y, 99.0);
  s.promptId = 0;
  EXPECT_EQ(s.skipPromptCurve(), 1);
  EXPECT_EQ(s.promptId, 1);
  int remaining = -1;
  s.getPromptLinesRemaining(&remaining);
  EXPECT_EQ(remaining, 1);
  // Line 1 drawn too: nothing is left to prompt.
  s.replaceCurrCurve(line(98));
  EXPECT_EQ(s.advancePromptCurve(1), 0);

  s.promptId = 50;
  s.getPromptName(name);
  EXPECT_STREQ(name, "none");
}

TEST_F(ScenePromptTest, NoPromptMovesAtAnInBetween) {
  keyAt(0)->addCurve(line(0), true);
  addKeyAt(4);
  s.setDstPos(2);
  ASSERT_TRUE(s.dstIsTween);
  s.promptId = 0;
  EXPECT_EQ(s.advancePromptCurve(1), 0);
  EXPECT_EQ(s.promptId, 0);
  EXPECT_EQ(s.skipPromptCurve(), 0);
}

TEST_F(ScenePromptTest, SkipPastTheLastKeyMakesAKeyThere) {
  keyAt(0)->addCurve(line(0), true);
  keyAt(0)->addCurve(line(10), true);
  s.setDstPos(6);  // the level has one frame: position 6 lies past its end
  s.srcPos = 0;
  s.promptId = 0;
  EXPECT_EQ(s.skipPromptCurve(), 1);
  EXPECT_EQ(level()->isKey(6), 1);
  EXPECT_EQ(keyAt(6)->getDrawOrder(0), draw_order_unordered);
  EXPECT_EQ(s.promptId, 1);
}

// Onion behind 1; the current key at 10, a key at 6 without lines and one at 2
// with lines: key 6 uses up the count, so key 2 is a source only when pinned.
TEST_F(ScenePromptTest, SourceBeyondTheOnionCountMustBePinned) {
  addKeyAt(2);
  addKeyAt(6);
  addKeyAt(10);
  keyAt(2)->addCurve(line(0), true);
  host.onionBehindValue = 1;
  host.onionAheadValue = 1;
  EXPECT_EQ(s.setOnionSrcPos(10), 0);
  EXPECT_EQ(s.srcPos, 10);
  keyAt(2)->flags |= flag_onion_pinned;
  EXPECT_EQ(s.setOnionSrcPos(10), 1);
  EXPECT_EQ(s.srcPos, 2);
  // A later key with lines within the count ahead is found when none behind.
  keyAt(2)->flags &= ~flag_onion_pinned;
  addKeyAt(14);
  keyAt(14)->addCurve(line(0), true);
  EXPECT_EQ(s.setOnionSrcPos(10), 1);
  EXPECT_EQ(s.srcPos, 14);
}

// Keys at 0, 4 and 8: the onion handles count the keys they span from the
// current frame, at keys and at in-betweens alike.
TEST_F(ScenePromptTest, OnionCountsFollowTheCurrentFrame) {
  addKeyAt(4);
  addKeyAt(8);
  struct Case {
    int dst, behindHandle, aheadHandle, wantBehind, wantAhead;
  };
  const Case cases[] = {
      {8, 0, 8, 2, 0}, {4, 0, 8, 1, 1}, {2, 0, 8, 1, 2}, {2, 2, 2, 0, 0}, {0, 0, 6, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dst);
    s.setDstPos(c.dst);
    s.setOnionBehind(c.behindHandle);
    s.setOnionAhead(c.aheadHandle);
    EXPECT_EQ(host.onionBehindValue, c.wantBehind);
    EXPECT_EQ(host.onionAheadValue, c.wantAhead);
  }
  // Handles outside the level change nothing.
  host.onionAheadValue = 5;
  EXPECT_EQ(s.setOnionAhead(500), 0);
  EXPECT_EQ(host.onionAheadValue, 5);
  EXPECT_EQ(s.setOnionBehind(-1), 0);
}

}  // namespace
