// The edit tool on the real edit window under Xvfb, with the renderer's GL
// picking: a click selects a line, a rubber box replaces the selection, a drag
// bends a line, and the selection box's centre handle moves the selection;
// clicks on painted shapes, through the real shape menu over two of them.
// The canvas is read back with the selection box drawn and saved as a PNG.
#include <wx/image.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/selection_box.h"
#include "support/character_scenes.h"
#include "tool_window_fixture.h"

namespace {

using namespace uitest;

// Three lines of five control points 75 units apart from x = 800 to 1100, at
// y = 400 (A), 550 (B) and 650 (C), width 3: inside the centred view
// (x 620..1428, y 313..921).
charscenes::Pts linePoints(double y) {
  return {{800, y}, {875, y}, {950, y}, {1025, y}, {1100, y}};
}

class EditToolWindow : public ToolWindowTest {
protected:
  void SetUp() override {
    ToolWindowTest::SetUp();
    if (HasFatalFailure()) return;
    guard->setCurrObject(1);  // the clean-up level
    uitracker.setTool(tool_edit);
    edit_tool_state.resetForTest();
    ZVCharacterFrame* key = guard->getCurrCharacterKeyFrame();
    for (double y : {400.0, 550.0, 650.0}) {
      BSpline* line = charscenes::makeCurve(linePoints(y));
      for (int i = 0; i < 5; i++) line->points[i].width = 3.0;
      line->fullWidth = 3.0;
      key->addCurve(line, false);
    }
    guard->elementsDirty = true;
    openEditWindow("edit tool");
  }
  void TearDown() override {
    ToolWindowTest::TearDown();
    edit_tool_state.resetForTest();
  }
  BSpline* line(int id) { return guard->getCurrCharacterKeyFrame()->getCurve(id); }
  bool selected(int id) { return line(id) && (line(id)->flags & flag_selected); }

  void drag(double x0, double y0, double x1, double y1) {
    dragAlong(x0, y0, x1, y1, 5);
    pump(20);
  }
  void expectPoints(int id, const charscenes::Pts& want) {
    BSpline* c = line(id);
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->numKnots - 2, static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); i++) {
      SCOPED_TRACE("line " + std::to_string(id) + " point " + std::to_string(i));
      EXPECT_NEAR(c->points[i].x, want[i].first, 1e-9);
      EXPECT_NEAR(c->points[i].y, want[i].second, 1e-9);
    }
  }
  // Image pixel of a scene point (rows from the top).
  wxPoint imagePoint(double sx, double sy) {
    return wxPoint(static_cast<int>(std::lround(canvas->view.windowX(sx))),
                   canvas->view.clientHeight - 1 -
                       static_cast<int>(std::lround(canvas->view.windowY(sy))));
  }
  static bool blackNear(const wxImage& image, wxPoint p) {
    for (int dy = -2; dy <= 2; dy++)
      for (int dx = -2; dx <= 2; dx++)
        if (image.GetRed(p.x + dx, p.y + dy) < 60 && image.GetGreen(p.x + dx, p.y + dy) < 60 &&
            image.GetBlue(p.x + dx, p.y + dy) < 60)
          return true;
    return false;
  }
};

// A rubber box over more lines than one pick lists at first (Select All of a
// big drawing) selects every one of them.
TEST_F(EditToolWindow, RubberBoxOverThousandsOfLinesSelectsEveryLine) {
  ASSERT_TRUE(canvasSized());
  ZVCharacterFrame* key = guard->getCurrCharacterKeyFrame();
  CurvePlacer batch(key);
  for (int i = 0; i < 5000; i++) {
    double x = 660 + (i % 100) * 7.0, y = 340 + (i / 100) * 11.0;
    batch.add(charscenes::makeCurve({{x, y}, {x + 1, y + 1}, {x + 2, y + 1}, {x + 3, y}}));
  }
  batch.finish();
  guard->elementsDirty = true;
  canvas->Refresh();
  pump(50);
  drag(640, 325, 1420, 915);
  int unselected = 0;
  for (BSpline* c : key->curves) unselected += c && !(c->flags & flag_selected);
  EXPECT_EQ(unselected, 0);
  EXPECT_TRUE(uitracker.selectionBoxActive);
}

