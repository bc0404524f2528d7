// One working session through the real main window under Xvfb, driven by the
// toolkit's menu and mouse events: a new scene, three inked lines closing a
// triangle, the triangle painted, a second key made by dragging the key in the
// timeline and its lines moved with the Edit tool, the in-between looked at,
// the scene saved and opened again, and PNG and SWF exports read back by
// independent readers (Python's PIL and python3-yaswfp).
#include <wx/combobox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app_fixture.h"
#include "editor/ui/canvas/edit_window.h"
#include "editor/ui/timeline/timing_canvas.h"
#include "model/base_object.h"
#include "model/character_frame.h"
#include "model/character_level.h"
#include "model/selection_box.h"
#include "render/renderer.h"
#include "support/swf_decoder.h"
#include "support/temp_folder.h"

namespace {

// The triangle of the first key, in scene units, and how far the second key
// moves it.
constexpr double ax = 300, ay = 250, bx = 650, by = 250, cx = 475, cy = 560;
constexpr double move_x = 400, move_y = 100;
constexpr int second_key = 8;  // the frame the key is copied to
const Color paint_colour(40, 160, 60, 255);

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a Python script with Debian's interpreter; its standard output.
std::string runPython(const TempFolder& folder, const std::string& script,
                      const std::string& args) {
  const std::string file = folder.file("check.py"), out = folder.file("check.txt");
  std::ofstream(file) << script;
  std::string command = "/usr/bin/python3 '" + file + "' " + args + " > '" + out + "'";
  if (std::system(command.c_str()) != 0) return "python failed";
  return readFile(out);
}

// Every control point of every curve of a frame, slot by slot.
std::vector<std::vector<std::pair<double, double>>> controlPoints(ZVCharacterFrame* frame) {
  std::vector<std::vector<std::pair<double, double>>> all;
  for (BSpline* c : frame->curves) {
    all.emplace_back();
    if (!c) continue;
    for (int i = 0; i < c->numKnots - (c->degree - 1); i++)
      all.back().emplace_back(c->points[i].x, c->points[i].y);
  }
  return all;
}

// The same curves, point for point, to the precision of the scene file.
void expectSamePoints(const std::vector<std::vector<std::pair<double, double>>>& got,
                      const std::vector<std::vector<std::pair<double, double>>>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t c = 0; c < want.size(); c++) {
    ASSERT_EQ(got[c].size(), want[c].size()) << "line " << c;
    for (size_t i = 0; i < want[c].size(); i++) {
      EXPECT_NEAR(got[c][i].first, want[c][i].first, 1e-5) << "line " << c << " point " << i;
      EXPECT_NEAR(got[c][i].second, want[c][i].second, 1e-5) << "line " << c << " point " << i;
    }
  }
}

// The answers of the application's own modal dialogs, as a user gives them.
struct NewSceneAnswer : wxExpectModalBase<NewSceneDialog, NewSceneAnswer> {
  int OnInvoked(NewSceneDialog* dialog) const override {
    dialog->sizeRadio->SetSelection(0);
    dialog->widthText->SetValue("1200");
    dialog->heightText->SetValue("800");
    return dialog->apply() ? wxID_OK : wxID_CANCEL;
  }
};

struct ExportAnswer : wxExpectModalBase<ExportWindow, ExportAnswer> {
  int format;  // the combo's position
  explicit ExportAnswer(int format) : format(format) {}
  int OnInvoked(ExportWindow* dialog) const override {
    dialog->nameText->SetValue("walk");
    dialog->formatCombo->SetSelection(format);
    return dialog->apply() ? wxID_OK : wxID_CANCEL;
  }
};

class EndToEnd : public ::testing::Test {
protected:
  MainWindow* main = nullptr;
  UiGuard ui;

  void SetUp() override {
    alarm(110);  // a modal box nobody answers must not hang the run
    main = testMainWindow();
    main->SetSize(1280, 860);
    // The window outlives each test: start every one looking at the scene,
    // not through the camera an earlier test turned on.
    uitracker.removeDispFlags(disp_through_camera);
    settle();
  }
  void TearDown() override {
    // The next test sees the scene, not the camera shot, in the window size
    // the others use.
    uitracker.removeDispFlags(disp_through_camera);
    discardScene(main);
    main->SetSize(900, 700);
    settle();
    alarm(0);
  }

