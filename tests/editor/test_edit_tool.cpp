// The edit tool through the canvas's mouse entry, with scripted picking:
// selection by click and by rubber box, bending a line, the selection-box
// handles, the line and general menus, shapes, in-betweens and a locked level.
// Each edit is checked against control points computed by hand, with its one
// undo snapshot and the undo that restores the frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/selection_box.h"
#include "support/character_scenes.h"
#include "support/fake_tool_canvas.h"

namespace {

using charscenes::Pts;

struct Point {
  double x, y, width;
};
using Points = std::vector<Point>;

// Three lines of five control points, 75 units apart from x = 100 to 400, at
// y = 100 (line 0), 300 (line 1) and 500 (line 2); width 1. Knots 0 0 0 1 2 2 2:
// Greville abscissae 0, 1/3, 1, 5/3, 2.
Pts linePoints(double y) { return {{100, y}, {175, y}, {250, y}, {325, y}, {400, y}}; }

// Scripted picks: a line is hit when the pick box meets the box of its
// control points (the lines are straight); a shape when the box meets its
// area. Pick names as the renderer gives them (id x 16 + kind).
struct ShapeArea {
  int id;
  double x0, y0, x1, y1;
};

class EditTool : public CanvasSceneTest {
protected:
  ZVCharacterFrame* key = nullptr;
  std::vector<ShapeArea> shapeAreas;
  double hitParameter = 4.0 / 3.0;  // knot parameter reported for a line hit

  void SetUp() override {
    CanvasSceneTest::SetUp();
    useLevel(cleanup_id, tool_edit);
    edit_tool_state.resetForTest();
    key = guard->getCurrCharacterKeyFrame();
    for (double y : {100.0, 300.0, 500.0}) key->addCurve(charscenes::makeCurve(linePoints(y)), false);
    guard->elementsDirty = true;
    canvas.onPickFrame = [this](double x, double y, ZVCharacterFrame* frame, unsigned mask,
                                std::vector<unsigned>& names, double* t) {
      return scriptedPick(x, y, frame, mask, names, t);
    };
  }
  void TearDown() override {
    edit_tool_state.resetForTest();
    CanvasSceneTest::TearDown();
  }

  unsigned scriptedPick(double x, double y, ZVCharacterFrame* frame, unsigned mask,
                        std::vector<unsigned>& names, double* t) {
    size_t n = canvas.pickBoxSizes.size();
    double hw = canvas.pickBoxSizes[n - 2] / (2 * canvas.view.zoom);
    double hh = canvas.pickBoxSizes[n - 1] / (2 * canvas.view.zoom);
    unsigned result = 0;
    if (mask & kind_curves) {
      for (BSpline* c : frame->curves) {
        if (!c || ((c->flags & flag_hidden) && !(mask & 0x10000))) continue;
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (int i = 0; i < c->numKnots - 2; i++) {
          x0 = std::min(x0, c->points[i].x);
          x1 = std::max(x1, c->points[i].x);
          y0 = std::min(y0, c->points[i].y);
          y1 = std::max(y1, c->points[i].y);
        }
        if (x1 < x - hw || x0 > x + hw || y1 < y - hh || y0 > y + hh) continue;
        names.push_back(static_cast<unsigned>(c->id) * 16 + 1);
        if (t) {
          if (!(result & kind_curves)) *t = hitParameter;
          names.push_back(static_cast<unsigned>(hitParameter * 10000) * 16 + 7);
        }
        result |= kind_curves;
      }
    }
    if (mask & kind_regions) {
      for (const ShapeArea& a : shapeAreas) {
        if (a.x1 < x - hw || a.x0 > x + hw || a.y1 < y - hh || a.y0 > y + hh) continue;
        names.push_back(static_cast<unsigned>(a.id) * 16 + 2);
        result |= kind_regions;
      }
    }
    return result;
  }

