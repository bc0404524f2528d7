// A picture with a differently coloured band along each edge, shown by an
// image level at scales below and above 1, through the real main window: in
// the exported frames (PNG files written and decoded) and on the canvas (GL
// pixels read back), every edge of the drawn picture shows its own band's
// colour and nothing of the opposite band. A resampler or a texture that wraps
// around blends each edge with the opposite one: a line of the bottom's red
// along the blue top, of the right's yellow along the green left.
#include <wx/image.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/dialogs.h"
#include "app_fixture.h"
#include "model/levels.h"
#include "model/scene.h"
#include "support/temp_folder.h"

namespace {

struct Rgb {
  int r, g, b;
};

constexpr Rgb blue{0, 0, 255}, red{255, 0, 0}, green{0, 255, 0}, yellow{255, 255, 0};
constexpr Rgb neutral{180, 140, 100};

// The picture: 200 x 120 pixels; a band of band_px rows along the top (blue)
// and the bottom (red) across the whole width, a band of band_px columns along
// the left (green) and the right (yellow) between them; the rest neutral.
constexpr int picture_w = 200, picture_h = 120, band_px = 6;

Rgb sourceColour(int x, int y) {
  if (y < band_px) return blue;
  if (y >= picture_h - band_px) return red;
  if (x < band_px) return green;
  if (x >= picture_w - band_px) return yellow;
  return neutral;
}

bool writePicture(const std::string& path) {
  wxImage picture(picture_w, picture_h);
  for (int y = 0; y < picture_h; y++) {
    for (int x = 0; x < picture_w; x++) {
      const Rgb c = sourceColour(x, y);
      picture.SetRGB(x, y, c.r, c.g, c.b);
    }
  }
  return picture.SaveFile(path, wxBITMAP_TYPE_PNG);
}

Rgb at(const wxImage& image, int x, int y) {
  return {image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)};
}

