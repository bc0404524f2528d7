// The paint tool on the real edit canvas under Xvfb, with the renderer's own
// picking: toolkit clicks on the three lines of a triangle and then inside it
// paint the triangle, which the read-back of the canvas shows filled in the
// paint colour and nothing outside; a click on the painted shape recolours it.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/character_scenes.h"
#include "tool_window_fixture.h"

namespace {

using charscenes::makeCurve;

// A straight line as a cubic curve of four control points, 3 units wide.
BSpline* straightLine(double x0, double y0, double x1, double y1) {
  BSpline* c = makeCurve({{x0, y0},
                          {x0 + (x1 - x0) / 3, y0 + (y1 - y0) / 3},
                          {x0 + 2 * (x1 - x0) / 3, y0 + 2 * (y1 - y0) / 3},
                          {x1, y1}});
  for (int i = 0; i < 4; i++) c->points[i].width = 3.0;
  return c;
}

bool sameColour(const wxImage& image, int x, int y, const Color& c, int tolerance = 2) {
  return std::abs(image.GetRed(x, y) - c.red) <= tolerance &&
         std::abs(image.GetGreen(x, y) - c.green) <= tolerance &&
         std::abs(image.GetBlue(x, y) - c.blue) <= tolerance;
}

class PaintWindowTest : public uitest::ToolWindowTest {
protected:
  // The triangle's corners and the click points, in scene units.
  static constexpr double left_x = 900, right_x = 1100, base_y = 450, apex_x = 1000,
                          apex_y = 700;
  static constexpr double inside_x = 1000, inside_y = 530;

  void SetUp() override {
    uitest::ToolWindowTest::SetUp();
    if (HasFatalFailure()) return;
    guard->setCurrObject(1);  // the clean-up level
    uitracker.currTool = tool_paint;
    uitracker.paintColor = Color(40, 160, 60, 255);
    guard->addNewCurveToCurr(straightLine(left_x, base_y, right_x, base_y), false);
    guard->addNewCurveToCurr(straightLine(right_x, base_y, apex_x, apex_y), false);
    guard->addNewCurveToCurr(straightLine(apex_x, apex_y, left_x, base_y), false);
    openEditWindow("paint");
  }
  ZVCharacterFrame* key() { return guard->getCurrCharacterKeyFrame(); }
};

TEST_F(PaintWindowTest, ClicksOnTheLinesThenInsidePaintTheTriangle) {
  ASSERT_TRUE(canvasSized());
  wxImage before = readBack();
  const Color paper(before.GetRed(col(inside_x), row(inside_y)),
                    before.GetGreen(col(inside_x), row(inside_y)),
                    before.GetBlue(col(inside_x), row(inside_y)), 255);
  ASSERT_FALSE(sameColour(before, col(inside_x), row(inside_y), uitracker.paintColor, 20));

  // The middles of the base, the right side and the left side.
  click((left_x + right_x) / 2, base_y);
  click((right_x + apex_x) / 2, (base_y + apex_y) / 2);
  click((apex_x + left_x) / 2, (apex_y + base_y) / 2);
  ASSERT_NE(uitracker.candidateRegion, nullptr);
  EXPECT_EQ(uitracker.candidateRegion->curveIds, (std::vector<int>{0, 1, 2}));

  // The candidate shows half transparent: between the paper and the paint.
  wxImage building = readBack();
  uitest::savePng(building, "paint_candidate");
  int g = building.GetGreen(col(inside_x), row(inside_y));
  int r = building.GetRed(col(inside_x), row(inside_y));
  EXPECT_LT(r, paper.red - 40);
  EXPECT_GT(r, uitracker.paintColor.red + 40);
  EXPECT_NEAR(g, (paper.green + uitracker.paintColor.green) / 2, 3);

  int top = guard->getCurrBaseObject()->undo->top;
  click(inside_x, inside_y);
  EXPECT_EQ(uitracker.candidateRegion, nullptr);
  EXPECT_EQ(guard->getCurrBaseObject()->undo->top, top + 1);
  ASSERT_EQ(key()->regions.size(), 1u);
  EXPECT_EQ(key()->regions[0]->curveIds, (std::vector<int>{0, 1, 2}));

  wxImage painted = readBack();
  uitest::savePng(painted, "paint_triangle");
  // Inside, well clear of the lines: the paint colour.
  const double insides[][2] = {{1000, 530}, {940, 470}, {1060, 470}, {1000, 650}};
  for (const auto& p : insides) {
    SCOPED_TRACE(std::to_string(p[0]) + ", " + std::to_string(p[1]));
    EXPECT_TRUE(sameColour(painted, col(p[0]), row(p[1]), uitracker.paintColor));
  }
  // Outside: the paper as before, just beyond each side and far away.
  const double outsides[][2] = {{1000, 430}, {1080, 600}, {920, 600}, {800, 530}, {1200, 800}};
  for (const auto& p : outsides) {
    SCOPED_TRACE(std::to_string(p[0]) + ", " + std::to_string(p[1]));
    EXPECT_TRUE(sameColour(painted, col(p[0]), row(p[1]), paper));
  }

  // One painted shape under the click: recoloured at once, no menu.
  uitracker.paintColor = Color(200, 40, 180, 255);
  click(inside_x, inside_y);
  EXPECT_EQ(guard->getCurrBaseObject()->undo->top, top + 2);
  wxImage recoloured = readBack();
  uitest::savePng(recoloured, "paint_recoloured");
  EXPECT_TRUE(sameColour(recoloured, col(inside_x), row(inside_y), uitracker.paintColor));
  EXPECT_TRUE(sameColour(recoloured, col(800), row(530), paper));
}

// The triangle inked the usual way: each line runs 40 units past both its
// corners. Only the triangle is painted; the three small triangles between
// the tails beyond each corner stay paper, and a click there is outside the
// candidate.
class PaintOvershootWindowTest : public PaintWindowTest {
protected:
  static constexpr double overshoot = 40;
  struct P {
    double x, y;
  };
  static constexpr P corners[3] = {{900, 450}, {1100, 450}, {1000, 700}};

