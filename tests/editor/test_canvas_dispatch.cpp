// The canvas's mouse entry: the handler table by level kind, tool, tool option
// and camera view; the pan and zoom roads; playback stop; pressure.
#include <gtest/gtest.h>

#include <cmath>

#include "model/file_limits.h"
#include "support/fake_tool_canvas.h"

namespace {

using H = CanvasHandler;

TEST(ToolHandlerFor, ChoosesByLevelKindToolOptionAndCameraView) {
  struct Case { const char* name; int kind, tool, option; bool camera; H want; };
  const Case cases[] = {
      {"no level", level_kind_base, tool_ink, 0, false, H::none},
      {"zoom option on pencil", level_kind_pencil, tool_pencil, 1, false, H::zoom},
      {"zoom option on clean-up through camera", level_kind_cleanup, tool_ink, 1, true, H::zoom},
      {"zoom option on camera", level_kind_camera, tool_pencil, 1, false, H::zoom},
      {"camera level", level_kind_camera, tool_ink, 0, false, H::camera},
      {"camera level through camera", level_kind_camera, tool_edit, 0, true, H::camera},
      {"pencil through camera", level_kind_pencil, tool_pencil, 0, true, H::cameraView},
      {"image through camera", level_kind_image, tool_edit, 0, true, H::cameraView},
      {"pencil", level_kind_pencil, tool_pencil, 0, false, H::pencil},
      {"eraser", level_kind_pencil, tool_eraser, 0, false, H::eraser},
      {"ink on pencil", level_kind_pencil, tool_ink, 0, false, H::none},
      {"ink", level_kind_cleanup, tool_ink, 0, false, H::ink},
      {"paint", level_kind_cleanup, tool_paint, 0, false, H::paint},
      {"edit", level_kind_cleanup, tool_edit, 0, false, H::edit},
      {"add bones", level_kind_cleanup, tool_add_bones, 0, false, H::motionBones},
      {"joints", level_kind_cleanup, tool_joints, 0, false, H::motionEdit},
      {"pencil on clean-up", level_kind_cleanup, tool_pencil, 0, false, H::none},
      {"eraser on clean-up", level_kind_cleanup, tool_eraser, 0, false, H::none},
      {"motion on clean-up", level_kind_cleanup, tool_motion, 0, false, H::none},
      {"tool 8 on clean-up", level_kind_cleanup, tool_other, 0, false, H::none},
      {"image", level_kind_image, tool_pencil, 0, false, H::editImage},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(toolHandlerFor(c.kind, c.tool, c.option, c.camera), c.want);
  }
}

TEST(RouteMouse, PanAndZoomGesturesComeBeforeTheTools) {
  auto ev = [](ToolEventType t, ToolButton b, bool left, bool middle, bool right, bool ctrl) {
    ToolEvent e;
    e.type = t;
    e.button = b;
    e.leftDown = left;
    e.middleDown = middle;
    e.rightDown = right;
    e.ctrl = ctrl;
    return e;
  };
  using T = ToolEventType;
  using B = ToolButton;
  struct Case { const char* name; ToolEvent e; bool panning; MouseRoute want; };
  const Case cases[] = {
      {"middle drag", ev(T::motion, B::none, false, true, false, false), false, MouseRoute::panStep},
      {"control right drag", ev(T::motion, B::none, false, false, true, true), false, MouseRoute::panStep},
      {"right drag", ev(T::motion, B::none, false, false, true, false), false, MouseRoute::tool},
      {"left drag", ev(T::motion, B::none, true, false, false, false), false, MouseRoute::tool},
      {"middle press", ev(T::press, B::middle, false, true, false, false), false, MouseRoute::panAnchor},
      {"control right press", ev(T::press, B::right, false, false, true, true), false, MouseRoute::panAnchor},
      {"spring pan, plain move", ev(T::motion, B::none, false, false, false, false), true, MouseRoute::panAnchor},
      {"spring pan, left drag", ev(T::motion, B::none, true, false, false, false), true, MouseRoute::panStep},
      {"spring pan with control", ev(T::press, B::left, true, false, false, true), true, MouseRoute::zoom},
      {"left press", ev(T::press, B::left, true, false, false, false), false, MouseRoute::tool},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(routeMouse(c.e, c.panning), c.want);
  }
}

using CanvasDispatch = CanvasSceneTest;

// At a zoom far below the default limit the pointer's scene point stops where
// a scene file still holds coordinates.
TEST_F(CanvasDispatch, EventPointsStayWithinTheFilesReach) {
  canvas.view.zoom = 1e-6;
  canvas.view.panX = -1000;
  EXPECT_EQ(canvas.eventAt(ToolEventType::press, ToolButton::left, 4000, 0).x,
            file_max_magnitude);
  EXPECT_EQ(canvas.eventAt(ToolEventType::press, ToolButton::left, -4000, 0).x,
            -file_max_magnitude);
  canvas.view.zoom = 1.0;
  EXPECT_EQ(canvas.eventAt(ToolEventType::press, ToolButton::left, 40, 0).x, -960.0);
}

TEST_F(CanvasDispatch, MiddleDragPansByRoundedSceneUnitsAndMovesTheAnchor) {
  useLevel(cleanup_id, tool_ink);
  canvas.view.zoom = 2.0;
  ToolEvent press = canvas.at(ToolEventType::press, ToolButton::middle, 100, 100);
  press.middleDown = true;
  handleCanvasMouse(canvas, press);
  EXPECT_EQ(canvas.cursor, CanvasCursor::move);
  // 0.8 px at zoom 2 is 0.4 units: one unit; -5.4 px is -2.7 units: -2.
  ToolEvent move = press;
  move.type = ToolEventType::motion;
  move.button = ToolButton::none;
  move.wx = press.wx + 0.8;
  move.wy = press.wy - 5.4;
  handleCanvasMouse(canvas, move);
  ASSERT_EQ(canvas.pans.size(), 1u);
  EXPECT_EQ(canvas.pans[0], std::make_pair(1, -2));
  EXPECT_DOUBLE_EQ(uitracker.dragLastX, move.wx);
  EXPECT_EQ(canvas.repaints, 1);
  // Nothing reached the ink tool.
  EXPECT_EQ(guard->getCurrCharacterKeyFrame()->getNumCurveSlots(), 0);
}

TEST_F(CanvasDispatch, PressDuringPlaybackOnlyStopsIt) {
  useLevel(cleanup_id, tool_ink);
  canvas.playing = true;
  canvas.cursor = CanvasCursor::zoomIn;
  uitracker.sceneSaved = true;
  canvas.press(10, 10);
  EXPECT_EQ(canvas.stops, 1);
  EXPECT_TRUE(uitracker.sceneSaved);
  EXPECT_EQ(canvas.captures, 0);
  EXPECT_EQ(canvas.cursor, CanvasCursor::zoomIn);  // untouched
}

TEST_F(CanvasDispatch, CameraViewRefusesEditsWithAMessageOnPressOnly) {
  useLevel(pencil_id, tool_pencil);
  uitracker.addDispFlags(disp_through_camera);
  canvas.press(10, 10);
  canvas.dragTo(50, 50);
  canvas.release(50, 50);
  ASSERT_EQ(canvas.messages.size(), 1u);
  EXPECT_EQ(canvas.messages[0],
            "Cannot Perform Operation|You must uncheck the \"camera view\" option to edit.");
  EXPECT_FALSE(uitracker.sceneSaved);
  EXPECT_EQ(guard->getCurrPencilKeyFrame()->brush->getNumPoints(), 0);

  // A camera level is edited through the camera all the same.
  useLevel(camera_id, tool_pencil);
  canvas.press(10, 10);
  EXPECT_EQ(canvas.messages.size(), 1u);
}

TEST_F(CanvasDispatch, PressureFromTabletDataOrTheMeanWidthWithout) {
  useLevel(cleanup_id, tool_ink);
  struct Case { const char* name; bool tablet; std::uint16_t word; double width, pressure, raw; };
  // Each case follows the one before: rawPressure keeps the last tablet value.
  const Case cases[] = {
      {"full pressure", true, 65535, 4.0, 1.0, 1.0},
      {"no pressure", true, 0, 0.0, 0.0, 0.0},
      {"mouse after tablet", false, 0, 2.0, 1.0, 0.0},
      {"half pressure", true, 32768, 4.0 * 32768 / 65535, 32768 / 65535.0, 32768 / 65535.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tabletSetForTest(c.tablet, c.word);
    handleCanvasMouse(canvas, canvas.at(ToolEventType::motion, ToolButton::none, 5, 5));
    EXPECT_DOUBLE_EQ(canvas.strokeWidth, c.width);
    EXPECT_DOUBLE_EQ(canvas.pressure, c.pressure);
    EXPECT_DOUBLE_EQ(canvas.rawPressure, c.raw);
  }
}

TEST(TabletPressureWord, ClampsAndRounds) {
  struct Case { double p; std::uint16_t want; };
  const Case cases[] = {{0.0, 0}, {1.0, 65535}, {0.5, 32768}, {1.2, 65535}, {-0.1, 0},
                        {std::nan(""), 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.p);
    EXPECT_EQ(tabletPressureWord(c.p), c.want);
  }
  tabletRecord(true, 0.25);
  EXPECT_TRUE(tabInfoAvailable);
  EXPECT_EQ(tabPressure, 16384);
  tabletRecord(false, 0.9);  // an event without tablet data keeps the last word
  EXPECT_FALSE(tabInfoAvailable);
  EXPECT_EQ(tabPressure, 16384);
  tabletSetForTest(false, 0);
}

}  // namespace
