// The camera handler on the scripted canvas: the handle under a press decides
// what the drag edits (body, zoom handle, rotate handle), in the editor view
// and through the camera, with one undo snapshot per drag; in-betweens are
// left alone and a position without a key gets one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/file_limits.h"
#include "support/fake_hub_windows.h"
#include "support/fake_tool_canvas.h"
#include "support/level_files.h"

namespace {

// Scene 2048 x 1234 with a camera of the same size: the key at 0 is centred
// on (1024, 617), zoom 1, rotation 0.
class CameraToolTest : public CanvasSceneTest {
protected:
  static constexpr double cx = 1024, cy = 617;
  FakeHubWindows windows;
  unsigned hit = 0;  // what the next pick finds
  std::vector<unsigned> masks;

  void SetUp() override {
    CanvasSceneTest::SetUp();
    camera_tool_state.resetForTest();
    uitracker.windows = &windows;
    useLevel(camera_id, tool_pencil);
    canvas.onPickCamera = [this](double, double, unsigned mask, std::vector<unsigned>&) {
      masks.push_back(mask);
      return hit;
    };
  }
  ZVCameraFrame* key() { return guard->getCurrCameraKeyFrame(); }
  ToolEvent event(ToolEventType type, double x, double y, bool shift) {
    ToolEvent e = canvas.at(type, type == ToolEventType::motion ? ToolButton::none : ToolButton::left,
                            x, y);
    e.leftDown = type != ToolEventType::release;
    e.shift = shift;
    return e;
  }
  // A left drag through the points after a press on the first, with `grab`
  // under the press.
  void drag(unsigned grab, const std::vector<std::pair<double, double>>& points,
            bool shift = false) {
    hit = grab;
    handleCanvasMouse(canvas, event(ToolEventType::press, points[0].first, points[0].second,
                                    false));
    for (size_t i = 1; i < points.size(); i++)
      handleCanvasMouse(canvas, event(ToolEventType::motion, points[i].first, points[i].second,
                                      shift));
    handleCanvasMouse(canvas, event(ToolEventType::release, points.back().first,
                                    points.back().second, false));
  }
  std::string lastStatus() const {
    for (auto it = windows.calls.rbegin(); it != windows.calls.rend(); ++it)
      if (it->rfind("setStatusText ", 0) == 0) return it->substr(14);
    return "";
  }
};

TEST_F(CameraToolTest, BodyDragMovesTheCentreWithOneSnapshotAndUndoes) {
  int top = undoTop();
  drag(word_move, {{1000, 600}, {1010, 605}, {1030, 590}});
  EXPECT_DOUBLE_EQ(key()->x, cx + 30);
  EXPECT_DOUBLE_EQ(key()->y, cy - 10);
  EXPECT_EQ(undoTop(), top + 1);
  EXPECT_EQ(lastStatus(), "Camera update\nPan: (30.0, -10.0)\nZoom: 1.00x\nRotation: 0.0 deg");
  // The pick asked for the body and both handles, in the editor view.
  ASSERT_FALSE(masks.empty());
  EXPECT_EQ(masks[0], 0xe000000u);

  // Shift keeps only the larger displacement of each step.
  drag(word_move, {{1000, 600}, {1010, 603}, {1013, 583}}, true);
  EXPECT_DOUBLE_EQ(key()->x, cx + 40);
  EXPECT_DOUBLE_EQ(key()->y, cy - 30);
  EXPECT_EQ(undoTop(), top + 2);

  guard->undoActionCurr();
  guard->undoActionCurr();
  EXPECT_DOUBLE_EQ(key()->x, cx);
  EXPECT_DOUBLE_EQ(key()->y, cy);
}

TEST_F(CameraToolTest, DragOffEveryHandleChangesNothing) {
  int top = undoTop();
  drag(0, {{10, 10}, {300, 300}});
  EXPECT_DOUBLE_EQ(key()->x, cx);
  EXPECT_EQ(undoTop(), top);
  EXPECT_EQ(canvas.cursor, CanvasCursor::arrow);
}

// Editor view: the rotate handle points at the pointer, the zoom handle
// follows its distance from the centre along the line to the press point.
TEST_F(CameraToolTest, HandlesInTheEditorView) {
  struct Case {
    const char* name;
    unsigned grab;
    double pressX, pressY, toX, toY;
    bool shift;
    double wantZoom, wantRotation;
  };
  const double s50 = 100 * std::sin(50 / 57.2957795), c50 = 100 * std::cos(50 / 57.2957795);
  const Case cases[] = {
      {"rotate a quarter turn", word_rotate | word_move, cx, cy + 617, cx - 100, cy, false, 1.0,
       90.0},
      {"rotate 50 degrees", word_rotate, cx, cy + 617, cx - s50, cy + c50, false, 1.0, 50.0},
      {"rotate 50 with shift gives 45", word_rotate, cx, cy + 617, cx - s50, cy + c50, true, 1.0,
       45.0},
      {"zoom by the bottom handle", word_scale | word_move, cx, 0, cx, -100, false,
       2.0 * 717 / 1219, 0.0},
      {"zoom with shift cut to 0.1", word_scale, cx, 0, cx, -100, true, 1.1, 0.0},
      {"zoom past the centre held at the least", word_scale, cx, 0, cx, 900, false, 0.01, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    key()->zoom = 1.0;
    key()->rotation = 0.0;
    drag(c.grab, {{c.pressX, c.pressY}, {c.toX, c.toY}}, c.shift);
    EXPECT_NEAR(key()->zoom, c.wantZoom, 1e-9);
    EXPECT_NEAR(key()->rotation, c.wantRotation, 1e-6);
  }
}

// A press on the centre gives the zoom drag no direction, a camera 15 high no
// scale: the steps are skipped and nothing that is not a number is stored.
TEST_F(CameraToolTest, DegenerateZoomStepsAreSkipped) {
  int top = undoTop();
  drag(word_scale, {{cx, cy}, {cx + 5, cy - 40}});
  EXPECT_EQ(key()->zoom, 1.0);
  guard->cameraHeight = 15;
  drag(word_scale, {{cx, 0}, {cx, -100}});
  EXPECT_EQ(key()->zoom, 1.0);
  EXPECT_EQ(undoTop(), top);
  double z = 0;
  EXPECT_FALSE(cameraHandleZoom(cx, cy, cx, cy, 0, 0, 1234, &z));
  EXPECT_FALSE(cameraHandleZoom(cx, cy, cx, 0, 0, 0, 15, &z));
}

TEST_F(CameraToolTest, ThroughTheCameraZoomStepsPerEventAndRotationIn15DegreeSteps) {
  uitracker.dispFlags |= disp_through_camera;
  // Each upward event multiplies by 1.1 whatever its size; downward divides.
  drag(word_scale, {{500, 500}, {500, 501}, {500, 800}, {500, 820}, {500, 700}, {500, 700}});
  EXPECT_NEAR(key()->zoom, 1.1 * 1.1, 1e-12);
  EXPECT_EQ(masks.back(), 0x2e000000u);
  key()->zoom = 31.0;
  drag(word_scale, {{500, 500}, {500, 510}});
  EXPECT_EQ(key()->zoom, 32.0);

  // Without shift the rotation follows the horizontal motion.
  drag(word_rotate, {{500, 500}, {507, 500}, {512, 520}});
  EXPECT_NEAR(key()->rotation, 12.0, 1e-12);
  // With shift it moves in steps of 15 degrees.
  key()->rotation = 0.0;
  hit = word_rotate;
  handleCanvasMouse(canvas, event(ToolEventType::press, 500, 500, false));
  std::vector<double> seen;
  for (int i = 1; i <= 16; i++) {
    handleCanvasMouse(canvas, event(ToolEventType::motion, 500 + 4.5 * i, 500, true));
    seen.push_back(key()->rotation);
  }
  for (double r : seen) EXPECT_EQ(std::fmod(r, 15.0), 0.0) << r;
  EXPECT_EQ(seen.back(), 60.0);  // 72 units: four steps of more than 15
  // Back toward zero it steps through every multiple: 60, 45, 30.
  seen.clear();
  for (int i = 1; i <= 8; i++) {
    handleCanvasMouse(canvas, event(ToolEventType::motion, 572 - 4.5 * i, 500, true));
    seen.push_back(key()->rotation);
  }
  EXPECT_EQ(seen, (std::vector<double>{60, 60, 60, 45, 45, 45, 45, 30}));
  handleCanvasMouse(canvas, event(ToolEventType::release, 536, 500, false));
}

TEST_F(CameraToolTest, InBetweensAreLeftAlone) {
  ZVBaseObject* level = guard->getCurrBaseObject();
  ASSERT_TRUE(level->addNewKeyAt(10));
  guard->update(1);
  guard->setDstPos(5);
  ASSERT_FALSE(guard->onKey());
  int top = undoTop();
  masks.clear();
  drag(word_move, {{1000, 600}, {1100, 700}});
  EXPECT_TRUE(masks.empty());
  EXPECT_EQ(undoTop(), top);
  for (int pos : {0, 10}) {
    auto* k = dynamic_cast<ZVCameraFrame*>(level->getKeyFrameFromTimeline(pos));
    ASSERT_NE(k, nullptr);
    EXPECT_DOUBLE_EQ(k->x, cx);
    EXPECT_DOUBLE_EQ(k->y, cy);
  }
}

TEST_F(CameraToolTest, PressWhereNoKeyExistsMakesOneWithOneSnapshot) {
  ZVBaseObject* level = guard->getCurrBaseObject();
  guard->setDstPos(20);
  ASSERT_EQ(key(), nullptr);
  int top = undoTop();
  // Hovering makes nothing.
  handleCanvasMouse(canvas, canvas.at(ToolEventType::motion, ToolButton::none, 1000, 600));
  EXPECT_EQ(level->isKey(20), 0);
  hit = word_move;
  handleCanvasMouse(canvas, event(ToolEventType::press, 1000, 600, false));
  EXPECT_EQ(level->isKey(20), 1);
  EXPECT_EQ(undoTop(), top + 1);
  ASSERT_NE(key(), nullptr);
  // The press went on to pick: the drag moves the new key, with its own snapshot.
  handleCanvasMouse(canvas, event(ToolEventType::motion, 1010, 600, false));
  handleCanvasMouse(canvas, event(ToolEventType::motion, 1020, 600, false));
  handleCanvasMouse(canvas, event(ToolEventType::release, 1020, 600, false));
  EXPECT_DOUBLE_EQ(key()->x, cx + 20);
  EXPECT_EQ(undoTop(), top + 2);
  EXPECT_DOUBLE_EQ(dynamic_cast<ZVCameraFrame*>(level->getKeyFrameFromTimeline(0))->x, cx);
}

TEST_F(CameraToolTest, LockedLevelRefusesWithTheMessage) {
  guard->getCurrBaseObject()->flags |= 0x20000;
  drag(word_move, {{1000, 600}, {1100, 700}});
  EXPECT_DOUBLE_EQ(key()->x, cx);
  ASSERT_FALSE(canvas.messages.empty());
  EXPECT_EQ(canvas.messages[0],
            "Cannot Perform Operation|The current level \"CAMERA\" is locked or invisible.\nYou "
            "may change these options in the timing window.");
}

// Through the camera a drag keeps the frame under the pointer, so moves and
// turns have no end of their own: they stop where a level file still holds
// the values, and the level's block reads back.
TEST_F(CameraToolTest, CentreAndRotationStopWhereAFileHoldsThem) {
  uitracker.dispFlags |= disp_through_camera;
  key()->x = file_max_magnitude - 5;
  key()->rotation = -file_max_magnitude + 5;
  drag(word_move, {{1000, 600}, {1030, 600}});
  drag(word_rotate, {{1000, 600}, {970, 600}});
  EXPECT_EQ(key()->x, file_max_magnitude);
  EXPECT_EQ(key()->rotation, -file_max_magnitude);
  ZVBaseObject* back = levelfiles::readBlock(levelfiles::blockText(*guard->getCurrBaseObject()), 9);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(dynamic_cast<ZVCameraFrame*>(back->getKeyFrame(0))->x, file_max_magnitude);
  delete back;
}

}  // namespace