  EditGLCanvas* canvas() { return main->editWindow->glCanvas; }
  ZVCharacterObject* cleanUp() {
    for (ZVBaseObject* level : scene->levels)
      if (level->kind == level_kind_cleanup) return static_cast<ZVCharacterObject*>(level);
    return nullptr;
  }
  int cleanUpRow() {
    for (size_t k = 0; k < scene->levels.size(); k++)
      if (scene->levels[k]->kind == level_kind_cleanup) return static_cast<int>(k);
    return -1;
  }
  ZVCharacterFrame* keyAt(int pos) {
    return static_cast<ZVCharacterFrame*>(cleanUp()->getKeyFrameFromTimeline(pos));
  }

  void menu(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(main);
    main->GetEventHandler()->ProcessEvent(event);
    settle(30);
  }

  // A toolkit mouse event at a scene point of the edit canvas.
  void canvasMouse(wxEventType type, double sx, double sy, bool left) {
    EditGLCanvas* c = canvas();
    wxMouseEvent e(type);
    e.SetEventObject(c);
    e.m_x = static_cast<int>(std::lround(c->view.windowX(sx)));
    e.m_y = static_cast<int>(std::lround(c->view.clientHeight - c->view.windowY(sy)));
    e.m_leftDown = left;
    c->GetEventHandler()->ProcessEvent(e);
  }
  void stroke(double x0, double y0, double x1, double y1) {
    canvasMouse(wxEVT_LEFT_DOWN, x0, y0, true);
    for (int i = 1; i <= 24; i++)
      canvasMouse(wxEVT_MOTION, x0 + (x1 - x0) * i / 24, y0 + (y1 - y0) * i / 24, true);
    canvasMouse(wxEVT_LEFT_UP, x1, y1, false);
    settle(20);
  }
  void click(double sx, double sy) {
    canvasMouse(wxEVT_LEFT_DOWN, sx, sy, true);
    canvasMouse(wxEVT_LEFT_UP, sx, sy, false);
    settle(20);
  }

  // A toolkit mouse event on the timeline grid, in the middle of the cell of
  // that frame in the clean-up level's row.
  void timelineMouse(wxEventType type, int frame, bool left, int row = -1) {
    TimingCanvas* grid = main->timingCanvas;
    int s = uitracker.timelineScale;
    if (row < 0) row = cleanUpRow();
    wxPoint at = grid->CalcScrolledPosition(wxPoint(144 + frame * s + s / 2, 16 + 16 * row + 4));
    wxMouseEvent e(type);
    e.SetEventObject(grid);
    e.m_x = at.x;
    e.m_y = at.y;
    e.m_leftDown = left;
    grid->GetEventHandler()->ProcessEvent(e);
  }
  void timelineClick(int frame, int row = -1) {
    timelineMouse(wxEVT_LEFT_DOWN, frame, true, row);
    timelineMouse(wxEVT_LEFT_UP, frame, false, row);
    settle(20);
  }

  // The canvas freshly drawn and read back (RGB, top row first).
  wxImage readBack() { return readCanvas(main); }
  bool paintedAt(const wxImage& image, double sx, double sy) {
    EditGLCanvas* c = canvas();
    int x = static_cast<int>(std::lround(c->view.windowX(sx)));
    int y = c->view.clientHeight - 1 - static_cast<int>(std::lround(c->view.windowY(sy)));
    return std::abs(image.GetRed(x, y) - paint_colour.red) < 12 &&
           std::abs(image.GetGreen(x, y) - paint_colour.green) < 12 &&
           std::abs(image.GetBlue(x, y) - paint_colour.blue) < 12;
  }

