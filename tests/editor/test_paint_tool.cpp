// The paint tool through the canvas's mouse entry, with scripted picks: lines
// clicked in turn become the outline of a new region that a click inside
// commits to every key frame; other clicks abandon it; painted regions are
// recoloured at once or through the shape menu; the cursor and mouse-over
// highlight follow the pick; in-betweens and simplified levels are left alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/character_scenes.h"
#include "support/fake_tool_canvas.h"

namespace {

using charscenes::makeCurve;

// A spot of the paper and what a pick there hits (names id x 16 + kind: 1
// curve, 2 region, 3 the candidate region).
struct Spot {
  double x, y;
  std::vector<unsigned> names;
};

unsigned curveName(int id) { return id * 16 + 1; }
unsigned regionName(int id) { return id * 16 + 2; }
constexpr unsigned candidate_name = 3;

class PaintTool : public CanvasSceneTest {
protected:
  // The triangle of lines 0 to 2 around (300, 300) in the key at position 0;
  // a second key at position 4.
  static constexpr double side0_x = 300, side0_y = 200;  // on line 0
  static constexpr double side1_x = 380, side1_y = 300;  // on line 1
  static constexpr double side2_x = 220, side2_y = 300;  // on line 2
  static constexpr double inside_x = 300, inside_y = 280;
  static constexpr double paper_x = 900, paper_y = 900;

  ZVCharacterFrame* key0 = nullptr;
  ZVCharacterFrame* key1 = nullptr;
  std::vector<Spot> spots;