  ZVCharacterObject* level() { return guard->getCharacterObject(cleanup_id); }
  ZVCharacterFrame* currentKey() { return guard->getCurrCharacterKeyFrame(); }

  void send(ToolEventType type, ToolButton button, double x, double y, bool left,
            bool shift = false, bool ctrl = false, bool right = false) {
    ToolEvent e = canvas.at(type, button, x, y);
    e.leftDown = left;
    e.rightDown = right;
    e.shift = shift;
    e.ctrl = ctrl;
    handleCanvasMouse(canvas, e);
  }
  // A left press at `from`, drag steps through `path`, the release at its end.
  void drag(double x0, double y0, const Pts& path, bool shift = false, bool ctrl = false,
            bool shiftDuringDrag = false) {
    send(ToolEventType::press, ToolButton::left, x0, y0, true, shift, ctrl);
    for (const auto& p : path)
      send(ToolEventType::motion, ToolButton::none, p.first, p.second, true,
           shift || shiftDuringDrag, ctrl);
    send(ToolEventType::release, ToolButton::left, path.back().first, path.back().second, false,
         shift || shiftDuringDrag, ctrl);
  }
  void click(double x, double y, bool shift = false, bool ctrl = false) {
    send(ToolEventType::press, ToolButton::left, x, y, true, shift, ctrl);
    send(ToolEventType::release, ToolButton::left, x, y, false, shift, ctrl);
  }
  void rightClick(double x, double y) {
    send(ToolEventType::press, ToolButton::right, x, y, false, false, false, true);
    send(ToolEventType::release, ToolButton::right, x, y, false);
  }

  Points points(int curveId) {
    Points out;
    BSpline* c = currentKey()->getCurve(curveId);
    if (!c) return out;
    for (int i = 0; i < c->numKnots - 2; i++)
      out.push_back({c->points[i].x, c->points[i].y, c->points[i].width});
    return out;
  }
  static Points flat(double y) {
    Points out;
    for (const auto& p : linePoints(y)) out.push_back({p.first, p.second, 1.0});
    return out;
  }
  static void expectPoints(const Points& got, const Points& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
      SCOPED_TRACE("control point " + std::to_string(i));
      EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
      EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
      EXPECT_NEAR(got[i].width, want[i].width, 1e-9);
    }
  }
  bool selected(int curveId) {
    BSpline* c = currentKey()->getCurve(curveId);
    return c && (c->flags & flag_selected);
  }
  void select(std::initializer_list<int> ids) {
    for (int id : ids) currentKey()->getCurve(id)->flags |= flag_selected;
    uitracker.selectionBoxActive = guard->setupSelectionBox();
  }
  // Undo gives back the three untouched lines.
  void expectUndoRestores() {
    guard->undoActionCurr();
    expectPoints(points(0), flat(100));
    expectPoints(points(1), flat(300));
    expectPoints(points(2), flat(500));
  }
};

// ---- Selection by click ------------------------------------------------------

