// A picture-sequence export through the real main window and canvas: the
// frames are the camera's shot whether or not the view looks through the
// camera, and wherever the editor view is scrolled and zoomed; the view is
// left as it was. The first frame is the same shot as the frames after it,
// also on a driver whose back buffer holds no picture after a swap. Each edge
// of an enlarged shot shows only its own side.
#include <wx/image.h>

#include <gtest/gtest.h>

#include <GL/glx.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app_fixture.h"
#include "editor/hub/hub_windows.h"
#include "model/camera_level.h"
#include "model/character_frame.h"
#include "model/levels.h"
#include "support/temp_folder.h"

namespace {
// While set, every swap is followed by a magenta back buffer, as a driver
// that flips buffers may leave it: what is read back after a swap is not the
// frame just drawn.
bool scribble_after_swap = false;
}  // namespace

// Every buffer swap of this program comes through here (the toolkit calls
// glXSwapBuffers), so a test can stand in for such a driver.
extern "C" void glXSwapBuffers(Display* display, GLXDrawable drawable) {
  using Swap = void (*)(Display*, GLXDrawable);
  static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "glXSwapBuffers"));
  real(display, drawable);
  if (!scribble_after_swap) return;
  GLfloat clear[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
  glClearColor(1.0f, 0.0f, 1.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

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

// A red square up and right of the camera centre, a blue one left of it.
constexpr double red_x = cam_x + 30, red_y = cam_y + 20, blue_x = cam_x - 60, blue_y = cam_y;

// A new 800 x 600 scene shot by the camera above, its drawing (the two
// squares) and camera held unchanged over `frames` frames.
void buildScene(MainWindow* main, int frames) {
  main->closeScene();
  scene->newScene(800, 600, cam_w, cam_h);
  ZVCharacterObject* drawingLevel = nullptr;
  ZVCameraObject* cameraLevel = nullptr;
  for (ZVBaseObject* level : scene->levels) {
    ZVBaseFrame* key = level->getKeyFrameFromTimeline(0);
    if (level->kind == level_kind_camera) {
      cameraLevel = static_cast<ZVCameraObject*>(level);
      auto* cam = static_cast<ZVCameraFrame*>(key);
      cam->x = cam_x;
      cam->y = cam_y;
      cam->rotation = cam_rotation;
      cam->zoom = cam_zoom;
    } else if (level->kind == level_kind_cleanup && !drawingLevel) {
      drawingLevel = static_cast<ZVCharacterObject*>(level);
      auto* drawing = static_cast<ZVCharacterFrame*>(key);
      addSquare(drawing, red_x, red_y, Color(230, 20, 20, 255));
      addSquare(drawing, blue_x, blue_y, Color(20, 20, 230, 255));
    }
  }
  ASSERT_NE(drawingLevel, nullptr);
  ASSERT_NE(cameraLevel, nullptr);
  if (frames > 1) {  // a copy of each key at the last frame: the same shot throughout
    for (ZVBaseObject* level : {static_cast<ZVBaseObject*>(drawingLevel),
                                static_cast<ZVBaseObject*>(cameraLevel)}) {
      ZVBaseFrame* copy = level->getKeyFrameFromTimeline(0)->getCopy();
      level->addKeyFrame(copy);
      level->insertKeyFrame(copy->keyId, frames - 1);
    }
  }
  scene->update(1);
  ASSERT_EQ(scene->getValidPlayLength(), frames);
  main->resizeMainWindow();
  settle();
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
  buildScene(main, 1);
  if (HasFatalFailure()) return;
  ui.ui.boxes.clear();  // the question about an earlier test's unsaved scene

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
  EXPECT_EQ(ui.ui.messages(), std::vector<std::string>{});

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

// The editor shows the camera level's frame and handles, zoomed out and not
// through the camera, right before the export: none of it may reach the first
// frame. On a driver that leaves the back buffer undefined after a swap, a
// frame read after its swap is not the frame drawn.
TEST(ExportThroughCamera, FirstFrameIsTheSameShotAsTheFramesAfterIt) {
  alarm(110);
  MainWindow* main = testMainWindow();
  UiGuard ui;
  buildScene(main, 3);
  if (HasFatalFailure()) return;
  ui.ui.boxes.clear();
  for (ZVBaseObject* level : scene->levels)
    if (level->kind == level_kind_camera) scene->setCurrObject(level->id);
  if (uitracker.dispFlags & disp_through_camera) main->runCommand(cmd_through_camera);
  uitracker.zoomEditWindow(0.6);
  uitracker.centerEditWindowAt(cam_x, cam_y);
  uitracker.updateEditWindow(1);
  settle();

  TempFolder folder;
  std::filesystem::create_directories("screenshots");
  std::string reference;
  struct Driver {
    const char* name;
    bool scribble;
  } drivers[] = {{"kept", false}, {"undefined", true}};
  for (const Driver& d : drivers) {
    SCOPED_TRACE(d.name);
    const std::string base = folder.file(d.name);
    scribble_after_swap = d.scribble;
    runExport(base, 2);  // PNG
    scribble_after_swap = false;
    settle();
    const std::string first = readFile(base + "0000.png");
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == readFile(base + "0001.png"));  // the same bytes
    EXPECT_TRUE(first == readFile(base + "0002.png"));
    if (reference.empty()) reference = first;
    EXPECT_TRUE(first == reference);
    std::filesystem::copy_file(base + "0000.png",
                               "screenshots/export_first_frame_" + std::string(d.name) + ".png",
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(ui.ui.messages(), std::vector<std::string>{});

  // The shot itself: the squares where the camera puts them, white paper up
  // to every edge (no trace of the editor's view or of a foreign buffer).
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(folder.file("undefined0000.png"), wxBITMAP_TYPE_PNG));
  ASSERT_EQ(picture.GetWidth(), cam_w);
  ASSERT_EQ(picture.GetHeight(), cam_h);
  int px = 0, py = 0;
  pictureOf(red_x, red_y, &px, &py);
  EXPECT_NEAR(picture.GetRed(px, py), 230, 8);
  EXPECT_NEAR(picture.GetGreen(px, py), 20, 8);
  for (int x = 0; x < cam_w; x++) {
    for (int y : {0, cam_h - 1}) {
      ASSERT_EQ(picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y), 3 * 255)
          << x << ", " << y;
    }
  }
  for (int y = 0; y < cam_h; y++) {
    for (int x : {0, cam_w - 1}) {
      ASSERT_EQ(picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y), 3 * 255)
          << x << ", " << y;
    }
  }
  main->closeScene();
  alarm(0);
}

// A new scene's camera (2048 x 1234, zoomed to 0.6) on a canvas smaller than
// it: the picture is the crop enlarged. A blue square over the shot's top-left
// corner shows in the picture's top-left corner and nowhere along its bottom
// row or right column (an enlarging scaler that wraps around blended the top
// row into the bottom one and the left column into the right one: a pale
// lavender line along the bottom and right edges).
TEST(ExportThroughCamera, EnlargedShotKeepsEachEdgeToItself) {
  alarm(110);
  MainWindow* main = testMainWindow();
  UiGuard ui;
  main->closeScene();
  constexpr int scene_w = 2048, scene_h = 1234;
  constexpr double zoom = 0.6;
  scene->newScene(scene_w, scene_h, scene_w, scene_h);
  // The shot's top-left corner in scene units (y up), the camera centred.
  const double cornerX = scene_w / 2.0 - scene_w * zoom / 2;
  const double cornerY = scene_h / 2.0 + scene_h * zoom / 2;
  bool drawn = false;
  for (ZVBaseObject* level : scene->levels) {
    ZVBaseFrame* key = level->getKeyFrameFromTimeline(0);
    if (level->kind == level_kind_camera) {
      auto* cam = static_cast<ZVCameraFrame*>(key);
      cam->x = scene_w / 2.0;
      cam->y = scene_h / 2.0;
      cam->rotation = 0;
      cam->zoom = zoom;
    } else if (level->kind == level_kind_cleanup && !drawn) {
      addSquare(static_cast<ZVCharacterFrame*>(key), cornerX, cornerY, Color(20, 20, 230, 255));
      drawn = true;
    }
  }
  ASSERT_TRUE(drawn);
  scene->update(1);
  main->resizeMainWindow();
  settle();
  ui.ui.boxes.clear();
  int canvasW = 0, canvasH = 0;
  uitracker.getCanvasSize(&canvasW, &canvasH);
  ASSERT_LT(canvasW, scene_w);  // the picture is enlarged
  ASSERT_LT(canvasH, scene_h);

  TempFolder folder;
  runExport(folder.file("big"), 2);  // PNG
  EXPECT_EQ(ui.ui.messages(), std::vector<std::string>{});
  std::filesystem::create_directories("screenshots");
  std::filesystem::copy_file(folder.file("big0000.png"), "screenshots/export_enlarged_shot.png",
                             std::filesystem::copy_options::overwrite_existing);
  wxImage picture;
  ASSERT_TRUE(picture.LoadFile(folder.file("big0000.png"), wxBITMAP_TYPE_PNG));
  ASSERT_EQ(picture.GetWidth(), scene_w);
  ASSERT_EQ(picture.GetHeight(), scene_h);
  EXPECT_NEAR(picture.GetRed(5, 5), 20, 8);  // the square in its own corner
  EXPECT_NEAR(picture.GetBlue(5, 5), 230, 8);
  auto white = [&](int x, int y) {
    return picture.GetRed(x, y) + picture.GetGreen(x, y) + picture.GetBlue(x, y) == 3 * 255;
  };
  int tinted = 0;
  for (int x = 0; x < scene_w; x++) tinted += !white(x, scene_h - 1);
  for (int y = 0; y < scene_h; y++) tinted += !white(scene_w - 1, y);
  EXPECT_EQ(tinted, 0) << "bottom-left " << picture.GetRed(5, scene_h - 1) << ","
                       << picture.GetGreen(5, scene_h - 1) << ","
                       << picture.GetBlue(5, scene_h - 1);
  main->closeScene();
  alarm(0);
}

}  // namespace
