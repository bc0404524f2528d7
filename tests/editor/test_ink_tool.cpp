// The ink tool through the canvas's mouse entry: strokes become fitted lines
// with one undo snapshot; key frames made first; the prompted line replaced;
// the ribbon's colour; a locked level refused.
#include <gtest/gtest.h>

#include "support/character_scenes.h"
#include "support/fake_tool_canvas.h"

namespace {

class InkTool : public CanvasSceneTest {
protected:
  void SetUp() override {
    CanvasSceneTest::SetUp();
    useLevel(cleanup_id, tool_ink);
  }
  ZVCharacterObject* level() { return guard->getCharacterObject(cleanup_id); }
  static int liveCurves(ZVCharacterFrame* f) {
    int n = 0;
    for (BSpline* c : f->curves) n += c != nullptr;
    return n;
  }
};

TEST_F(InkTool, StrokeAddsOneFittedLineWithOneSnapshot) {
  uitracker.inkColor = Color(200, 10, 30, 255);
  ZVCharacterFrame* key = guard->getCurrCharacterKeyFrame();
  int top = undoTop();
  canvas.stroke(100, 200, 30);
  ASSERT_EQ(liveCurves(key), 1);
  EXPECT_EQ(undoTop(), top + 1);
  BSpline* line = key->curves[0];
  EXPECT_EQ(line->lineColor.red, 200);
  EXPECT_EQ(line->lineColor.blue, 30);
  EXPECT_DOUBLE_EQ(line->fullWidth, 4.0);
  EXPECT_DOUBLE_EQ(line->endWidth, 0.0);
  EXPECT_EQ(line->fadeColor.green, 255);
  EXPECT_DOUBLE_EQ(line->fadeFactor, uitracker.maxLineFade);
  // The fitted line runs from the first point to the last one.
  int n = line->numKnots - 2;
  ASSERT_GE(n, 4);
  EXPECT_NEAR(line->points[0].x, 100 + 10.0, 1.0);  // the first drag step, 10 units on
  EXPECT_NEAR(line->points[n - 1].x, 400, 1.0);
  EXPECT_NEAR(line->points[n - 1].y, 200, 1.0);
  EXPECT_FALSE(canvas.captured);
  EXPECT_GT(canvas.ribbons, 20);
  EXPECT_EQ(uitracker.activeStroke, nullptr);

  // Undo removes the line; a second stroke is a second snapshot.
  canvas.stroke(100, 300, 30);
  EXPECT_EQ(liveCurves(key), 2);
  guard->undoActionCurr();
  EXPECT_EQ(liveCurves(guard->getCurrCharacterKeyFrame()), 1);
}

TEST_F(InkTool, ClickWithoutMotionAddsNothing) {
  int top = undoTop();
  canvas.press(100, 100);
  canvas.release(100, 100);
  EXPECT_EQ(liveCurves(guard->getCurrCharacterKeyFrame()), 0);
  EXPECT_EQ(undoTop(), top);
  EXPECT_EQ(canvas.captures, 1);
  EXPECT_EQ(canvas.releases, 1);
}

TEST_F(InkTool, InBetweenBecomesAKeyFirstWithItsOwnSnapshot) {
  charscenes::addSecondKey(*level(), 3);  // keys at 0 and 4
  guard->update(1);
  guard->setDstPos(2);
  ASSERT_TRUE(guard->dstIsTween);
  int top = undoTop();
  canvas.dragTo(50, 50);  // not a press: ignored on an in-between
  EXPECT_TRUE(guard->dstIsTween);
  canvas.stroke(100, 200, 30);
  EXPECT_FALSE(guard->dstIsTween);
  EXPECT_EQ(level()->isKey(2), 1);
  EXPECT_EQ(undoTop(), top + 2);
  EXPECT_EQ(liveCurves(guard->getCurrCharacterKeyFrame()), 1);
}

TEST_F(InkTool, NoKeyBeforeThePositionMakesOneWithoutASnapshot) {
  level()->deleteFrame(0);
  guard->update(1);
  guard->setDstPos(7);
  ASSERT_EQ(guard->getCurrCharacterKeyFrame(), nullptr);
  int top = undoTop();
  canvas.dragTo(50, 50);  // only a press makes the key
  EXPECT_EQ(guard->getCurrCharacterKeyFrame(), nullptr);
  canvas.press(100, 100);
  EXPECT_EQ(level()->isKey(7), 1);
  EXPECT_EQ(undoTop(), top);
  for (int i = 1; i <= 10; i++) canvas.dragTo(100 + 10 * i, 100 + i);
  canvas.release(200, 110);
  EXPECT_EQ(undoTop(), top + 1);
  EXPECT_EQ(liveCurves(guard->getCurrCharacterKeyFrame()), 1);
}

TEST_F(InkTool, PromptedLineIsReplacedKeepsItsColourAndThePromptMovesOn) {
  // Key A (position 0) holds three recorded lines; key B (position 5) none.
  uitracker.inkColor = Color(0, 0, 255, 255);
  uitracker.recorderOn = true;
  for (int i = 0; i < 3; i++) canvas.stroke(100, 100 + 100 * i, 10);
  uitracker.recorderOn = false;
  ZVCharacterFrame* a = guard->getCurrCharacterKeyFrame();
  ASSERT_EQ(liveCurves(a), 3);
  charscenes::addSecondKey(*level(), 4);
  guard->update(1);
  guard->setDstPos(5);
  ASSERT_NE(guard->advancePromptCurve(0), 0);
  uitracker.prompting = true;
  uitracker.inkColor = Color(255, 0, 0, 255);
  ZVCharacterFrame* b = guard->getCurrCharacterKeyFrame();
  ASSERT_NE(a, b);

  int first = guard->promptId;
  canvas.stroke(120, 110, 20);
  ASSERT_LT(first, b->getNumCurveSlots());
  ASSERT_NE(b->curves[first], nullptr);
  EXPECT_EQ(b->curves[first]->lineColor.blue, 255);  // the source line's colour
  EXPECT_EQ(b->curves[first]->lineColor.red, 0);
  EXPECT_TRUE(uitracker.prompting);
  EXPECT_NE(guard->promptId, first);

  // The last two lines: prompting stops after the last one.
  canvas.stroke(120, 210, 20);
  EXPECT_TRUE(uitracker.prompting);
  canvas.stroke(120, 310, 20);
  EXPECT_FALSE(uitracker.prompting);
  EXPECT_EQ(liveCurves(b), 3);
}

TEST_F(InkTool, PressureGivesThePointWidths) {
  struct Case { const char* name; bool tablet; std::uint16_t word; double width; };
  const Case cases[] = {{"no pressure", true, 0, 0.0},
                        {"full pressure", true, 65535, 4.0},
                        {"mouse", false, 0, 2.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tabletSetForTest(c.tablet, c.word);
    canvas.press(100, 100);
    canvas.dragTo(120, 110);
    canvas.dragTo(140, 100);
    ASSERT_EQ(uitracker.strokePoints.count, 2);
    EXPECT_DOUBLE_EQ(uitracker.strokePoints.points[0].value, c.width);
    EXPECT_DOUBLE_EQ(uitracker.strokePoints.points[1].value, c.width);
    canvas.release(140, 100);
  }
}

TEST_F(InkTool, TaperSetsTheAutomaticWidths) {
  uitracker.taperOn = true;
  canvas.stroke(100, 200, 30);
  BSpline* drawn = guard->getCurrCharacterKeyFrame()->curves[0];
  ASSERT_NE(drawn, nullptr);
  BSpline expected(drawn);
  expected.taperWidth(uitracker.taperStart, uitracker.taperEnd, 4.0, 0.0);
  ASSERT_EQ(drawn->numKnots, expected.numKnots);
  bool varies = false;
  for (int i = 0; i < drawn->numKnots - 2; i++) {
    EXPECT_DOUBLE_EQ(drawn->points[i].width, expected.points[i].width);
    varies = varies || drawn->points[i].width != drawn->points[0].width;
  }
  EXPECT_TRUE(varies);
}

TEST_F(InkTool, LockedLevelShowsTheMessageOnButtonEventsAndChangesNothing) {
  level()->flags |= 0x20000;
  int top = undoTop();
  canvas.stroke(100, 200, 10);
  ASSERT_EQ(canvas.messages.size(), 2u);  // press and release
  EXPECT_EQ(canvas.messages[0],
            "Cannot Perform Operation|The current level \"" + level()->name +
                "\" is locked or invisible.\nYou may change these options in the timing window.");
  EXPECT_EQ(liveCurves(guard->getCurrCharacterKeyFrame()), 0);
  EXPECT_EQ(undoTop(), top);
  EXPECT_EQ(canvas.ribbons, 0);
}

TEST(InkFeedbackColour, FadesLightStrokesTowardTheFadeColour) {
  Color black(0, 0, 0, 255), white(255, 255, 255, 255);
  struct Case { const char* name; double s, l, f, w, grey; };
  const Case cases[] = {
      {"full pressure", 0, 4, 0.5, 4, 0.0},
      {"lightest, fade 0.5", 0, 4, 0.5, 0, 0.5},
      {"half width, fade 0.5", 0, 4, 0.5, 2, 0.25},
      {"equal widths", 2, 2, 0.5, 0, 0.0},
      {"beyond the widths (clamped)", 0, 4, 0.0, -4, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double rgba[4];
    inkFeedbackColour(black, white, c.s, c.l, c.f, c.w, rgba);
    EXPECT_NEAR(rgba[0], c.grey, 1e-12);
    EXPECT_NEAR(rgba[2], c.grey, 1e-12);
    EXPECT_DOUBLE_EQ(rgba[3], 1.0);
  }
}

TEST(RibbonStep, ShortStepsDrawNothingAndEdgesLieAcrossTheStroke) {
  RibbonState s;
  RibbonSegment seg;
  EXPECT_FALSE(ribbonStep(s, 0, 0, 2.0, 1.0, &seg));    // first point
  EXPECT_FALSE(ribbonStep(s, 0.5, 0, 2.0, 1.0, &seg));  // within one pixel
  ASSERT_TRUE(ribbonStep(s, 10, 0, 2.0, 1.0, &seg));
  // Last edge through (0, 0), new edge through (10, 0), both across x.
  const double want[8] = {0, -2, 10, -2, 10, 2, 0, 2};
  for (int i = 0; i < 8; i++) EXPECT_NEAR(seg.quad[i], want[i], 1e-12) << i;
  EXPECT_NEAR(seg.line[0], 0, 1e-12);
  EXPECT_NEAR(seg.line[2], 10, 1e-12);
  // At zoom 4 a quarter-unit step is more than a pixel.
  ASSERT_TRUE(ribbonStep(s, 10, 0.3, 2.0, 4.0, &seg));
  EXPECT_NEAR(seg.quad[2], 10 + 2.0, 1e-12);  // new edge across y now
}

}  // namespace