  void SetUp() override {
    CanvasSceneTest::SetUp();
    useLevel(cleanup_id, tool_paint);
    key0 = guard->getCurrCharacterKeyFrame();
    key0->addCurve(makeCurve({{200, 200}, {300, 200}, {350, 200}, {400, 200}}), false);
    key0->addCurve(makeCurve({{400, 200}, {370, 270}, {330, 340}, {300, 400}}), false);
    key0->addCurve(makeCurve({{300, 400}, {260, 330}, {230, 270}, {200, 200}}), false);
    charscenes::addSecondKey(*level(), 3);
    guard->update(1);
    key1 = charscenes::key(*level(), 1);
    uitracker.paintColor = Color(10, 20, 200, 255);
    // The picker draws regions only under a mask with 0x20, the candidate
    // whenever one exists.
    canvas.onPickFrame = [this](double x, double y, ZVCharacterFrame*, unsigned mask,
                                std::vector<unsigned>& names, double*) {
      unsigned bits = 0;
      for (const Spot& s : spots) {
        if (s.x != x || s.y != y) continue;
        for (unsigned n : s.names) {
          unsigned kind = n % 16;
          if (kind == 1 && (mask & 0x8)) bits |= 0x8;
          else if (kind == 2 && (mask & 0x20)) bits |= 0x20;
          else if (kind == 3 && uitracker.candidateRegion) bits |= 0x1000;
          else continue;
          names.push_back(n);
        }
      }
      return bits;
    };
    spots = {{side0_x, side0_y, {curveName(0)}},
             {side1_x, side1_y, {curveName(1)}},
             {side2_x, side2_y, {curveName(2)}},
             {inside_x, inside_y, {candidate_name}}};
  }
  ZVCharacterObject* level() { return guard->getCharacterObject(cleanup_id); }
  void click(double x, double y) {
    canvas.press(x, y);
    canvas.release(x, y);
  }
  void moveTo(double x, double y) {
    handleCanvasMouse(canvas, canvas.at(ToolEventType::motion, ToolButton::none, x, y));
  }
  // A painted region of the triangle in both keys, coloured c.
  void addPaintedRegion(Color c) {
    BSRegion* r = new BSRegion(-1, 0, 0, c.red, c.green, c.blue, c.alpha);
    for (int id : {0, 1, 2}) r->addCurve(id);
    ASSERT_TRUE(guard->addRegionToCurr(r));
  }
  static int liveRegions(ZVCharacterFrame* f) {
    int n = 0;
    for (BSRegion* r : f->regions) n += r && !(r->flags & flag_invalid);
    return n;
  }
  static bool hasColour(BSRegion* r, const Color& c) {
    return r && r->fillColor.red == c.red && r->fillColor.green == c.green &&
           r->fillColor.blue == c.blue && r->fillColor.alpha == c.alpha;
  }
};

TEST_F(PaintTool, LinesClickedThenInsideAddOneRegionToEveryKeyWithOneSnapshot) {
  int top = undoTop();
  click(side0_x, side0_y);
  ASSERT_NE(uitracker.candidateRegion, nullptr);
  ASSERT_EQ(canvas.pickMasks.size(), 2u);      // press and release
  EXPECT_EQ(canvas.pickMasks[0], 0x10028u);     // lines and shapes: no candidate yet
  EXPECT_EQ(canvas.pickMasks[1], 0x10008u);     // lines only once a candidate exists
  click(side2_x, side2_y);
  click(side0_x, side0_y);                       // listed once
  click(side1_x, side1_y);
  EXPECT_EQ(uitracker.candidateRegion->curveIds, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(undoTop(), top);
  EXPECT_EQ(liveRegions(key0), 0);

  // The paint colour at the commit is the region's.
  uitracker.paintColor = Color(250, 100, 0, 128);
  click(inside_x, inside_y);
  EXPECT_EQ(uitracker.candidateRegion, nullptr);
  EXPECT_EQ(undoTop(), top + 1);
  for (ZVCharacterFrame* key : {key0, key1}) {
    ASSERT_EQ(liveRegions(key), 1);
    EXPECT_EQ(key->regions[0]->curveIds, (std::vector<int>{0, 2, 1}));
    EXPECT_TRUE(hasColour(key->regions[0], Color(250, 100, 0, 128)));
  }
  EXPECT_DOUBLE_EQ(key0->regions[0]->fillColor.alphaD, 128 / 255.0);
  EXPECT_STREQ(key0->layers.getName(kind_regions, 0, key0->levelId), "shape_1");

  // The one snapshot takes the region away again.
  guard->undoActionCurr();
  EXPECT_EQ(liveRegions(guard->getCurrCharacterKeyFrame()), 0);
}

TEST_F(PaintTool, ClickOffTheLinesAbandonsTheCandidateAndClearsTheSelection) {
  addPaintedRegion(Color(1, 2, 3, 255));
  // A painted region under the point: with a candidate only lines are picked.
  spots.push_back({inside_x + 10, inside_y, {regionName(0)}});
  struct Case { const char* name; double x, y; };
  const Case cases[] = {{"empty paper", paper_x, paper_y},
                        {"painted region outside the candidate", inside_x + 10, inside_y}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    click(side0_x, side0_y);
    click(side1_x, side1_y);
    ASSERT_NE(uitracker.candidateRegion, nullptr);
    key0->curves[2]->flags |= flag_selected;
    key0->regions[0]->flags |= flag_selected;
    int top = undoTop();
    click(c.x, c.y);
    EXPECT_EQ(uitracker.candidateRegion, nullptr);
    EXPECT_EQ(undoTop(), top);
    EXPECT_EQ(liveRegions(key0), 1);
    EXPECT_TRUE(hasColour(key0->regions[0], Color(1, 2, 3, 255)));
    EXPECT_FALSE(key0->curves[2]->flags & flag_selected);
    EXPECT_FALSE(key0->regions[0]->flags & flag_selected);
    EXPECT_TRUE(canvas.menuTitles.empty());
  }
}

TEST_F(PaintTool, ClickOnOnePaintedRegionRecoloursItAtOnce) {
  addPaintedRegion(Color(1, 2, 3, 255));
  spots.push_back({inside_x, inside_y, {regionName(0)}});
  int top = undoTop();
  click(inside_x, inside_y);
  EXPECT_EQ(undoTop(), top + 1);
  EXPECT_TRUE(canvas.menuTitles.empty());
  EXPECT_TRUE(hasColour(key0->regions[0], uitracker.paintColor));
  EXPECT_TRUE(hasColour(key1->regions[0], uitracker.paintColor));
  EXPECT_FALSE(uitracker.paintMenuOpen);
  EXPECT_EQ(uitracker.candidateRegion, nullptr);
}

TEST_F(PaintTool, OverlappingRegionsGiveTheShapeMenu) {
  const Color old(1, 2, 3, 255);
  addPaintedRegion(old);
  addPaintedRegion(old);
  addPaintedRegion(old);
  // Regions 0 and 2 lie under the point, region 1 elsewhere.
  spots = {{inside_x, inside_y, {regionName(2), regionName(0)}}};
  struct Case { const char* name; int choice; bool want0, want1, want2; };
  const Case cases[] = {{"dismissed", -1, false, false, false},
                        {"second item", 1, true, false, false},
                        {"all shapes", 32, true, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (BSRegion* r : key0->regions) r->fillColor = old;
    guard->copyCurrRegionsToAllFrames();
    canvas.menuTitles.clear();
    canvas.onMenuChoice = [&] {
      EXPECT_TRUE(uitracker.paintMenuOpen);  // so the items colour
      return c.choice;
    };
    int top = undoTop();
    click(inside_x, inside_y);
    EXPECT_EQ(undoTop(), top + 1);
    ASSERT_EQ(canvas.menuTitles.size(), 1u);
    EXPECT_EQ(canvas.menuTitles[0], "Pick the shape you want to color:");
    EXPECT_EQ(canvas.shapeChoices, (std::vector<int>{2, 0}));
    EXPECT_FALSE(uitracker.paintMenuOpen);
    const bool want[] = {c.want0, c.want1, c.want2};
    for (int i = 0; i < 3; i++) {
      SCOPED_TRACE(i);
      // Every key frame shares the current key's regions afterwards.
      EXPECT_EQ(hasColour(key0->regions[i], uitracker.paintColor), want[i]);
      EXPECT_EQ(hasColour(key1->regions[i], uitracker.paintColor), want[i]);
    }
  }
}

TEST_F(PaintTool, MoreThanThirtyTwoShapesShowTheNoteAndStillTheMenu) {
  std::vector<unsigned> names;
  for (int i = 0; i < 40; i++) {
    addPaintedRegion(Color(1, 2, 3, 255));
    names.push_back(regionName(i));
  }
  spots = {{inside_x, inside_y, names}};
  canvas.onMenuChoice = [] { return 32; };
  click(inside_x, inside_y);
  ASSERT_EQ(canvas.messages.size(), 1u);
  EXPECT_EQ(canvas.messages[0], "Note|More than 32 shapes to choose from.\nOnly showing the first 32");
  EXPECT_EQ(canvas.menuTitles.size(), 1u);
  EXPECT_TRUE(hasColour(key0->regions[31], uitracker.paintColor));
  EXPECT_FALSE(hasColour(key0->regions[32], uitracker.paintColor));
}

TEST_F(PaintTool, CursorAndHighlightFollowWhatLiesUnderTheMouse) {
  addPaintedRegion(Color(1, 2, 3, 255));
  spots.push_back({500, 500, {regionName(0)}});
  uitracker.addDispFlags(disp_highlight);
  struct Case { const char* name; double x, y; CanvasCursor cursor; bool line0, region0; };
  const Case cases[] = {{"line", side0_x, side0_y, CanvasCursor::curve, true, false},
                        {"painted region", 500, 500, CanvasCursor::bucket, false, true},
                        {"empty paper", paper_x, paper_y, CanvasCursor::arrow, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    moveTo(c.x, c.y);
    EXPECT_EQ(canvas.cursor, c.cursor);
    EXPECT_EQ((key0->curves[0]->flags & flag_highlighted) != 0, c.line0);
    EXPECT_EQ((key0->regions[0]->flags & flag_highlighted) != 0, c.region0);
  }
  // The candidate is highlighted while the mouse is inside it.
  click(side0_x, side0_y);
  moveTo(inside_x, inside_y);
  EXPECT_EQ(canvas.cursor, CanvasCursor::bucket);
  EXPECT_TRUE(uitracker.candidateRegion->flags & flag_highlighted);
  moveTo(paper_x, paper_y);
  EXPECT_FALSE(uitracker.candidateRegion->flags & flag_highlighted);
  // Without the highlight option nothing is flagged.
  uitracker.removeDispFlags(disp_highlight);
  moveTo(side1_x, side1_y);
  EXPECT_FALSE(key0->curves[1]->flags & flag_highlighted);
}

TEST_F(PaintTool, InBetweensAndSimplifiedLevelsAreLeftAlone) {
  struct Case { const char* name; int position; unsigned levelFlags; };
  const Case cases[] = {{"in-between", 2, 0}, {"simplified level", 0, 0x40000000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    guard->setDstPos(c.position);
    level()->flags |= c.levelFlags;
    canvas.pickMasks.clear();
    moveTo(side0_x, side0_y);
    click(side0_x, side0_y);
    click(side1_x, side1_y);
    EXPECT_EQ(uitracker.candidateRegion, nullptr);
    EXPECT_TRUE(canvas.pickMasks.empty());
    EXPECT_EQ(level()->isKey(c.position), c.position == 0 ? 1 : 0);
    level()->flags &= ~c.levelFlags;
  }
  // On an in-between not even the display flags or the highlight change.
  guard->setDstPos(2);
  ASSERT_TRUE(guard->dstIsTween);
  uitracker.addDispFlags(disp_highlight);
  uitracker.removeDispFlags(disp_regions);
  key0->curves[0]->flags |= flag_highlighted;
  moveTo(side0_x, side0_y);
  EXPECT_FALSE(uitracker.dispFlags & disp_regions);
  EXPECT_TRUE(key0->curves[0]->flags & flag_highlighted);
  // At the key the same move clears and sets it again.
  guard->setDstPos(0);
  key0->curves[1]->flags |= flag_highlighted;
  moveTo(side0_x, side0_y);
  EXPECT_TRUE(uitracker.dispFlags & disp_regions);
  EXPECT_TRUE(key0->curves[0]->flags & flag_highlighted);
  EXPECT_FALSE(key0->curves[1]->flags & flag_highlighted);
}

}  // namespace