// Largest difference in one channel between a pixel and the colours a..b
// (their mixes by linear filtering): 0 on the segment from a to b.
int offMix(const Rgb& p, const Rgb& a, const Rgb& b) {
  const double d[3] = {double(b.r - a.r), double(b.g - a.g), double(b.b - a.b)};
  const double v[3] = {double(p.r - a.r), double(p.g - a.g), double(p.b - a.b)};
  const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  const double t = dd > 0 ? std::clamp((v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / dd, 0.0, 1.0) : 0;
  double worst = 0;
  for (int c = 0; c < 3; c++) worst = std::max(worst, std::fabs(v[c] - t * d[c]));
  return static_cast<int>(std::lround(worst));
}

// Filtering may move an edge pixel this far from its band's colour in any
// channel; a wrapped-around edge mixes a third or more of the opposite colour
// (85 and more).
constexpr int edge_tolerance = 24;

// Neither paper (white or near it) nor a grey: a pixel of the picture (every
// colour of the picture and every mix of its neighbouring colours is far
// from grey).
bool isPicture(const Rgb& p) {
  const int lo = std::min({p.r, p.g, p.b}), hi = std::max({p.r, p.g, p.b});
  return hi - lo > 40;
}

// The drawn picture's rectangle in an image, inclusive; false when none.
bool findPicture(const wxImage& image, int* x0, int* y0, int* x1, int* y1) {
  *x0 = image.GetWidth();
  *y0 = image.GetHeight();
  *x1 = *y1 = -1;
  for (int y = 0; y < image.GetHeight(); y++) {
    for (int x = 0; x < image.GetWidth(); x++) {
      if (!isPicture(at(image, x, y))) continue;
      *x0 = std::min(*x0, x);
      *x1 = std::max(*x1, x);
      *y0 = std::min(*y0, y);
      *y1 = std::max(*y1, y);
    }
  }
  return *x1 >= *x0 && *y1 >= *y0;
}

// Checks the outermost rows and columns of the picture drawn in image (top
// row first): the top row blue and the bottom row red from corner to corner;
// the left column green and the right yellow, except at their ends, where they
// cross the top and bottom bands: there the band's colour, and at the
// crossing (two source pixels either side of it) any mix of the two. The
// picture fills about wantW x wantH pixels. Writes the first fault of each
// edge.
void expectOwnEdges(const wxImage& image, double wantW, double wantH) {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (!findPicture(image, &x0, &y0, &x1, &y1)) {
    ADD_FAILURE() << "no picture drawn";
    return;
  }
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  if (std::abs(w - wantW) > 2 || std::abs(h - wantH) > 2) {
    ADD_FAILURE() << "a picture of " << w << " x " << h << " at " << x0 << ", " << y0
                  << ", not the whole picture (" << wantW << " x " << wantH << ")";
    return;
  }
  struct Row {
    const char* name;
    int y;
    Rgb colour;
  } rows[] = {{"top", y0, blue}, {"bottom", y1, red}};
  for (const Row& row : rows) {
    for (int x = x0; x <= x1; x++) {
      const Rgb p = at(image, x, row.y);
      const int off = offMix(p, row.colour, row.colour);
      if (off <= edge_tolerance) continue;
      ADD_FAILURE() << row.name << " row at x " << x - x0 << " of " << w << ": (" << p.r << ","
                    << p.g << "," << p.b << ")";
      break;
    }
  }
  const double pxPerRow = static_cast<double>(h) / picture_h;
  const double bandEnd = band_px * pxPerRow, slack = 2 * pxPerRow + 1;
  struct Column {
    const char* name;
    int x;
    Rgb colour;
  } columns[] = {{"left", x0, green}, {"right", x1, yellow}};
  for (const Column& column : columns) {
    for (int y = y0; y <= y1; y++) {
      const Rgb p = at(image, column.x, y);
      // Distance from the top and from the bottom, in pixel centres.
      const double top = y - y0 + 0.5, bottom = y1 - y + 0.5;
      int off = 0;
      if (top < bandEnd - slack) off = offMix(p, blue, blue);
      else if (top <= bandEnd + slack) off = offMix(p, blue, column.colour);
      else if (bottom < bandEnd - slack) off = offMix(p, red, red);
      else if (bottom <= bandEnd + slack) off = offMix(p, red, column.colour);
      else off = offMix(p, column.colour, column.colour);
      if (off <= edge_tolerance) continue;
      ADD_FAILURE() << column.name << " column at y " << y - y0 << " of " << h << ": (" << p.r
                    << "," << p.g << "," << p.b << ")";
      break;
    }
  }
}

// A new scene exactly the size of the picture at scale (the camera frames
// the whole scene), its image level showing the picture centred at that scale.
void buildScene(MainWindow* main, const std::string& picturePath, double scale) {
  main->closeScene();
  const int w = static_cast<int>(std::lround(picture_w * scale));
  const int h = static_cast<int>(std::lround(picture_h * scale));
  scene->newScene(w, h, w, h);
  ZVRasterObject* level = nullptr;
  for (ZVBaseObject* l : scene->levels)
    if (l->kind == level_kind_image) level = static_cast<ZVRasterObject*>(l);
  ASSERT_NE(level, nullptr);
  ASSERT_EQ(level->loadImage(picturePath.c_str(), 0), 1);
  auto* key = dynamic_cast<ZVRasterFrame*>(level->getKeyFrameFromTimeline(0));
  ASSERT_NE(key, nullptr);
  key->x = w / 2.0;
  key->y = h / 2.0;
  key->scaleX = key->scaleY = scale;
  scene->update(1);
  main->resizeMainWindow();
  settle();
}

void saveScreenshot(const wxImage& image, const std::string& name) {
  std::filesystem::create_directories("screenshots");
  image.SaveFile("screenshots/" + name + ".png", wxBITMAP_TYPE_PNG);
}

TEST(PictureEdges, EachEdgeShowsItsOwnColourInExportsAndOnTheCanvas) {
  alarm(110);  // a modal box nobody answers must not hang the run
  MainWindow* main = testMainWindow();
  UiGuard ui;
  TempFolder folder;
  const std::string picturePath = folder.file("edges.png");
  ASSERT_TRUE(writePicture(picturePath));
  for (double scale : {0.5, 1.7, 3.0}) {
    const std::string tag = "scale_" + std::to_string(static_cast<int>(scale * 10));
    SCOPED_TRACE(tag);
    buildScene(main, picturePath, scale);
    if (HasFatalFailure()) return;
    ui.ui.boxes.clear();  // the question about an earlier scene
    const int w = scene->cameraWidth, h = scene->cameraHeight;

    // The exported frame is the camera's shot: the whole picture.
    const std::string base = folder.file(tag);
    runExport(base, 2);  // PNG
    EXPECT_EQ(ui.ui.messages(), std::vector<std::string>{});
    wxImage frame;
    ASSERT_TRUE(frame.LoadFile(base + "0000.png", wxBITMAP_TYPE_PNG));
    ASSERT_EQ(frame.GetWidth(), w);
    ASSERT_EQ(frame.GetHeight(), h);
    saveScreenshot(frame, "picture_edges_export_" + tag);
    {
      SCOPED_TRACE("exported frame");
      expectOwnEdges(frame, w, h);
    }

    // The canvas in the editor's view at zoom 1 centred on the picture, then
    // looking through the camera: the picture enlarged or shrunk to fit.
    for (bool throughCamera : {false, true}) {
      SCOPED_TRACE(throughCamera ? "canvas through the camera" : "canvas at zoom 1");
      if (((uitracker.dispFlags & disp_through_camera) != 0) != throughCamera)
        main->runCommand(cmd_through_camera);
      if (!throughCamera) {
        uitracker.zoomEditWindow(1.0);
        settle();
        uitracker.centerEditWindowAt(w / 2.0, h / 2.0);
      }
      settle();
      EditView view;
      ASSERT_TRUE(main->editView(&view));
      const wxImage canvas = readCanvas(main);
      saveScreenshot(canvas, std::string("picture_edges_canvas_") +
                                 (throughCamera ? "camera_" : "") + tag);
      double shown = view.zoom;
      if (throughCamera) {  // the camera frame fitted to the canvas
        shown = std::min(static_cast<double>(view.clientWidth) / w,
                         static_cast<double>(view.clientHeight) / h);
      }
      expectOwnEdges(canvas, w * shown, h * shown);
    }
    if (uitracker.dispFlags & disp_through_camera) main->runCommand(cmd_through_camera);
  }
  main->closeScene();
  alarm(0);
}

}  // namespace
