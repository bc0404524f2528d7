// Width edits, preview geometry and taper marks of the width pickers.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/hub.h"
#include "editor/pickers/width_pickers.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

namespace {

constexpr int level_id_pencil = 2;  // newScene: camera 0, clean-up 1, pencil 2, image 3

class WidthPickers : public ::testing::Test {
protected:
  SceneGuard guard;  HubGuard hub;

  void SetUp() override {
    guard->newScene(640, 480, 640, 480);
    guard->setCurrObject(1);  // clean-up
  }
};

}  // namespace

TEST_F(WidthPickers, SmallNeverExceedsLargeWithinTheLimits) {
  struct Step {
    bool small;
    double value, wantSmall, wantLarge;
  };
  uitracker.inkWidthSmall = 1;
  uitracker.inkWidthLarge = 3;
  const Step steps[] = {
      {true, 5, 5, 5}, {false, 0, 0, 0}, {false, 2000, 0, 1000}, {true, -5, 0, 1000},
      {true, 2.5, 2.5, 1000}, {false, NAN, 0, 0},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(s.value));
    if (s.small)
      setSmallWidth(WidthPickerKind::ink, s.value);
    else
      setLargeWidth(WidthPickerKind::ink, s.value);
    EXPECT_EQ(uitracker.inkWidthSmall, s.wantSmall);
    EXPECT_EQ(uitracker.inkWidthLarge, s.wantLarge);
  }
}

TEST_F(WidthPickers, InkPickerEditsThePencilWidthsOnAPencilLevel) {
  double ink = uitracker.inkWidthLarge;
  guard->setCurrObject(level_id_pencil);
  setLargeWidth(WidthPickerKind::ink, 9);
  EXPECT_EQ(uitracker.pencilWidthLarge, 9);
  EXPECT_EQ(uitracker.inkWidthLarge, ink);
  guard->setCurrObject(1);
  setLargeWidth(WidthPickerKind::ink, 7);
  EXPECT_EQ(uitracker.inkWidthLarge, 7);
  setLargeWidth(WidthPickerKind::pencil, 11);
  EXPECT_EQ(uitracker.pencilWidthLarge, 11);
  // Without a scene nothing changes.
  Scene* open = scene;
  scene = nullptr;
  setLargeWidth(WidthPickerKind::ink, 20);
  scene = open;
  EXPECT_EQ(uitracker.inkWidthLarge, 7);
}

TEST_F(WidthPickers, PreviewScalesATallStrokeToFit) {
  struct Case {
    int ch;
    double large, small;
    int avail, wantLarge, wantSmall;
    const char* caption;
  };
  // avail = ch - previewTop (45) - th (10) - 15
  const Case cases[] = {
      {170, 200, 50, 100, 100, 25, "scale: 0.50"},
      {170, 100, 50, 100, 100, 50, "scale: 1.00"},
      {170, 0, 0, 100, 0, 0, "scale: 1.00"},
      {20, 4, 1, 0, 0, 0, "scale: 0.00"},  // no room: an empty preview
      {20, 0, 0, 0, 0, 0, "scale: 1.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ch);
    WidthPreview p = widthPreview(c.ch, 45, 10, c.large, c.small);
    EXPECT_EQ(p.avail, c.avail);
    EXPECT_EQ(p.large, c.wantLarge);
    EXPECT_EQ(p.small, c.wantSmall);
    EXPECT_EQ(p.caption, c.caption);
  }
}

TEST_F(WidthPickers, InkOutlineIsWideBetweenTheTaperMarks) {
  uitracker.taperStart = 0.25;
  uitracker.taperEnd = 0.75;
  std::vector<PreviewPoint> ink = previewOutline(WidthPickerKind::ink, 100, 20, 4);
  ASSERT_EQ(ink.size(), 8u);
  EXPECT_EQ(ink[0].y, -2);
  EXPECT_EQ(ink[1].x, 25);
  EXPECT_EQ(ink[1].y, -10);
  EXPECT_EQ(ink[2].x, 75);
  EXPECT_EQ(previewOutline(WidthPickerKind::pencil, 100, 20, 4).size(), 4u);
}

TEST_F(WidthPickers, TaperMarksDragWithinTheirOrder) {
  const int cw = 210;  // W = 200: t = (x - 5) / 200
  uitracker.taperStart = 0.25;
  uitracker.taperEnd = 0.75;
  EXPECT_EQ(getTaperMark(cw, 55), 1);
  EXPECT_EQ(getTaperMark(cw, 155), 2);
  EXPECT_EQ(getTaperMark(cw, 100), -1);  // between the marks
  setTaperMark(1, cw, 185);  // start past the end: the end follows
  EXPECT_DOUBLE_EQ(uitracker.taperStart, 0.9);
  EXPECT_DOUBLE_EQ(uitracker.taperEnd, 0.9);
  setTaperMark(2, cw, 45);  // end before the start: the start follows
  EXPECT_DOUBLE_EQ(uitracker.taperEnd, 0.2);
  EXPECT_DOUBLE_EQ(uitracker.taperStart, 0.2);
  setTaperMark(2, cw, 900);
  EXPECT_DOUBLE_EQ(uitracker.taperEnd, 1.0);
  setTaperMark(1, cw, -50);
  EXPECT_DOUBLE_EQ(uitracker.taperStart, 0.0);
  // A client without preview width leaves the marks alone (no NaN).
  setTaperMark(1, 10, 3);
  setTaperMark(2, 4, 3);
  EXPECT_DOUBLE_EQ(uitracker.taperStart, 0.0);
  EXPECT_DOUBLE_EQ(uitracker.taperEnd, 1.0);
}
