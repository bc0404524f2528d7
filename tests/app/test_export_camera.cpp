// A picture-sequence export through the real main window and canvas: the
// frames are the camera's shot whether or not the view looks through the
// camera, and wherever the editor view is scrolled and zoomed; the view is
// left as it was.
#include <wx/image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app_fixture.h"
#include "editor/hub_windows.h"
#include "model/camera_level.h"
#include "model/character_frame.h"
#include "support/temp_folder.h"

namespace {

// The camera: panned to (500, 350), turned by -60 degrees, zoomed to 0.63,
// framing 400 x 300 pixels of an 800 x 600 scene.
constexpr double cam_x = 500, cam_y = 350, cam_rotation = -60, cam_zoom = 0.63;
constexpr int cam_w = 400, cam_h = 300;

// A square of side 40 in a colour, centred at (x, y) in scene units.
void addSquare(ZVCharacterFrame* frame, double x, double y, const Color& colour) {
  const double p[5][2] = {{x - 20, y - 20}, {x + 20, y - 20}, {x + 20, y + 20},
                          {x - 20, y + 20}, {x - 20, y - 20}};
  auto* region = new BSRegion(-1, 0, 0, colour.red, colour.green, colour.blue, 255);
  for (int i = 0; i < 4; i++) {
    auto* c = new BSpline();
    c->makeLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
    c->lineColor = colour;
    frame->addCurve(c, true);
    region->addCurve(c->id);
  }
  frame->addRegion(region);
}

// Where a scene point lands in the camera's picture, in pixels from its top
// left: the camera centre at the picture centre, the scene turned by minus the
// camera's rotation and scaled by 1 / zoom.
void pictureOf(double x, double y, int* px, int* py) {
  const double a = -cam_rotation * M_PI / 180.0;
  const double dx = x - cam_x, dy = y - cam_y;
  const double rx = (dx * std::cos(a) - dy * std::sin(a)) / cam_zoom;
  const double ry = (dx * std::sin(a) + dy * std::cos(a)) / cam_zoom;
  *px = static_cast<int>(std::lround(cam_w / 2.0 + rx));
  *py = static_cast<int>(std::lround(cam_h / 2.0 - ry));
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ViewState {
  unsigned dispFlags;
  EditView view;
  bool operator==(const ViewState& o) const {
    return dispFlags == o.dispFlags && view.zoom == o.view.zoom && view.panX == o.view.panX &&
           view.panY == o.view.panY && view.scrollX == o.view.scrollX &&
           view.scrollY == o.view.scrollY && view.hasScrollBars == o.view.hasScrollBars;
  }
};

ViewState viewState() {
  ViewState s{uitracker.dispFlags, EditView()};
  EXPECT_TRUE(uitracker.mainWindow->editView(&s.view));
  return s;
}

TEST(ExportThroughCamera, PicturesAreTheCameraShotWhateverTheViewShows) {
  alarm(110);  // a modal box nobody answers must not hang the run
  MainWindow* main = testMainWindow();
  UiGuard ui;
  main->closeScene();
  scene->newScene(800, 600, cam_w, cam_h);
  ZVCharacterFrame* drawing = nullptr;
  for (ZVBaseObject* level : scene->levels) {
    ZVBaseFrame* key = level->getKeyFrameFromTimeline(0);
    if (level->kind == level_kind_camera) {
      auto* cam = static_cast<ZVCameraFrame*>(key);
      cam->x = cam_x;
      cam->y = cam_y;
      cam->rotation = cam_rotation;
      cam->zoom = cam_zoom;
    } else if (level->kind == level_kind_cleanup && !drawing) {
      drawing = static_cast<ZVCharacterFrame*>(key);
    }
  }
  ASSERT_NE(drawing, nullptr);
  // A red square up and right of the camera centre, a blue one left of it.
  const double red_x = cam_x + 30, red_y = cam_y + 20, blue_x = cam_x - 60, blue_y = cam_y;
  addSquare(drawing, red_x, red_y, Color(230, 20, 20, 255));
  addSquare(drawing, blue_x, blue_y, Color(20, 20, 230, 255));
  scene->update(1);
  main->resizeMainWindow();
  settle();

  // The editor view looks elsewhere, zoomed out, not through the camera.
  if (uitracker.dispFlags & disp_through_camera) main->runCommand(cmd_through_camera);
  uitracker.zoomEditWindow(0.7);
  uitracker.centerEditWindowAt(150, 450);
  settle();
  const ViewState before = viewState();

  TempFolder folder;
  runExport(folder.file("off"), 2);  // PNG
  EXPECT_TRUE(viewState() == before);
  main->runCommand(cmd_through_camera);
  ASSERT_TRUE(uitracker.dispFlags & disp_through_camera);
  const ViewState onBefore = viewState();
  runExport(folder.file("on"), 2);
  EXPECT_TRUE(viewState() == onBefore);
  main->runCommand(cmd_through_camera);
  settle();
  EXPECT_TRUE(viewState() == before);
  EXPECT_TRUE(ui.ui.boxes.empty());

  const std::string off = readFile(folder.file("off0000.png"));
  ASSERT_FALSE(off.empty());
  EXPECT_TRUE(off == readFile(folder.file("on0000.png")));  // the same bytes
  std::filesystem::create_directories("screenshots");
  std::filesystem::copy_file(folder.file("off0000.png"), "screenshots/export_turned_camera.png",
                             std::filesystem::copy_options::overwrite_existing);

  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(folder.file("off0000.png"), wxBITMAP_TYPE_PNG));
  ASSERT_EQ(picture.GetWidth(), cam_w);
  ASSERT_EQ(picture.GetHeight(), cam_h);
  struct Probe {
    const char* name;
    double x, y;  // scene units
    int r, g, b;
  } probes[] = {{"red square", red_x, red_y, 230, 20, 20},
                {"blue square", blue_x, blue_y, 20, 20, 230},
                {"paper below the red square", red_x, red_y - 45, 255, 255, 255},
                {"paper right of the blue square", blue_x + 45, blue_y, 255, 255, 255}};
  for (const Probe& p : probes) {
    SCOPED_TRACE(p.name);
    int px = 0, py = 0;
    pictureOf(p.x, p.y, &px, &py);
    ASSERT_TRUE(px >= 0 && px < cam_w && py >= 0 && py < cam_h) << px << ", " << py;
    EXPECT_NEAR(picture.GetRed(px, py), p.r, 8) << px << ", " << py;
    EXPECT_NEAR(picture.GetGreen(px, py), p.g, 8) << px << ", " << py;
    EXPECT_NEAR(picture.GetBlue(px, py), p.b, 8) << px << ", " << py;
  }
  main->closeScene();
  alarm(0);
}

}  // namespace