  void SetUp() override {
    uitest::ToolWindowTest::SetUp();
    if (HasFatalFailure()) return;
    guard->setCurrObject(1);  // the clean-up level
    uitracker.currTool = tool_paint;
    uitracker.paintColor = Color(40, 160, 60, 255);
    for (int k = 0; k < 3; k++) {
      const P a = corners[k], b = corners[(k + 1) % 3];
      const double l = std::hypot(b.x - a.x, b.y - a.y);
      const double ux = (b.x - a.x) / l * overshoot, uy = (b.y - a.y) / l * overshoot;
      guard->addNewCurveToCurr(straightLine(a.x - ux, a.y - uy, b.x + ux, b.y + uy), false);
    }
    openEditWindow("paint overshoot");
  }
  // The centroid of the small triangle of tails beyond corner k.
  static P tail(int k) {
    const P c = corners[k], prev = corners[(k + 2) % 3], next = corners[(k + 1) % 3];
    auto along = [](P from, P to, double d) {
      const double l = std::hypot(to.x - from.x, to.y - from.y);
      return P{from.x + (to.x - from.x) / l * d, from.y + (to.y - from.y) / l * d};
    };
    const P in = along(c, prev, -overshoot), out = along(c, next, -overshoot);
    return P{(c.x + in.x + out.x) / 3, (c.y + in.y + out.y) / 3};
  }
  void clickTheLines() {
    for (int k = 0; k < 3; k++)
      click((corners[k].x + corners[(k + 1) % 3].x) / 2, (corners[k].y + corners[(k + 1) % 3].y) / 2);
  }
};

TEST_F(PaintOvershootWindowTest, OnlyTheClosedShapeIsPainted) {
  ASSERT_TRUE(canvasSized());
  const wxImage before = readBack();
  const P centre{1000, 530};
  const Color paper(before.GetRed(col(centre.x), row(centre.y)),
                    before.GetGreen(col(centre.x), row(centre.y)),
                    before.GetBlue(col(centre.x), row(centre.y)), 255);

  // A click in a tail is outside the candidate: it is dropped, nothing painted.
  clickTheLines();
  ASSERT_NE(uitracker.candidateRegion, nullptr);
  click(tail(1).x, tail(1).y);
  EXPECT_EQ(uitracker.candidateRegion, nullptr);
  EXPECT_TRUE(key()->regions.empty());

  clickTheLines();
  click(centre.x, centre.y);
  ASSERT_EQ(key()->regions.size(), 1u);
  wxImage painted = readBack();
  uitest::savePng(painted, "paint_overshooting_triangle");
  const P insides[] = {centre, {930, 465}, {1070, 465}, {1000, 670}};
  for (const P& p : insides) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    EXPECT_TRUE(sameColour(painted, col(p.x), row(p.y), uitracker.paintColor));
  }
  for (int k = 0; k < 3; k++) {
    SCOPED_TRACE("tail " + std::to_string(k));
    EXPECT_TRUE(sameColour(painted, col(tail(k).x), row(tail(k).y), paper));
  }
}

}  // namespace