TEST_F(EditTool, ClickTogglesALineWithoutSnapshotAtAnyZoomAndWithHighlighting) {
  struct Case { const char* name; double zoom; bool highlight; double jitter; };
  const Case cases[] = {
      {"plain click", 1.0, false, 0.0},
      {"highlight on mouse over", 1.0, true, 0.0},
      // 0.6 units are 2.4 pixels at zoom 4: below the 3-pixel drag tolerance.
      {"zoom 4, a press that wobbles 2.4 pixels", 4.0, false, 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.view.zoom = c.zoom;
    if (c.highlight) uitracker.dispFlags |= disp_highlight;
    else uitracker.dispFlags &= ~disp_highlight;
    int top = undoTop();
    for (bool want : {true, false}) {
      send(ToolEventType::press, ToolButton::left, 250, 100, true);
      if (c.jitter > 0) send(ToolEventType::motion, ToolButton::none, 250 + c.jitter, 100, true);
      send(ToolEventType::release, ToolButton::left, 250 + c.jitter, 100, false);
      EXPECT_EQ(selected(0), want);
      EXPECT_EQ(uitracker.selectionBoxActive, want);
      EXPECT_FALSE(selected(1));
    }
    expectPoints(points(0), flat(100));
    EXPECT_EQ(undoTop(), top);
    EXPECT_FALSE(canvas.captured);
  }
  // Hovering with highlighting on marks the line under the mouse.
  uitracker.dispFlags |= disp_highlight;
  canvas.view.zoom = 1.0;
  send(ToolEventType::motion, ToolButton::none, 250, 300, false);
  EXPECT_TRUE(currentKey()->getCurve(1)->flags & flag_highlighted);
  EXPECT_FALSE(currentKey()->getCurve(0)->flags & flag_highlighted);
}

TEST_F(EditTool, ClickPicksWithTheToleranceAndTheLevelsMask) {
  click(250, 100);
  ASSERT_FALSE(canvas.pickMasks.empty());
  // dispFlags 0x1100002c AND 0x28, with hidden lines pickable.
  EXPECT_EQ(canvas.pickMasks.front(), 0x10028u);
  EXPECT_EQ(canvas.pickBoxSizes[0], 4.0);
  EXPECT_EQ(canvas.pickBoxSizes[1], 4.0);
  // A simplified level picks lines only.
  canvas.pickMasks.clear();
  level()->flags |= 0x40000000;
  click(250, 100);
  EXPECT_EQ(canvas.pickMasks.front(), 0x10008u);
}

TEST_F(EditTool, MissingCurveOfAPickPrintsTheErrorAndEndsTheEvent) {
  canvas.onPickFrame = [](double, double, ZVCharacterFrame*, unsigned,
                          std::vector<unsigned>& names, double*) {
    names.push_back(7 * 16 + 1);  // no curve 7 in the frame
    return kind_curves;
  };
  testing::internal::CaptureStdout();
  click(250, 100);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error. retrieved a NULL curve\nError. retrieved a NULL curve\n");
  EXPECT_EQ(uitracker.dragState, 0u);
  EXPECT_FALSE(canvas.captured);
}

// ---- Selection by rubber box -------------------------------------------------

TEST_F(EditTool, RubberBoxReplacesAddsOrRemovesLinesAndNeverTouchesShapes) {
  // Before: line 1 and line 2 selected, and shape 0 (over the box's middle).
  // The box from (50, 50) to (450, 350) catches lines 0 and 1.
  struct Case { const char* name; bool shift, ctrl; bool want0, want1, want2, wantShape; };
  const Case cases[] = {
      {"neither: replaces", false, false, true, true, false, false},
      {"shift: adds", true, false, true, true, true, true},
      {"control: removes", false, true, false, false, true, true},
  };
  key->addRegion(new BSRegion(0, 0, 0, 0, 0, 0, 255));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    currentKey()->getCurve(0)->flags &= ~flag_selected;
    select({1, 2});
    currentKey()->regions[0]->flags |= flag_selected;
    canvas.xorBoxes.clear();
    canvas.pickMasks.clear();
    int top = undoTop();
    // The press is on empty paper (no line, shape or handle under it with shift
    // or not): shift and control picks are skipped, plain ones miss.
    shapeAreas = {{0, 200, 200, 210, 210}};
    drag(50, 50, {{51, 51}, {200, 150}, {450, 350}}, c.shift, c.ctrl);
    EXPECT_EQ(selected(0), c.want0);
    EXPECT_EQ(selected(1), c.want1);
    EXPECT_EQ(selected(2), c.want2);
    EXPECT_EQ((currentKey()->regions[0]->flags & flag_selected) != 0, c.wantShape);
    EXPECT_EQ(undoTop(), top);
    // The last pick is the box: lines only (no shapes), as a whole.
    EXPECT_EQ(canvas.pickMasks.back(), 0x10008u);
    size_t n = canvas.pickBoxSizes.size();
    EXPECT_EQ(canvas.pickBoxSizes[n - 2], 400.0);
    EXPECT_EQ(canvas.pickBoxSizes[n - 1], 300.0);
    // Boxes minus the pan, each drawn then erased: the first step stayed
    // within the drag tolerance and drew none.
    const std::vector<std::vector<double>> boxes = {
        {50, 50, 200, 150}, {50, 50, 200, 150}, {50, 50, 450, 350}, {50, 50, 450, 350}};
    EXPECT_EQ(canvas.xorBoxes, boxes);
    EXPECT_EQ(uitracker.selectionBoxActive, c.want0 || c.want1 || c.want2 || c.wantShape);
  }
}

