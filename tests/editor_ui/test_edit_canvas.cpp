// The edit window and canvas on the toolkit under Xvfb: layout and scroll
// thumbs, toolkit mouse events turned into ink lines at the right scene
// points, a capture loss ending the stroke, the pressure glue, and a drag
// drawn with the pointer simulator read back from the GL canvas.
#include <gtest/gtest.h>

#include <wx/image.h>
#include <wx/uiaction.h>

#include "render/renderer.h"
#include "tool_window_fixture.h"

namespace {

using uitest::darkNear;
using uitest::pump;

int liveCurves(ZVCharacterFrame* f) {
  int n = 0;
  for (BSpline* c : f->curves) n += c != nullptr;
  return n;
}

class EditCanvasTest : public uitest::ToolWindowTest {
protected:
  void SetUp() override {
    uitest::ToolWindowTest::SetUp();
    if (HasFatalFailure()) return;
    guard->setCurrObject(1);  // the clean-up level
    uitracker.currTool = tool_ink;
    ink_tool_state.resetForTest();
    openEditWindow("edit canvas");
  }
  ZVCharacterFrame* key() { return guard->getCurrCharacterKeyFrame(); }
};

TEST_F(EditCanvasTest, LayoutLeavesTheBarsRoomAndMiddleThumbsCentreTheScene) {
  ASSERT_TRUE(canvasSized());
  EXPECT_EQ(canvas->view.clientWidth, 808);
  EXPECT_EQ(canvas->view.clientHeight, 608);
  EXPECT_EQ(canvas->view.panX, 620);
  EXPECT_EQ(canvas->view.panY, 313);
  // A middle-button drag moves the view with the mouse.
  wxMouseEvent down(wxEVT_MIDDLE_DOWN);
  down.m_x = 400;
  down.m_y = 300;
  down.m_middleDown = true;
  canvas->GetEventHandler()->ProcessEvent(down);
  wxMouseEvent move(wxEVT_MOTION);
  move.m_x = 430;
  move.m_y = 280;  // 20 px up
  move.m_middleDown = true;
  canvas->GetEventHandler()->ProcessEvent(move);
  EXPECT_EQ(canvas->view.panX, 620 - 30);
  EXPECT_EQ(canvas->view.panY, 313 - 20);
}

// The renderer draws the onion skin and the prompt with the hub's settings,
// which the canvas hands it at every draw.
TEST_F(EditCanvasTest, EveryDrawHandsTheRendererTheHubsSettings) {
  uitracker.onionAhead = 3;
  uitracker.onionBehind = 2;
  uitracker.onionColor = Color(1, 2, 3, 4);
  uitracker.prompting = true;
  uitracker.jointSize = 9.0;
  canvas->renderNow(false);
  const RenderSettings& r = GLRender::settings;
  EXPECT_EQ(r.onionAhead, 3);
  EXPECT_EQ(r.onionBehind, 2);
  EXPECT_EQ(r.onionColor.red, 1);
  EXPECT_EQ(r.onionColor.alpha, 4);
  EXPECT_TRUE(r.prompting);
  EXPECT_EQ(r.jointSize, 9.0);
  EXPECT_FALSE(r.playing);
  GLRender::settings = RenderSettings();
}

TEST_F(EditCanvasTest, ToolkitEventsDrawAnInkLineWhereTheyWentAtAnyZoom) {
  canvas->view.zoom = 2.0;
  editWindow->forceScroll();
  int top = guard->getCurrBaseObject()->undo->top;
  send(wxEVT_LEFT_DOWN, 1000, 600, true);
  for (int i = 1; i <= 30; i++) send(wxEVT_MOTION, 1000 + 2 * i, 600 + i, true);
  send(wxEVT_LEFT_UP, 1060, 630, false);
  ASSERT_EQ(liveCurves(key()), 1);
  EXPECT_EQ(guard->getCurrBaseObject()->undo->top, top + 1);
  BSpline* line = key()->curves[0];
  int n = line->numKnots - 2;
  EXPECT_NEAR(line->points[n - 1].x, 1060, 1.0);
  EXPECT_NEAR(line->points[n - 1].y, 630, 1.0);
  EXPECT_DOUBLE_EQ(line->points[0].width, 2.0);  // a mouse: the mean width
  EXPECT_FALSE(canvas->HasCapture());
}

TEST_F(EditCanvasTest, CaptureLossEndsTheStrokeAsARelease) {
  send(wxEVT_LEFT_DOWN, 1000, 600, true);
  for (int i = 1; i <= 10; i++) send(wxEVT_MOTION, 1000 + 5 * i, 600 + 2 * i, true);
  wxMouseCaptureLostEvent lost;
  canvas->GetEventHandler()->ProcessEvent(lost);
  EXPECT_EQ(liveCurves(key()), 1);
  send(wxEVT_MOTION, 1200, 700, false);
  send(wxEVT_LEFT_UP, 1200, 700, false);
  EXPECT_EQ(liveCurves(key()), 1);
}

TEST_F(EditCanvasTest, ContextMenuCommandsReachThePickedLine) {
  send(wxEVT_LEFT_DOWN, 1000, 600, true);
  for (int i = 1; i <= 10; i++) send(wxEVT_MOTION, 1000 + 5 * i, 600 + 2 * i, true);
  send(wxEVT_LEFT_UP, 1050, 620, false);
  ASSERT_EQ(liveCurves(key()), 1);
  BSpline* line = key()->curves[0];
  uitracker.warpCurve = line;
  wxCommandEvent hide(wxEVT_MENU, canvas_toggle_visibility_id);
  canvas->GetEventHandler()->ProcessEvent(hide);
  EXPECT_TRUE(line->flags & 0x10000);
  uitracker.warpCurve = line;
  wxCommandEvent remove(wxEVT_MENU, canvas_delete_curve_id);
  canvas->GetEventHandler()->ProcessEvent(remove);
  EXPECT_EQ(liveCurves(key()), 0);
  canvas->forcePaint();
}

TEST_F(EditCanvasTest, SimulatedDragShowsTheInkedLineInTheReadBack) {
  wxImage before = readBack();
  wxUIActionSimulator sim;
  wxPoint from = canvas->ClientToScreen(wxPoint(200, 400));
  sim.MouseMove(from);
  pump(150);
  tabletSetForTest(true, 1234);
  sim.MouseDown();
  pump(50);
  // The window system's event glue saw a mouse: no pressure.
  EXPECT_FALSE(tabInfoAvailable);
  for (int i = 1; i <= 40; i++) {
    sim.MouseMove(canvas->ClientToScreen(wxPoint(200 + 10 * i, 400 - 5 * i)));
    pump(10);
  }
  // Before the release the stroke shows as its ribbon; nothing is in the scene yet.
  EXPECT_EQ(liveCurves(key()), 0);
  wxImage during = readBack();
  uitest::savePng(during, "edit_canvas_ribbon");
  EXPECT_TRUE(darkNear(during, 400, 300));
  EXPECT_TRUE(darkNear(during, 560, 220));
  sim.MouseUp();
  pump(200);
  ASSERT_EQ(liveCurves(key()), 1);

  wxImage after = readBack();
  uitest::savePng(after, "edit_canvas_drag");
  // Dark ink along the drag (image rows from the top, as the window's y).
  int dark = 0, samples = 0;
  for (int i = 2; i <= 38; i += 4) {
    int x = 200 + 10 * i, y = 400 - 5 * i;
    samples++;
    dark += darkNear(after, x, y);
    EXPECT_FALSE(before.GetRed(x, y) < 100 && before.GetGreen(x, y) < 100);
  }
  EXPECT_EQ(dark, samples);
  // Away from the line the paper is unchanged.
  EXPECT_EQ(after.GetRed(200, 150), before.GetRed(200, 150));
  EXPECT_EQ(after.GetRed(600, 500), before.GetRed(600, 500));
}

}  // namespace