  // The steps of the session that draw.
  void newScene() {
    wxTEST_DIALOG(menu(cmd_new_scene), NewSceneAnswer());
    ASSERT_EQ(scene->width, 1200);
    ASSERT_EQ(scene->height, 800);
    ASSERT_NE(cleanUp(), nullptr);
  }
  void inkTriangle() {
    menu(cmd_tool_first + 2);  // Tools > Ink
    ASSERT_EQ(uitracker.currTool, tool_ink);
    stroke(ax - 6, ay, bx + 6, by);
    stroke(bx + 3, by - 5, cx, cy + 6);
    stroke(cx, cy + 6, ax - 3, ay - 5);
  }
  // Ink lines around a closed polygon on the level of that timeline row (a
  // click on its row at frame 0 makes it current after each tool choice),
  // then paint it.
  void inkAndPaint(const std::vector<std::pair<double, double>>& corners, const Color& colour,
                   int row) {
    menu(cmd_tool_first + 2);
    timelineClick(0, row);
    size_t n = corners.size();
    for (size_t i = 0; i < n; i++) {
      auto [x0, y0] = corners[i];
      auto [x1, y1] = corners[(i + 1) % n];
      double ux = (x1 - x0) * 0.02, uy = (y1 - y0) * 0.02;  // a little past each corner
      stroke(x0 - ux, y0 - uy, x1 + ux, y1 + uy);
    }
    menu(cmd_tool_first + 3);
    timelineClick(0, row);
    uitracker.paintColor = colour;
    double sx = 0, sy = 0;
    for (size_t i = 0; i < n; i++) {
      auto [x0, y0] = corners[i];
      auto [x1, y1] = corners[(i + 1) % n];
      click((x0 + x1) / 2, (y0 + y1) / 2);
      sx += x0 / n;
      sy += y0 / n;
    }
    click(sx, sy);
  }
  // The whole frame as the screen shows it, menu bar included.
  wxImage framePicture() {
    main->Raise();
    main->Refresh();
    settle(300);
    wxRect r = main->GetScreenRect();
    wxBitmap picture(r.width, r.height);
    wxMemoryDC dc(picture);
    wxScreenDC screen;
    dc.Blit(0, 0, r.width, r.height, &screen, r.x, r.y);
    dc.SelectObject(wxNullBitmap);
    return picture.ConvertToImage();
  }

  void paintTriangle() {
    menu(cmd_tool_first + 3);  // Tools > Paint/Fill
    ASSERT_EQ(uitracker.currTool, tool_paint);
    uitracker.paintColor = paint_colour;
    click((ax + bx) / 2, ay);
    click((bx + cx) / 2, (by + cy) / 2);
    click((cx + ax) / 2, (cy + ay) / 2);
    click((ax + bx + cx) / 3, (ay + by + cy) / 3);
  }
};

