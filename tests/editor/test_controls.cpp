// The colour picker's marker and pick, and the bitmap button's states.
#include <gtest/gtest.h>

#include "editor/controls/controls.h"
#include "editor/hub.h"

namespace {

class ColorPick : public ::testing::Test {
protected:
  ColorPicker picker;
  void SetUp() override { uitracker.fullReset(); }
  void TearDown() override { uitracker.fullReset(); }
  Color paletteAt(int x, int y) {
    const unsigned char* p = picker.palette + 3 * (y * picker.paletteWidth + x);
    return Color(p[0], p[1], p[2], 255);
  }
};

bool same(const Color& a, const Color& b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

}  // namespace

TEST_F(ColorPick, PicksTheCentreOfTheMarkedCell) {
  ASSERT_EQ(picker.paletteWidth, 304);
  ASSERT_EQ(picker.paletteHeight, 192);
  EXPECT_TRUE(picker.follow(37, 20));
  EXPECT_EQ(picker.markerX, 32);
  EXPECT_EQ(picker.markerY, 16);
  EXPECT_FALSE(picker.follow(47, 31));  // same cell: nothing to repaint
  EXPECT_TRUE(same(picker.markedColor(), paletteAt(40, 24)));
  // Beyond the palette: the last column and row.
  picker.follow(5000, -40);
  EXPECT_EQ(picker.markerX, 288);
  EXPECT_EQ(picker.markerY, 0);
  picker.follow(-1, 900);
  EXPECT_EQ(picker.markerX, 0);
  EXPECT_EQ(picker.markerY, 176);
}

TEST_F(ColorPick, TargetNamesTheColoursAPickSets) {
  struct Case {
    unsigned target;
    bool ink, paint, pencil;
  };
  const Case cases[] = {
      {0, false, false, false},
      {color_target_ink, true, false, false},
      {color_target_ink | color_target_paint, true, true, false},
      {color_target_pencil, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    uitracker.fullReset();
    Color ink = uitracker.inkColor, paint = uitracker.paintColor, pencil = uitracker.pencilColor;
    picker.target = c.target;
    picker.follow(100, 100);
    picker.pick();
    Color want = paletteAt(104, 104);
    EXPECT_TRUE(same(uitracker.pickedColor, want));
    EXPECT_TRUE(same(uitracker.inkColor, c.ink ? want : ink));
    EXPECT_TRUE(same(uitracker.paintColor, c.paint ? want : paint));
    EXPECT_TRUE(same(uitracker.pencilColor, c.pencil ? want : pencil));
  }
}

TEST(BmpButtonState, PressesByKindAndButton) {
  BmpButtonState toggle;
  toggle.buttonKind = ButtonKind::toggle;
  EXPECT_TRUE(toggle.press(true));
  toggle.release();
  EXPECT_TRUE(toggle.pressed);
  toggle.press(true);
  toggle.release();
  EXPECT_FALSE(toggle.pressed);

  BmpButtonState push;
  push.press(true);
  EXPECT_TRUE(push.pressed);
  EXPECT_TRUE(push.release());
  EXPECT_FALSE(push.pressed);
  // A right press sends the command and leaves the look alone.
  EXPECT_TRUE(push.press(false));
  EXPECT_FALSE(push.pressed);

  BmpButtonState disabled;
  disabled.enabled = false;
  EXPECT_FALSE(disabled.press(true));
  EXPECT_FALSE(disabled.pressed);
  EXPECT_FALSE(disabled.setHover(true));
  EXPECT_FALSE(disabled.hover);
}

TEST(BmpButtonState, BitmapIsCentred) {
  EXPECT_EQ(centredOffset(20, 16), 2);
  EXPECT_EQ(centredOffset(15, 8), 3);
  EXPECT_EQ(centredOffset(10, 8), 1);
}