TEST_F(EditToolWindow, SelectBendAndMoveWithTheRealPicking) {
  ASSERT_TRUE(canvasSized());
  ASSERT_EQ(canvas->view.panX, 620);
  ASSERT_EQ(canvas->view.panY, 313);
  int top = guard->getCurrBaseObject()->undo->top;

  // A click on line A selects it; the selection box appears.
  click(1000, 400);
  EXPECT_TRUE(selected(0));
  EXPECT_TRUE(uitracker.selectionBoxActive);

  // A drag on the middle of C moves its middle control point (the press lies
  // near its Greville abscissa) by the drag, with one snapshot; the selection
  // stays as it was.
  drag(950, 650, 950, 700);
  charscenes::Pts bent = linePoints(650);
  bent[2].second = 700;
  expectPoints(2, bent);
  expectPoints(0, linePoints(400));
  EXPECT_TRUE(selected(0));
  EXPECT_FALSE(selected(2));
  EXPECT_EQ(guard->getCurrBaseObject()->undo->top, top + 1);

  // A rubber box over B and C (from empty paper) replaces the selection.
  drag(700, 500, 1200, 750);
  EXPECT_FALSE(selected(0));
  EXPECT_TRUE(selected(1));
  EXPECT_TRUE(selected(2));
  EXPECT_TRUE(canvas->xorBoxes.empty());  // the rubber box is gone with the release
  EXPECT_EQ(guard->getCurrBaseObject()->undo->top, top + 1);

  // Box around B and C: x 797..1103, y 547..703 (points widened by width 3),
  // centre (950, 625). The centre handle moves the selection by (50, 60).
  SelectionBox* box = guard->selectionBox;
  ASSERT_TRUE(uitracker.selectionBoxActive);
  EXPECT_DOUBLE_EQ(box->cx, 950);
  EXPECT_DOUBLE_EQ(box->cy, 625);
  drag(950, 625, 1000, 685);
  charscenes::Pts movedB = linePoints(550), movedC = bent;
  for (auto* pts : {&movedB, &movedC})
    for (auto& p : *pts) p = {p.first + 50, p.second + 60};
  expectPoints(1, movedB);
  expectPoints(2, movedC);
  expectPoints(0, linePoints(400));
  EXPECT_EQ(guard->getCurrBaseObject()->undo->top, top + 2);
  EXPECT_DOUBLE_EQ(box->cx, 1000);
  EXPECT_DOUBLE_EQ(box->cy, 685);

  // The picture: the selection box's black outline around the moved lines,
  // x 847..1153, y 607..763 (sides checked away from the handles).
  wxImage picture = readBack();
  savePng(picture, "edit_tool_selection");
  EXPECT_TRUE(blackNear(picture, imagePoint(847, 730)));   // left side
  EXPECT_TRUE(blackNear(picture, imagePoint(1153, 730)));  // right side
  EXPECT_TRUE(blackNear(picture, imagePoint(900, 763)));   // top side
  EXPECT_TRUE(blackNear(picture, imagePoint(992, 685)));   // the centre handle, left corner
  EXPECT_FALSE(blackNear(picture, imagePoint(1250, 730)));  // outside the box
  EXPECT_FALSE(blackNear(picture, imagePoint(1000, 650)));  // inside, off the handles

  // Undo twice gives back the lines as they were.
  guard->undoActionCurr();
  guard->undoActionCurr();
  expectPoints(1, linePoints(550));
  expectPoints(2, linePoints(650));
}

// Shapes under the mouse with the real picking: one is toggled at once; over
// two the shape menu pops up and an item chosen from the keyboard toggles its
// shape; the canvas goes on working after the menu.
TEST_F(EditToolWindow, ClickOnShapesTogglesOneOrPopsUpTheShapeMenu) {
  // A triangle of lines 3 to 5 right of the three lines, and shape 0 inside it.
  ZVCharacterFrame* key = guard->getCurrCharacterKeyFrame();
  const charscenes::Pts corners = {{1250, 400}, {1400, 400}, {1325, 600}};
  for (int i = 0; i < 3; i++) {
    const auto& a = corners[i];
    const auto& b = corners[(i + 1) % 3];
    charscenes::Pts pts;
    for (int k = 0; k < 4; k++)
      pts.push_back({a.first + (b.first - a.first) * k / 3,
                     a.second + (b.second - a.second) * k / 3});
    key->addCurve(charscenes::makeCurve(pts), false);
  }
  auto addShape = [&] {
    auto* shape = new BSRegion(0, 0, 0, 200, 60, 60, 255);
    for (int id : {3, 4, 5}) shape->addCurve(id);
    guard->addRegionToCurr(shape);
  };
  addShape();
  click(1325, 460);
  EXPECT_TRUE(key->regions[0]->flags & flag_selected);
  EXPECT_TRUE(uitracker.selectionBoxActive);
  EXPECT_FALSE(canvas->HasCapture());

  // A second shape on the same lines: the menu pops up and the keyboard picks
  // a shape item (which one depends on where the menu starts its highlight).
  addShape();
  key = guard->getCurrCharacterKeyFrame();
  wxTimer chooser;
  int ticks = 0;
  chooser.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
    // One key per tick: the menu takes each before the next.
    if (++ticks > 20) chooser.Stop();
    wxUIActionSimulator().Char(ticks <= 2 ? WXK_DOWN : WXK_RETURN);
  });
  chooser.Start(150);
  click(1325, 460);
  chooser.Stop();
  EXPECT_GE(ticks, 3);  // the menu was up until the choice
  EXPECT_EQ(canvas->shapeChoices, (std::vector<int>{0, 1}));
  bool first = key->regions[0]->flags & flag_selected;
  bool second = key->regions[1]->flags & flag_selected;
  // Shape 0 was selected and shape 1 not: either item changes that.
  EXPECT_EQ(first, second) << "no item was chosen";
  EXPECT_FALSE(canvas->HasCapture());
  // The canvas goes on: a click on line A selects it.
  click(1000, 400);
  EXPECT_TRUE(selected(0));
}

}  // namespace