TEST_F(EndToEnd, DrawPaintInBetweenSaveOpenAndExport) {
  newScene();

  // Three inked lines.
  inkTriangle();
  ZVCharacterFrame* first = keyAt(0);
  ASSERT_NE(first, nullptr);
  ASSERT_EQ(first->curves.size(), 3u);
  for (BSpline* line : first->curves) ASSERT_NE(line, nullptr);
  EXPECT_FALSE(uitracker.sceneSaved);

  // The shape they close, painted.
  paintTriangle();
  ASSERT_EQ(first->regions.size(), 1u);
  EXPECT_EQ(first->regions[0]->curveIds, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(first->regions[0]->fillColor.green, paint_colour.green);
  wxImage painted = readBack();
  EXPECT_TRUE(paintedAt(painted, (ax + bx + cx) / 3, (ay + by + cy) / 3));
  EXPECT_FALSE(paintedAt(painted, ax - 60, ay + 150));

  // A second key: the key dragged in the timeline past the level's end is
  // copied there; then the Edit tool boxes its lines and moves them by the
  // selection box's centre handle.
  timelineMouse(wxEVT_LEFT_DOWN, 0, true);
  for (int f = 1; f <= second_key; f++) timelineMouse(wxEVT_MOTION, f, true);
  timelineMouse(wxEVT_LEFT_UP, second_key, false);
  settle(30);
  ZVCharacterObject* level = cleanUp();
  ASSERT_EQ(level->getLength(), second_key + 1);
  ASSERT_TRUE(level->isKey(second_key));
  ASSERT_EQ(scene->dstPos, second_key);
  ZVCharacterFrame* second = keyAt(second_key);
  ASSERT_NE(second, first);
  const auto firstPoints = controlPoints(first);
  ASSERT_EQ(controlPoints(second), firstPoints);

  menu(cmd_tool_first + 4);  // Tools > Edit
  ASSERT_EQ(uitracker.currTool, tool_edit);
  stroke(ax - 80, ay - 80, bx + 80, cy + 80);  // a rubber box from empty paper
  for (BSpline* line : second->curves) EXPECT_TRUE(line->flags & flag_selected);
  ASSERT_TRUE(uitracker.selectionBoxActive);
  double hx = scene->selectionBox->cx, hy = scene->selectionBox->cy;
  stroke(hx, hy, hx + move_x, hy + move_y);
  // The mouse moves in whole pixels: the move is the drag within a pixel, and
  // every control point moves by the same amount as the box's centre.
  const double dx = scene->selectionBox->cx - hx, dy = scene->selectionBox->cy - hy;
  const double pixel = 1.0 / canvas()->view.zoom;
  EXPECT_NEAR(dx, move_x, pixel);
  EXPECT_NEAR(dy, move_y, pixel);
  auto secondPoints = controlPoints(second);
  ASSERT_EQ(secondPoints.size(), firstPoints.size());
  for (size_t c = 0; c < firstPoints.size(); c++) {
    ASSERT_EQ(secondPoints[c].size(), firstPoints[c].size());
    for (size_t i = 0; i < firstPoints[c].size(); i++) {
      EXPECT_NEAR(secondPoints[c][i].first, firstPoints[c][i].first + dx, 1e-6);
      EXPECT_NEAR(secondPoints[c][i].second, firstPoints[c][i].second + dy, 1e-6);
    }
  }
  EXPECT_EQ(controlPoints(keyAt(0)), firstPoints);  // the first key is as it was
  ASSERT_EQ(second->regions.size(), 1u);

  // The in-between half way: its lines lie between the keys' lines, point
  // for point, and the painted shape goes with them.
  const int middle = second_key / 2;
  timelineClick(middle);
  ASSERT_EQ(scene->dstPos, middle);
  ASSERT_TRUE(scene->dstIsTween);
  double t = static_cast<double>(level->timeline[middle]) / level->tweenScale;
  EXPECT_NEAR(t, 0.5, 0.07);
  ZVCharacterFrame* tween = scene->getCharacterFrame(level->id, middle, 0);
  ASSERT_NE(tween, nullptr);
  ASSERT_TRUE(tween->flags & flag_computed);
  auto tweenPoints = controlPoints(tween);
  ASSERT_EQ(tweenPoints.size(), firstPoints.size());
  for (size_t c = 0; c < firstPoints.size(); c++) {
    ASSERT_EQ(tweenPoints[c].size(), firstPoints[c].size()) << "line " << c;
    for (size_t i = 0; i < firstPoints[c].size(); i++) {
      EXPECT_NEAR(tweenPoints[c][i].first, firstPoints[c][i].first + t * dx, 0.5);
      EXPECT_NEAR(tweenPoints[c][i].second, firstPoints[c][i].second + t * dy, 0.5);
    }
  }
  wxImage between = readBack();
  std::filesystem::create_directories("screenshots");
  between.SaveFile("screenshots/end_to_end_in_between.png", wxBITMAP_TYPE_PNG);
  double mx = (ax + bx + cx) / 3 + t * dx, my = (ay + by + cy) / 3 + t * dy;
  EXPECT_TRUE(paintedAt(between, mx, my));
  EXPECT_FALSE(paintedAt(between, ax + 20, ay + 15));  // inside the first key's shape only

  // Save As, then Open of the saved file: the same scene.
  TempFolder folder;
  ui.ui.paths.push_back(folder.file("walk"));
  menu(cmd_save_scene_as);
  const std::string saved = folder.file("walk.zvs");
  ASSERT_EQ(scene->fileName, saved);
  ASSERT_TRUE(uitracker.sceneSaved);
  ASSERT_TRUE(ui.ui.boxes.empty());
  Scene* before = scene;
  ui.ui.paths.push_back(saved);
  menu(cmd_open_scene);
  ASSERT_NE(scene, before);
  ASSERT_TRUE(ui.ui.boxes.empty());
  EXPECT_EQ(scene->width, 1200);
  EXPECT_EQ(scene->height, 800);
  level = cleanUp();
  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->getLength(), second_key + 1);
  expectSamePoints(controlPoints(keyAt(0)), firstPoints);
  expectSamePoints(controlPoints(keyAt(second_key)), secondPoints);
  ASSERT_EQ(keyAt(second_key)->regions.size(), 1u);
  EXPECT_EQ(keyAt(second_key)->regions[0]->curveIds, (std::vector<int>{0, 1, 2}));
  // Written again, the opened scene gives the same file.
  ui.ui.paths.push_back(folder.file("again.zvs"));
  menu(cmd_save_scene_as);
  EXPECT_EQ(readFile(folder.file("again.zvs")), readFile(saved));

  // Export a PNG sequence and an SWF movie through File > Export Animation,
  // the pictures looking through the camera (here the whole scene).
  menu(cmd_through_camera);
  ASSERT_TRUE(uitracker.dispFlags & disp_through_camera);
  ui.ui.paths.push_back(folder.file("frames/walk"));
  std::filesystem::create_directories(folder.file("frames"));
  wxTEST_DIALOG(menu(cmd_export), ExportAnswer(1));
  ui.ui.paths.push_back(folder.file("walk"));
  wxTEST_DIALOG(menu(cmd_export), ExportAnswer(0));
  EXPECT_TRUE(ui.ui.boxes.empty());

  for (const auto& entry : std::filesystem::directory_iterator(folder.file("frames")))
    std::filesystem::copy_file(entry.path(),
                               "screenshots/end_to_end_export_" + entry.path().filename().string(),
                               std::filesystem::copy_options::overwrite_existing);

  // PIL: nine pictures of one size; the painted pixels' centre moves right
  // and up (rows grow downwards) from the first frame to the last, by the
  // key's move at the pictures' scale.
  const char* png_check = R"PY(
import glob, sys
from PIL import Image
names = sorted(glob.glob(sys.argv[1] + '/*.png'))
print(len(names))
for name in names:
    im = Image.open(name).convert('RGB')
    w, h = im.size
    xs = ys = n = 0
    px = im.load()
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            r, g, b = px[x, y]
            if abs(r - 40) < 14 and abs(g - 160) < 14 and abs(b - 60) < 14:
                xs += x; ys += y; n += 1
    print(w, h, n, xs / max(n, 1), ys / max(n, 1))
)PY";
  std::istringstream pngs(runPython(folder, png_check, "'" + folder.file("frames") + "'"));
  int count = 0;
  ASSERT_TRUE(pngs >> count);
  EXPECT_EQ(count, second_key + 1);
  std::vector<double> centreX, centreY;
  int width0 = 0, height0 = 0;
  for (int i = 0; i < count; i++) {
    int w = 0, h = 0, n = 0;
    double x = 0, y = 0;
    ASSERT_TRUE(pngs >> w >> h >> n >> x >> y);
    if (i == 0) width0 = w, height0 = h;
    EXPECT_EQ(w, width0);
    EXPECT_EQ(h, height0);
    EXPECT_GT(n, 50) << "frame " << i;
    centreX.push_back(x);
    centreY.push_back(y);
  }
  ASSERT_GT(width0, 100);
  double scale = width0 / 1200.0;  // the camera is the whole scene
  EXPECT_NEAR(centreX.back() - centreX.front(), dx * scale, 6);
  EXPECT_NEAR(centreY.front() - centreY.back(), dy * scale, 6);
  EXPECT_NEAR(centreX[middle] - centreX.front(), t * dx * scale, 6);

  // yaswfp: nine frames of the scene's size; in each a shape filled with the
  // paint colour, whose left edge moves right by the key's move (twips).
  swfdecode::Movie movie = swfdecode::decode(folder, folder.file("walk.swf"));
  ASSERT_TRUE(movie.ok) << movie.errors;
  EXPECT_EQ(movie.frameCount, second_key + 1);
  EXPECT_EQ(movie.count("ShowFrame"), second_key + 1);
  EXPECT_EQ(movie.frame[1] - movie.frame[0], 1200 * 20);
  EXPECT_EQ(movie.frame[3] - movie.frame[2], 800 * 20);
  std::vector<int> fillLeft;  // per frame, the painted shape's left bound
  int inFrame = -1;
  for (const swfdecode::Tag& tag : movie.tags) {
    if (tag.kind == "ShowFrame") {
      fillLeft.push_back(inFrame);
      inFrame = -1;
    } else if (tag.kind == "DefineShape") {
      const swfdecode::Shape& s = movie.shapes[tag.shape];
      if (s.fillCount > 0 && s.fill[0] == 40 && s.fill[1] == 160 && s.fill[2] == 60)
        inFrame = s.bounds[0];
    }
  }
  ASSERT_EQ(fillLeft.size(), static_cast<size_t>(second_key + 1));
  for (int left : fillLeft) EXPECT_GE(left, 0);
  EXPECT_NEAR(fillLeft.back() - fillLeft.front(), dx * 20, 40);
  main->closeScene();
}