TEST_F(EditTool, ClickOnEmptyPaperClearsTheSelectionThroughATinyBox) {
  select({0, 1});
  canvas.view.panX = 20;
  canvas.view.panY = 10;
  send(ToolEventType::press, ToolButton::left, 600, 700, true);
  send(ToolEventType::motion, ToolButton::none, 601, 701, true);  // within the tolerance
  send(ToolEventType::release, ToolButton::left, 601, 701, false);
  EXPECT_FALSE(selected(0));
  EXPECT_FALSE(selected(1));
  EXPECT_FALSE(uitracker.selectionBoxActive);
  EXPECT_TRUE(canvas.xorBoxes.empty());
  // A box of one unit each way, never of no size.
  size_t n = canvas.pickBoxSizes.size();
  EXPECT_EQ(canvas.pickBoxSizes[n - 2], 1.0);
  EXPECT_EQ(canvas.pickBoxSizes[n - 1], 1.0);
  click(600, 700);
  n = canvas.pickBoxSizes.size();
  EXPECT_EQ(canvas.pickBoxSizes[n - 2], 1.0);
  EXPECT_EQ(canvas.pickBoxSizes[n - 1], 1.0);
}

TEST_F(EditTool, ShiftPressOverALineStartsARubberBox) {
  select({0});
  canvas.onPickHandle = [](double, double) { return 13; };  // the centre under every point
  int picks = static_cast<int>(canvas.pickMasks.size());
  drag(250, 100, {{260, 320}}, true);
  // No handle and no element was picked before the release's box.
  EXPECT_EQ(static_cast<int>(canvas.pickMasks.size()), picks + 1);
  EXPECT_TRUE(selected(0));
  EXPECT_TRUE(selected(1));
  expectPoints(points(0), flat(100));
}

// ---- Bending a line ----------------------------------------------------------

TEST_F(EditTool, DragOnALineBendsItsNearestPointsWithOneSnapshot) {
  // Pressed at knot 4/3, between the Greville abscissae 1 (point 2) and 5/3
  // (point 3): each takes half of the drag. The drag: (250, 100) to (250, 140)
  // in two steps past the tolerance, after one step within it.
  struct Case { const char* name; bool ctrl; double t; Points want; };
  Points halfEach = flat(100), widths = flat(100), pointTwo = flat(100), endPoint = flat(100);
  halfEach[2].y = halfEach[3].y = 120;
  widths[2].width = widths[3].width = 1 + 20;  // half of dx + dy = 40 each
  pointTwo[2].y = 140;                          // knot 1: point 2 alone
  endPoint[4].y = 140;                          // knot 2 (pressed at the end point)
  const Case cases[] = {
      {"between two points", false, 4.0 / 3.0, halfEach},
      {"control: widths only", true, 4.0 / 3.0, widths},
      {"on point 2", false, 1.0, pointTwo},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    hitParameter = c.t;
    int top = undoTop();
    drag(250, 100, {{251, 101}, {250, 120}, {250, 140}}, false, c.ctrl);
    expectPoints(points(0), c.want);
    EXPECT_FALSE(selected(0));  // bending leaves the selection as it was
    EXPECT_EQ(undoTop(), top + 1);
    EXPECT_EQ(uitracker.warpCurve, nullptr);
    expectUndoRestores();
  }
  // Grabbed within the tolerance of its end point, the end point moves alone.
  hitParameter = 2.0;
  drag(398, 100, {{398, 120}, {398, 140}});
  expectPoints(points(0), endPoint);
}

