// The canvas's view: window <-> scene mapping, pan rounding, scroll thumbs to
// pan, and the edit window's layout.
#include <gtest/gtest.h>

#include "editor/canvas/canvas_view.h"

namespace {

TEST(CanvasView, WindowAndScenePointsMapBothWays) {
  CanvasView v;
  v.panX = -37;
  v.panY = 215;
  v.zoom = 2.5;
  v.clientWidth = 808;
  v.clientHeight = 608;
  // A toolkit point (y down) near the top-left: y from the bottom first.
  double wy = v.fromTop(8.0);
  EXPECT_DOUBLE_EQ(wy, 600.0);
  EXPECT_DOUBLE_EQ(v.sceneX(10.0), -37 + 4.0);
  EXPECT_DOUBLE_EQ(v.sceneY(wy), 215 + 240.0);
  for (double w : {0.0, 1.0, 403.7, 807.0}) {
    EXPECT_NEAR(v.windowX(v.sceneX(w)), w, 1e-9);
    EXPECT_NEAR(v.windowY(v.sceneY(w)), w, 1e-9);
  }
}

TEST(PanStepDelta, SmallStepsMoveOneUnitOthersTruncate) {
  struct Case { double units; int want; };
  const Case cases[] = {{0.4, 1}, {-2.7, -2}, {-0.2, -1}, {0.0, 0}, {3.9, 3},
                        {1.0, 1}, {-1.0, -1}, {0.999, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    EXPECT_EQ(panStepDelta(c.units), c.want);
  }
}

TEST(PanFromThumbs, MiddleThumbsCentreTheSceneAndEdgesTruncateTowardZero) {
  constexpr int W = 2048, H = 1234, cw = 808, ch = 608;
  struct Case { const char* name; int tx, ty; double zoom; int panX, panY; };
  const Case cases[] = {
      {"middle at zoom 1", W, H - 16, 1.0, 620, 313},
      {"middle at zoom 0.5", W, H - 16, 0.5, 216, 9},
      {"left and top", 0, 0, 1.0, -1428, 1531},
      {"right and bottom", 2 * W - 16, 2 * H - 16, 1.0, 2652, -921},
      {"left at zoom 3 (fraction toward zero)", 0, H - 16, 3.0, -1158, 515},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int px = 0, py = 0;
    panFromThumbs(c.tx, c.ty, 2 * H, W, H, cw, ch, c.zoom, &px, &py);
    EXPECT_EQ(px, c.panX);
    EXPECT_EQ(py, c.panY);
  }
  // Centred: the scene's middle is the canvas's middle.
  int px = 0, py = 0;
  panFromThumbs(centreThumbX(W), centreThumbY(H), 2 * H, W, H, cw, ch, 1.0, &px, &py);
  EXPECT_EQ((W / 2 - px), cw / 2);
  EXPECT_EQ((H / 2 - py), ch / 2);
}

TEST(EditWindowLayout, CanvasLeavesRoomForTheBarsAndNeverVanishes) {
  EditWindowLayout l = editWindowLayout(824, 624, 2048, 1234);
  EXPECT_EQ(l.canvasW, 808);
  EXPECT_EQ(l.canvasH, 608);
  EXPECT_EQ(l.vBarX, 808);
  EXPECT_EQ(l.vBarH, 608);
  EXPECT_EQ(l.hBarY, 608);
  EXPECT_EQ(l.hBarW, 808);
  EXPECT_EQ(l.rangeX, 4096);
  EXPECT_EQ(l.rangeY, 2468);
  EditWindowLayout tiny = editWindowLayout(10, 3, 2048, 1234);
  EXPECT_EQ(tiny.canvasW, 1);
  EXPECT_EQ(tiny.canvasH, 1);
  EXPECT_EQ(tiny.hBarY, 0);
}

}  // namespace