// The main window with a drawn scene: a painted shape on the clean-up level
// with a second key, a second clean-up level with its own shape, and rough
// pencil lines. The picture goes to the build folder (and, by hand, into the
// README); the test checks that the drawing and the palette's texts show.
TEST_F(EndToEnd, ScreenshotOfTheMainWindowWithADrawnScene) {
  newScene();
  // Rough pencil lines first, on the pencil level, shown.
  menu(cmd_tool_first + 0);
  ASSERT_EQ(uitracker.currTool, tool_pencil);
  if (!(uitracker.dispFlags & disp_pencil)) menu(cmd_show_pencil);
  for (int i = 0; i < 3; i++) stroke(130 + 6 * i, 680 - 4 * i, 1060 - 5 * i, 700 + 3 * i);
  inkAndPaint({{ax, ay}, {bx, by}, {cx, cy}}, paint_colour, cleanUpRow());
  ASSERT_EQ(keyAt(0)->regions.size(), 1u);
  // A second key of the triangle further right.
  timelineMouse(wxEVT_LEFT_DOWN, 0, true);
  for (int f = 1; f <= 12; f++) timelineMouse(wxEVT_MOTION, f, true);
  timelineMouse(wxEVT_LEFT_UP, 12, false);
  settle(30);
  ASSERT_TRUE(cleanUp()->isKey(12));
  menu(cmd_tool_first + 4);
  stroke(ax - 80, ay - 80, bx + 80, cy + 80);
  double hx = scene->selectionBox->cx, hy = scene->selectionBox->cy;
  stroke(hx, hy, hx + 380, hy + 60);
  // A second clean-up level with a blue square.
  size_t levels = scene->levels.size();
  menu(cmd_new_cleanup);
  ASSERT_EQ(scene->levels.size(), levels + 1);
  ZVBaseObject* second = scene->levels.back();
  ASSERT_EQ(scene->currObject, second);
  const Color blue(60, 90, 200, 255);
  inkAndPaint({{760, 160}, {1040, 160}, {1040, 380}, {760, 380}}, blue,
              static_cast<int>(levels));
  ZVCharacterFrame* square = static_cast<ZVCharacterFrame*>(second->getKeyFrameFromTimeline(0));
  ASSERT_NE(square, nullptr);
  ASSERT_EQ(square->regions.size(), 1u);
  // The pencil drawing and the square are held to frame 12 too: their keys
  // are copied there by a drag in the timeline.
  int pencilRow = -1;
  for (size_t k = 0; k < scene->levels.size(); k++)
    if (scene->levels[k]->kind == level_kind_pencil) pencilRow = static_cast<int>(k);
  for (int row : {pencilRow, static_cast<int>(levels)}) {
    timelineMouse(wxEVT_LEFT_DOWN, 0, true, row);
    for (int f = 1; f <= 12; f++) timelineMouse(wxEVT_MOTION, f, true, row);
    timelineMouse(wxEVT_LEFT_UP, 12, false, row);
    settle(30);
    EXPECT_TRUE(scene->levels[row]->isKey(12)) << row;
  }
  // Back to the first level half way to its second key, with the ink tool.
  scene->setCurrObject(cleanUp()->id);
  timelineClick(6);
  menu(cmd_tool_first + 2);
  main->runCommand(cmd_reset_view);
  uitracker.setStatusText("Welcome to Zelvanor!\nScene: \"walk_cycle_scene.zvs\"\nsize: 1200 X 800 pixels.");
  settle(200);

  wxImage picture = framePicture();
  std::filesystem::create_directories("screenshots");
  picture.SaveFile("screenshots/main_window.png", wxBITMAP_TYPE_PNG);
  // Both painted shapes show on the canvas.
  wxPoint at = canvas()->ClientToScreen(wxPoint(0, 0)) - main->GetScreenPosition();
  auto shows = [&](const Color& c, double sx, double sy) {
    EditGLCanvas* v = canvas();
    int x = at.x + static_cast<int>(std::lround(v->view.windowX(sx)));
    int y = at.y + v->view.clientHeight - 1 - static_cast<int>(std::lround(v->view.windowY(sy)));
    return std::abs(picture.GetRed(x, y) - c.red) < 16 &&
           std::abs(picture.GetGreen(x, y) - c.green) < 16 &&
           std::abs(picture.GetBlue(x, y) - c.blue) < 16;
  };
  EXPECT_TRUE(shows(blue, 900, 270));
  EXPECT_TRUE(shows(paint_colour, (ax + bx + cx) / 3 + 190, (ay + by + cy) / 3 + 30));
}

}  // namespace