// ---- Selection-box handles ---------------------------------------------------

TEST_F(EditTool, HandlesMoveScaleAndRotateTheSelectionWithOneSnapshot) {
  // Lines 0 and 1 selected: box x 99..401, y 99..301 (points widened by their
  // width 1): centre (250, 200), w 302, h 202. Line 2 stays put.
  auto map = [](double fx(double), double fy(double)) {
    Points out;
    for (double y : {100.0, 300.0})
      for (const Point& p : flat(y)) out.push_back({fx(p.x), fy(p.y), 1.0});
    return out;
  };
  auto same = [](double v) { return v; };
  struct Case {
    const char* name;
    int handle;
    double px, py;  // press
    Pts path;
    bool shift;     // held during the drag
    Points want;    // lines 0 and 1
  };
  const std::vector<Case> cases = {
      {"centre: moves by (20, 50)", 13, 250, 200, {{260, 230}, {270, 250}}, false,
       map([](double x) { return x + 20; }, [](double y) { return y + 50; })},
      {"side: width 2 x 301 = 602", 10, 401, 200, {{551, 200}}, false,
       map([](double x) { return 250 + (x - 250) * 602.0 / 302.0; }, same)},
      {"bottom: height 2 x 151 = 302", 11, 250, 99, {{250, 49}}, false,
       map(same, [](double y) { return 200 + (y - 200) * 302.0 / 202.0; })},
      {"corner: 402 x 302", 12, 401, 301, {{451, 351}}, false,
       map([](double x) { return 250 + (x - 250) * 402.0 / 302.0; },
           [](double y) { return 200 + (y - 200) * 302.0 / 202.0; })},
      {"corner with shift: uniform 2 |(201, 151)| / 302", 12, 401, 301, {{451, 351}}, true,
       map([](double x) { return 250 + (x - 250) * 2 * std::hypot(201.0, 151.0) / 302.0; },
           [](double y) { return 200 + (y - 200) * 2 * std::hypot(201.0, 151.0) / 302.0; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    select({0, 1});
    ASSERT_TRUE(uitracker.selectionBoxActive);
    double px = c.px, py = c.py;
    int code = c.handle;
    canvas.onPickHandle = [&](double x, double y) { return x == px && y == py ? code : 0; };
    int top = undoTop();
    drag(c.px, c.py, c.path, false, false, c.shift);
    Points got = points(0), more = points(1);
    got.insert(got.end(), more.begin(), more.end());
    expectPoints(got, c.want);
    expectPoints(points(2), flat(500));
    EXPECT_EQ(undoTop(), top + 1);
    EXPECT_EQ(uitracker.dragState, 0u);
    EXPECT_TRUE(uitracker.selectionBoxActive);
    expectUndoRestores();
  }
}

TEST_F(EditTool, TopHandleRotatesAboutTheCentre) {
  select({0, 1});
  canvas.onPickHandle = [](double x, double y) { return x == 250 && y == 301 ? 9 : 0; };
  int top = undoTop();
  // To (150, 200): the mouse angle from straight up is 90 degrees anticlockwise.
  drag(250, 301, {{150, 200}, {150, 200}});
  // (x, y) -> (250 - (y - 200), 200 + (x - 250)): point (100, 100) goes to (350, 50).
  for (int id : {0, 1}) {
    Points want;
    for (const Point& p : flat(id == 0 ? 100 : 300))
      want.push_back({250 - (p.y - 200), 200 + (p.x - 250), 1.0});
    expectPoints(points(id), want);
  }
  EXPECT_EQ(undoTop(), top + 1);
  expectUndoRestores();
}

// Moving key B's joints with the box's centre handle carries the motion paths
// that end on them along at each step, as a load would stretch them; the
// undo gives back the joints with their paths.
TEST_F(EditTool, HandleDragOfKeyBJointsKeepsThePathsOnThem) {
  charscenes::rigTwoKeys(*level(), 3);
  guard->update(1);
  guard->setDstPos(3);
  for (SkRatPoint* j : currentKey()->skeleton->joints) j->flags |= flag_selected;
  uitracker.selectionBoxActive = guard->setupSelectionBox();
  ASSERT_TRUE(uitracker.selectionBoxActive);
  const double px = guard->selectionBox->cx, py = guard->selectionBox->cy;
  canvas.onPickHandle = [&](double x, double y) { return x == px && y == py ? 13 : 0; };
  const double x0 = currentKey()->skeleton->joints[2]->x;
  int top = undoTop();
  drag(px, py, {{px + 20, py + 10}, {px + 45, py - 15}});
  EXPECT_NEAR(currentKey()->skeleton->joints[2]->x, x0 + 45, 1e-9);
  EXPECT_EQ(charscenes::pathEndGap(*level(), 0, 3), 0.0);
  EXPECT_EQ(undoTop(), top + 1);
  guard->undoActionCurr();
  EXPECT_NEAR(currentKey()->skeleton->joints[2]->x, x0, 1e-9);
  EXPECT_EQ(charscenes::pathEndGap(*level(), 0, 3), 0.0);
}

// ---- Menus -------------------------------------------------------------------

TEST_F(EditTool, LineMenuFlipsOrDeletesThePickedLineWithOneSnapshot) {
  currentKey()->getCurve(1)->flags |= flag_hidden;
  struct Case { const char* name; int curve; int choice; std::string visibility; };
  const Case cases[] = {
      {"flip", 0, 110, "&Make Line Invisible"},
      {"delete", 0, 109, "&Make Line Invisible"},
      {"hidden line offers to show it", 1, 117, "&Make Line Visible"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas.menus.clear();
    canvas.menuTitles.clear();
    int choice = c.choice;
    canvas.onMenuChoice = [&] { return choice; };
    int top = undoTop();
    rightClick(250, c.curve == 0 ? 100 : 300);
    ASSERT_EQ(canvas.menus.size(), 1u);  // the release opens no second menu
    EXPECT_EQ(canvas.menuTitles[0], "LINE MENU");
    const auto& items = canvas.menus[0];
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].id, 110);
    EXPECT_EQ(items[0].label, "&Flip Line Direction");
    EXPECT_EQ(items[1].id, 117);
    EXPECT_EQ(items[1].label, c.visibility);
    EXPECT_EQ(items[2].id, 109);
    EXPECT_EQ(items[2].label, "&Delete this Line");
    EXPECT_EQ(undoTop(), top + 1);
    if (c.choice == 110) {
      Points want = flat(100);
      std::reverse(want.begin(), want.end());
      expectPoints(points(0), want);
    } else if (c.choice == 109) {
      EXPECT_EQ(currentKey()->getCurve(0), nullptr);
    } else {
      EXPECT_FALSE(currentKey()->getCurve(1)->flags & flag_hidden);
    }
    guard->undoActionCurr();
    expectPoints(points(0), flat(100));
    EXPECT_TRUE(currentKey()->getCurve(1)->flags & flag_hidden);
  }
}

TEST_F(EditTool, GeneralMenuDeletesTheSelectionWithOneSnapshot) {
  select({0, 2});
  canvas.onMenuChoice = [] { return 108; };
  int top = undoTop();
  rightClick(600, 200);
  ASSERT_EQ(canvas.menus.size(), 1u);
  EXPECT_EQ(canvas.menuTitles[0], "GENERAL MENU");
  ASSERT_EQ(canvas.menus[0].size(), 1u);
  EXPECT_EQ(canvas.menus[0][0].id, 108);
  EXPECT_EQ(canvas.menus[0][0].label, "&Delete Selection");
  EXPECT_EQ(currentKey()->getCurve(0), nullptr);
  EXPECT_EQ(currentKey()->getCurve(2), nullptr);
  expectPoints(points(1), flat(300));
  EXPECT_EQ(undoTop(), top + 1);
  expectUndoRestores();
}

// ---- Shapes ------------------------------------------------------------------

TEST_F(EditTool, ClickOnShapesTogglesOneOrOffersTheShapeMenu) {
  // Shapes bounded by lines 0 and 1 (for the selection box); their scripted
  // areas lie apart from the lines.
  for (int i = 0; i < 2; i++) {
    auto* shape = new BSRegion(0, 0, 0, 0, 0, 0, 255);
    shape->addCurve(i);
    key->addRegion(shape);
  }
  shapeAreas = {{0, 600, 600, 700, 700}, {1, 650, 650, 800, 800}};
  int top = undoTop();
  // One shape under the mouse: toggled at once, no menu.
  click(610, 610);
  EXPECT_TRUE(currentKey()->regions[0]->flags & flag_selected);
  EXPECT_TRUE(uitracker.selectionBoxActive);
  EXPECT_TRUE(canvas.menus.empty());
  click(610, 610);
  EXPECT_FALSE(currentKey()->regions[0]->flags & flag_selected);
  // Two: the shape menu; its second item toggles shape 1.
  canvas.onMenuChoice = [] { return 1; };
  click(660, 660);
  ASSERT_EQ(canvas.menuTitles.size(), 1u);
  EXPECT_EQ(canvas.menuTitles[0], "Select the shape you want:");
  EXPECT_EQ(canvas.shapeChoices, (std::vector<int>{0, 1}));
  EXPECT_FALSE(currentKey()->regions[0]->flags & flag_selected);
  EXPECT_TRUE(currentKey()->regions[1]->flags & flag_selected);
  EXPECT_TRUE(uitracker.selectionBoxActive);
  EXPECT_EQ(undoTop(), top);
  // A drag that starts on a shape moves nothing.
  drag(610, 610, {{700, 700}});
  expectPoints(points(0), flat(100));
}

// ---- In-betweens and locked levels -------------------------------------------

TEST_F(EditTool, InBetweenIgnoresMotionAndBecomesAKeyAtTheFirstPress) {
  charscenes::addSecondKey(*level(), 3);  // keys at 0 and 4
  guard->update(1);
  guard->setDstPos(2);
  ASSERT_TRUE(guard->dstIsTween);
  int top = undoTop();
  send(ToolEventType::motion, ToolButton::none, 250, 100, false);
  send(ToolEventType::motion, ToolButton::none, 260, 120, true);
  EXPECT_TRUE(canvas.pickMasks.empty());
  EXPECT_TRUE(guard->dstIsTween);
  click(250, 100);
  EXPECT_FALSE(guard->dstIsTween);
  EXPECT_EQ(level()->isKey(2), 1);
  EXPECT_EQ(undoTop(), top + 1);
}

TEST_F(EditTool, LockedLevelShowsTheMessageAndChangesNothing) {
  level()->flags |= 0x20000;
  int top = undoTop();
  drag(250, 100, {{250, 140}});
  ASSERT_EQ(canvas.messages.size(), 2u);  // press and release
  EXPECT_EQ(canvas.messages[0],
            "Cannot Perform Operation|The current level \"" + level()->name +
                "\" is locked or invisible.\nYou may change these options in the timing window.");
  EXPECT_TRUE(canvas.pickMasks.empty());
  expectPoints(points(0), flat(100));
  EXPECT_EQ(undoTop(), top);
}

}  // namespace
