// The zoom tool, the camera handler and the image handler on the real edit window under Xvfb:
// toolkit mouse events, the renderer's own picking of the camera and
// selection-box handles,
// and the view requests of the hub carried out on the real scroll bars and
// canvas. Read-backs are written as screenshots into the build folder.
#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "model/selection_box.h"
#include "render/images.h"
#include "support/fake_hub_windows.h"
#include "support/temp_folder.h"
#include "tool_window_fixture.h"

namespace {

using uitest::darkNear;

// The hub's requests on the edit window carried out on the real one, the way
// the main window does; everything else is only recorded.
class EditWindowHost : public FakeHubWindows {
public:
  EditWindow* window = nullptr;

  bool editView(EditView* out) override {
    if (!window) return false;
    const CanvasView& v = window->glCanvas->view;
    out->zoom = v.zoom;
    out->panX = v.panX;
    out->panY = v.panY;
    window->glCanvas->GetClientSize(&out->clientWidth, &out->clientHeight);
    out->hasScrollBars = true;
    out->scrollX = window->hBar->GetThumbPosition();
    out->scrollY = window->vBar->GetThumbPosition();
    return true;
  }
  void setCanvasZoom(double zoom) override { window->glCanvas->view.zoom = zoom; }
  void setCanvasPan(int x, int y) override {
    window->glCanvas->view.panX = x;
    window->glCanvas->view.panY = y;
  }
  void scrollEditWindow(int x, int y) override {
    window->hBar->SetThumbPosition(x);
    window->vBar->SetThumbPosition(y);
    window->forceScroll();
  }
  void paintEditCanvas(bool now) override {
    if (now) window->glCanvas->forcePaint();
    else window->glCanvas->Refresh(false);
  }
};

// A pixel within 1 of (x, y) that differs between the two pictures.
bool changedNear(const wxImage& a, const wxImage& b, int x, int y) {
  for (int dy = -1; dy <= 1; dy++)
    for (int dx = -1; dx <= 1; dx++) {
      int u = x + dx, v = y + dy;
      if (a.GetRed(u, v) != b.GetRed(u, v) || a.GetGreen(u, v) != b.GetGreen(u, v) ||
          a.GetBlue(u, v) != b.GetBlue(u, v))
        return true;
    }
  return false;
}

class ZoomCameraWindowTest : public uitest::ToolWindowTest {
protected:
  EditWindowHost host;

  void SetUp() override {
    uitest::ToolWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ink_tool_state.resetForTest();
    zoom_tool_state.resetForTest();
    camera_tool_state.resetForTest();
    openEditWindow("zoom and camera");
    editWindow->forceScroll();
    uitest::pump(50);
    host.window = editWindow;
    uitracker.windows = &host;
  }
  void TearDown() override {
    uitracker.windows = nullptr;
    uitest::ToolWindowTest::TearDown();
  }

  void drag(double x0, double y0, double x1, double y1) {
    send(wxEVT_MOTION, x0, y0, false);  // hover: the handle under the pointer
    dragAlong(x0, y0, x1, y1, 5);
  }
};

TEST_F(ZoomCameraWindowTest, DraggedZoomBoxFillsTheCanvasWithTheBox) {
  ASSERT_TRUE(canvasSized());
  // An ink line to see the zoom by.
  guard->setCurrObject(1);
  uitracker.currTool = tool_ink;
  send(wxEVT_LEFT_DOWN, 850, 520, true);
  for (int i = 1; i <= 20; i++) send(wxEVT_MOTION, 850 + 5 * i, 520 + 3 * i, true);
  send(wxEVT_LEFT_UP, 950, 580, false);
  ASSERT_EQ(guard->getCurrCharacterKeyFrame()->curves.size(), 1u);

  uitracker.toolOption = 1;
  ASSERT_EQ(canvas->view.zoom, 1.0);
  wxImage before = readBack();
  send(wxEVT_LEFT_DOWN, 800, 500, true);
  for (int i = 1; i <= 5; i++) send(wxEVT_MOTION, 800 + 40 * i, 500 + 20 * i, true);
  ASSERT_EQ(canvas->xorBoxes.size(), 1u);
  wxImage during = readBack();
  uitest::savePng(during, "zoom_box_drag");
  // The rubber box shows along its edges, and only there.
  EXPECT_TRUE(changedNear(during, before, col(900), row(500)));
  EXPECT_TRUE(changedNear(during, before, col(1000), row(550)));
  EXPECT_FALSE(changedNear(during, before, col(900), row(565)));

  send(wxEVT_LEFT_UP, 1000, 600, false);
  EXPECT_TRUE(canvas->xorBoxes.empty());
  EXPECT_FALSE(canvas->HasCapture());
  // 200 x 100 units on 808 x 608 pixels: the width decides.
  EXPECT_NEAR(canvas->view.zoom, 808.0 / 200.0, 1e-12);
  // Centred on the box both ways.
  EXPECT_NEAR(canvas->view.sceneX(canvas->view.clientWidth / 2.0), 900, 1.0);
  EXPECT_NEAR(canvas->view.sceneY(canvas->view.clientHeight / 2.0), 550, 1.0);
  wxImage after = readBack();
  uitest::savePng(after, "zoom_box_after");
  // The line's middle, now four times as far from the box centre.
  EXPECT_TRUE(darkNear(after, col(900), row(550)));
  EXPECT_TRUE(darkNear(after, col(880), row(538)));
  EXPECT_FALSE(darkNear(after, col(900), row(520)));
}

TEST_F(ZoomCameraWindowTest, CameraFramedByItsBodyAndHandlesWithRealPicking) {
  guard->setCurrObject(0);
  uitracker.zoomEditWindow(0.35);  // the whole camera frame in view
  ASSERT_EQ(canvas->view.zoom, 0.35);
  auto* key = guard->getCurrCameraKeyFrame();
  ASSERT_NE(key, nullptr);
  int top = guard->getCurrBaseObject()->undo->top;
  const double H = 617, m = 2 * uitracker.handleSize / canvas->view.zoom;

  // The body: the centre follows the pointer.
  drag(1300, 800, 1400, 750);
  EXPECT_NEAR(key->x, 1124, 3.0);
  EXPECT_NEAR(key->y, 567, 3.0);
  double cx = key->x, cy = key->y;

  // The zoom handle in the middle of the bottom edge: dragged to 367 units
  // from the centre, the zoom is 2 x 367 / (1234 - 15).
  drag(cx, cy - H + m / 2, cx, cy - 367);
  EXPECT_NEAR(key->zoom, 2.0 * 367 / 1219, 0.01);
  EXPECT_NEAR(key->x, cx, 1e-9);

  // The rotate handle in the middle of the top edge, turned toward a point
  // 30 degrees left of straight up.
  double z = key->zoom;
  drag(cx, cy + (H - m / 2) * z, cx - 300 * std::sin(M_PI / 6), cy + 300 * std::cos(M_PI / 6));
  EXPECT_NEAR(key->rotation, 30.0, 1.0);
  std::string status;
  for (const std::string& call : host.calls)
    if (call.rfind("setStatusText Camera update", 0) == 0) status = call;
  EXPECT_NE(status.find("\nZoom: 0.60x\nRotation: "), std::string::npos) << status;
  EXPECT_EQ(guard->getCurrBaseObject()->undo->top, top + 3);  // one per drag

  // Hovering over the frame shows the pan cursor; off it, the arrow.
  send(wxEVT_MOTION, cx + 50, cy, false);
  EXPECT_EQ(canvas->cursor, CanvasCursor::pan);
  send(wxEVT_MOTION, cx + 1000, cy, false);
  EXPECT_EQ(canvas->cursor, CanvasCursor::arrow);

  wxImage shot = readBack();
  uitest::savePng(shot, "camera_framed");
}

// Through the camera the frame fills the view: its zoom handle sits in the
// middle of the view's bottom, and each upward event zooms by 1.1.
TEST_F(ZoomCameraWindowTest, CameraZoomedThroughTheCameraView) {
  guard->setCurrObject(0);
  uitracker.dispFlags |= disp_through_camera;
  auto* key = guard->getCurrCameraKeyFrame();
  ASSERT_NE(key, nullptr);
  const CanvasView& v = canvas->view;
  // The camera shown at min(808 / 2048, 608 / 1234) pixels per unit, centred;
  // the handle's middle lies (617 - 8) units below the centre.
  double scale = std::min(v.clientWidth / 2048.0, v.clientHeight / 1234.0);
  int hx = v.clientWidth / 2;
  int hy = static_cast<int>(std::lround(v.clientHeight / 2.0 + scale * (617 - 8)));
  sendPixel(wxEVT_MOTION, hx, hy, false);
  EXPECT_EQ(canvas->cursor, CanvasCursor::zoomArrow);
  sendPixel(wxEVT_LEFT_DOWN, hx, hy, true);
  for (int i = 1; i <= 3; i++) sendPixel(wxEVT_MOTION, hx, hy - 7 * i, true);
  sendPixel(wxEVT_MOTION, hx, hy - 5, true);  // one event down
  sendPixel(wxEVT_LEFT_UP, hx, hy - 5, false);
  EXPECT_NEAR(key->zoom, 1.1 * 1.1, 1e-12);
  wxImage shot = readBack();
  uitest::savePng(shot, "camera_view_zoomed");
}

// A 200 x 100 picture placed on (1000, 600): moved by the centre handle, then
// scaled uniformly by a corner dragged with shift, through the real picking of
// the selection box.
TEST_F(ZoomCameraWindowTest, PicturePlacedThroughTheSelectionBoxHandles) {
  installImageLoader();
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  std::string path = folder.file("picture.png");
  wxImage picture(200, 100);
  picture.SetRGB(wxRect(0, 0, 200, 100), 60, 120, 200);
  picture.SetRGB(wxRect(0, 0, 100, 50), 220, 60, 40);
  ASSERT_TRUE(picture.SaveFile(path, wxBITMAP_TYPE_PNG));
  guard->setCurrObject(3);
  auto* level = dynamic_cast<ZVRasterObject*>(guard->getCurrBaseObject());
  ASSERT_NE(level, nullptr);
  ASSERT_TRUE(level->loadImage(path.c_str(), 0));
  guard->setDstPos(level->getLength() - 1);
  ZVRasterFrame* key = guard->getCurrRasterKeyFrame();
  ASSERT_NE(key, nullptr);
  key->x = 1000;
  key->y = 600;
  int top = level->undo->top;

  // A first click selects the picture and fits the box to it.
  send(wxEVT_LEFT_DOWN, 1300, 800, true);
  send(wxEVT_LEFT_UP, 1300, 800, false);
  ASSERT_TRUE(uitracker.selectionBoxActive);

  drag(1000, 600, 1100, 650);
  EXPECT_DOUBLE_EQ(key->x, 1100);
  EXPECT_DOUBLE_EQ(key->y, 650);

  // The top right corner, dragged with shift held after the press.
  send(wxEVT_MOTION, 1200, 700, false);
  EXPECT_EQ(canvas->cursor, CanvasCursor::scale);
  send(wxEVT_LEFT_DOWN, 1200, 700, true);
  for (int i = 1; i <= 5; i++) send(wxEVT_MOTION, 1200 + 10 * i, 700 + 5 * i, true, true);
  send(wxEVT_LEFT_UP, 1250, 725, false);
  double want = 2 * std::hypot(150, 75) / 200;  // the larger side: twice the distance
  EXPECT_NEAR(key->scaleX, want, 1e-9);
  EXPECT_NEAR(key->scaleY, want, 1e-9);
  EXPECT_EQ(level->undo->top, top + 2);  // one per drag
  EXPECT_NEAR(guard->selectionBox->w, 200 * want, 1e-6);
  wxImage shot = readBack();
  uitest::savePng(shot, "image_placed");
  // The picture's top-left quarter is red, its opposite corner blue.
  wxImage::RGBValue red(shot.GetRed(col(1100 - 80 * want), row(650 + 40 * want)),
                        shot.GetGreen(col(1100 - 80 * want), row(650 + 40 * want)), 0);
  EXPECT_GT(red.red, 180);
  EXPECT_LT(red.green, 100);
  EXPECT_GT(shot.GetBlue(col(1100 + 80 * want), row(650 - 40 * want)), 150);

  guard->undoActionCurr();
  key = guard->getCurrRasterKeyFrame();
  EXPECT_EQ(key->scaleX, 1.0);
  EXPECT_DOUBLE_EQ(key->x, 1100);
}

}  // namespace
