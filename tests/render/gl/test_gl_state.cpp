// Projection, primitives, the XOR rubber band, the tessellator and read-back,
// on real pixels of the back buffer.
#include <cmath>
#include <limits>
#include <memory>

#include "gl_fixture.h"
#include "render/draw/tessellation.h"

namespace gltest {
namespace {

using GLState = GLTest;

TEST_F(GLState, ResizeMapsPanShiftedSceneUnitsToPixels) {
  struct Case {
    const char* name;
    double zoom;
    int panX, panY;
  } cases[] = {{"zoom 1", 1.0, 0, 0}, {"zoom 2 panned", 2.0, 100, 50}, {"zoom 0.5", 0.5, -20, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, c.zoom);
    // A 20 x 10 box at scene (150, 90).
    GLRender::zvglDrawFilledBox(150 - c.panX, 90 - c.panY, 20, 10, 1, 0, 0, 1);
    std::vector<unsigned char> px = read();
    int x0 = static_cast<int>(std::lround((150 - c.panX) * c.zoom));
    int y0 = static_cast<int>(std::lround((90 - c.panY) * c.zoom));
    int x1 = static_cast<int>(std::lround((170 - c.panX) * c.zoom));
    int y1 = static_cast<int>(std::lround((100 - c.panY) * c.zoom));
    EXPECT_TRUE(near(at(px, x0 + 1, y0 + 1), 255, 0, 0, 2));
    EXPECT_TRUE(near(at(px, x1 - 2, y1 - 2), 255, 0, 0, 2));
    EXPECT_TRUE(near(at(px, x0 - 2, y0 + 1), bg, bg, bg, 2));
    EXPECT_TRUE(near(at(px, x1 + 1, y1 - 2), bg, bg, bg, 2));
    EXPECT_EQ(countDrawn(px, 0, 0, canvas_width, canvas_height), (x1 - x0) * (y1 - y0));
  }
}

TEST_F(GLState, XorBoxDrawnTwiceRestoresEveryPixel) {
  // A non-uniform background: a colour ramp and a box across the band's path.
  for (int i = 0; i < 8; i++)
    GLRender::zvglDrawFilledBox(i * 40, 0, 40, canvas_height, i / 8.0, 1 - i / 8.0, 0.3, 1);
  GLRender::zvglDrawFilledBox(100, 100, 60, 60, 0.9, 0.9, 0.9, 1);
  std::vector<unsigned char> before = read();
  GLRender::zvglDrawXORBox(30.5, 40.5, 200.5, 150.5);
  std::vector<unsigned char> once = read();
  EXPECT_NE(before, once);
  EXPECT_FALSE(near(at(once, 30, 90), at(before, 30, 90).r, at(before, 30, 90).g,
                    at(before, 30, 90).b, 0));
  GLRender::zvglDrawXORBox(30.5, 40.5, 200.5, 150.5);
  EXPECT_EQ(before, read());
  EXPECT_FALSE(glIsEnabled(GL_COLOR_LOGIC_OP));
}

TEST_F(GLState, ReadBackComesTopRowFirstWithWidthFlooredToFour) {
  GLRender::zvglDrawFilledBox(0, 0, 20, 10, 1, 0, 0, 1);  // bottom-left corner
  int w = 101, h = 50;
  std::unique_ptr<unsigned char[]> rgb(GLRender::zvglGetNewImage(0, 0, &w, &h));
  ASSERT_TRUE(rgb);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 50);
  auto rgbAt = [&](int x, int row) { return &rgb[(static_cast<size_t>(row) * w + x) * 3]; };
  EXPECT_EQ(rgbAt(5, 49)[0], 255);  // last row, left: the red box
  EXPECT_EQ(rgbAt(5, 49)[1], 0);
  EXPECT_EQ(rgbAt(5, 0)[0], bg);    // first row is the top
  EXPECT_EQ(rgbAt(50, 49)[0], bg);

  int narrow = 3, rows = 10;
  EXPECT_EQ(GLRender::zvglGetNewImage(0, 0, &narrow, &rows), nullptr);
}

TEST_F(GLState, ExportImageIsTheCentredCameraCropAtCameraSize) {
  struct Case {
    const char* name;
    int canvasW, canvasH;
    double camW, camH;
    int cropX, cropY, cropW, cropH;  // the part of the canvas expected in the export
  } cases[] = {
      {"same aspect, 1001 wide", 601, 300, 1202, 600, 0, 0, 600, 300},
      {"wider canvas: equal side bands", 600, 300, 300, 300, 150, 0, 300, 300},
      {"taller canvas: equal top and bottom bands", 300, 400, 300, 200, 0, 100, 300, 200},
      {"camera width 641 (odd row bytes)", 400, 300, 641, 480, 0, 0, 400, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    GLRender::zvglDrawFilledBox(0, 0, c.canvasW, c.canvasH, 0, 0, 1, 1);  // blue bands
    GLRender::zvglDrawFilledBox(c.cropX, c.cropY, c.cropW, c.cropH, 0, 1, 0, 1);  // green crop
    // A red marker in the crop's top-left corner shows the orientation.
    GLRender::zvglDrawFilledBox(c.cropX, c.cropY + c.cropH * 0.75, c.cropW * 0.25, c.cropH * 0.25,
                                1, 0, 0, 1);
    int w = c.canvasW, h = c.canvasH;
    std::unique_ptr<unsigned char[]> rgb(GLRender::zvglGetNewExportImage(&w, &h, c.camW, c.camH));
    ASSERT_TRUE(rgb);
    EXPECT_EQ(w, static_cast<int>(c.camW));
    EXPECT_EQ(h, static_cast<int>(c.camH));
    int blue = 0;
    for (int y = 2; y < h - 2; y++)
      for (int x = 2; x < w - 2; x++)
        if (rgb[(static_cast<size_t>(y) * w + x) * 3 + 2] > 128) blue++;
    EXPECT_EQ(blue, 0) << "a band outside the camera's part was exported";
    const unsigned char* topLeft = &rgb[(static_cast<size_t>(h / 16) * w + w / 16) * 3];
    EXPECT_GT(topLeft[0], 200);
    const unsigned char* bottomRight = &rgb[(static_cast<size_t>(h - h / 16) * w + w - w / 16) * 3];
    EXPECT_GT(bottomRight[1], 200);
    EXPECT_LT(bottomRight[0], 50);
  }
  int w = 100, h = 100;
  EXPECT_EQ(GLRender::zvglGetNewExportImage(&w, &h, 0, 100), nullptr);
}

// Each edge of the picture shows only that edge of the crop. The crop is white
// with a blue top row and a red left column: the picture's first row is blue,
// its first column red, and its last row and column stay white (a scaler that
// wraps around drew a line of the far edge's colour along them).
TEST_F(GLState, ExportPictureEdgesShowOnlyTheirOwnSideOfTheCrop) {
  struct Case {
    const char* name;
    int canvasW, canvasH;
    double camW, camH;
  } cases[] = {
      {"enlarged 1.21x (the canvas smaller than the camera)", 400, 300, 484, 363},
      {"enlarged 1.67x", 300, 180, 500, 300},
      {"shrunk 0.6x", 500, 300, 300, 180},
      {"same size", 400, 300, 400, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    GLRender::zvglDrawFilledBox(0, 0, c.canvasW, c.canvasH, 1, 1, 1, 1);
    GLRender::zvglDrawFilledBox(0, c.canvasH - 1, c.canvasW, 1, 0, 0, 1, 1);  // top row
    GLRender::zvglDrawFilledBox(0, 0, 1, c.canvasH - 1, 1, 0, 0, 1);          // left column
    int w = c.canvasW, h = c.canvasH;
    std::unique_ptr<unsigned char[]> rgb(GLRender::zvglGetNewExportImage(&w, &h, c.camW, c.camH));
    ASSERT_TRUE(rgb);
    ASSERT_EQ(w, static_cast<int>(c.camW));
    ASSERT_EQ(h, static_cast<int>(c.camH));
    auto px = [&](int x, int y) { return &rgb[(static_cast<size_t>(y) * w + x) * 3]; };
    int tinted = 0;
    for (int x = 3; x < w; x++) {  // the crop's red column, enlarged, fills the first ones
      const unsigned char* p = px(x, h - 1);
      if (p[0] < 250 || p[1] < 250 || p[2] < 250) tinted++;
    }
    for (int y = 3; y < h; y++) {  // and its blue row the first rows
      const unsigned char* p = px(w - 1, y);
      if (p[0] < 250 || p[1] < 250 || p[2] < 250) tinted++;
    }
    EXPECT_EQ(tinted, 0) << "last row, last column: " << int(px(w / 2, h - 1)[0]) << ","
                         << int(px(w / 2, h - 1)[1]) << "," << int(px(w / 2, h - 1)[2]) << " / "
                         << int(px(w - 1, h / 2)[0]) << "," << int(px(w - 1, h / 2)[1]) << ","
                         << int(px(w - 1, h / 2)[2]);
    const unsigned char* top = px(w / 2, 0);
    EXPECT_LT(top[0], 200);
    EXPECT_GT(top[2], 250);
    const unsigned char* left = px(0, h / 2);
    EXPECT_GT(left[0], 250);
    EXPECT_LT(left[2], 200);
  }
}

TEST_F(GLState, TessellatorFillsConcaveAndSelfCrossingOutlines) {
  auto area = [](const std::vector<float>& t) {
    double sum = 0;
    for (size_t i = 0; i + 5 < t.size(); i += 6)
      sum += std::fabs((t[i + 2] - t[i]) * (t[i + 5] - t[i + 1]) -
                       (t[i + 4] - t[i]) * (t[i + 3] - t[i + 1])) / 2;
    return sum;
  };
  auto outline = [](std::vector<std::pair<double, double>> pts) {
    std::vector<SimplePoint3D> out;
    for (auto& p : pts) out.push_back(SimplePoint3D{p.first, p.second, 0});
    return out;
  };
  std::vector<float> triangles;
  // An L: a 20 x 20 square without its top-right 10 x 10 quarter.
  auto l = outline({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}});
  tessellateOutline(l.data(), static_cast<int>(l.size()), &triangles);
  EXPECT_NEAR(area(triangles), 300, 1e-3);
  // A bow-tie crosses itself at (10, 10): the combine callback makes that vertex.
  auto bow = outline({{0, 0}, {20, 20}, {20, 0}, {0, 20}});
  tessellateOutline(bow.data(), static_cast<int>(bow.size()), &triangles);
  EXPECT_NEAR(area(triangles), 200, 1e-3);
  tessellateOutline(bow.data(), 2, &triangles);
  EXPECT_TRUE(triangles.empty());
}

// A control point near the largest double crashed the tessellator (from 1e151
// up it failed with "Tesselation Error"): outlines with a value that is not
// finite or too large are not filled, and the next outline fills as before.
TEST_F(GLState, TessellatorIsNeverGivenHugeOrNonFiniteValues) {
  const double bad[] = {1e308, -1e200, 1e16, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  std::vector<float> triangles;
  for (double v : bad) {
    SCOPED_TRACE(v);
    std::vector<SimplePoint3D> square = {{0, 0, 0}, {20, 0, 0}, {v, 20, 0}, {0, 20, 0}};
    triangles.assign(3, 1.0f);
    tessellateOutline(square.data(), 4, &triangles);
    EXPECT_TRUE(triangles.empty());
    square[2] = {20, 20, 0};
    tessellateOutline(square.data(), 4, &triangles);
    EXPECT_EQ(triangles.size(), 12u);
  }
}

TEST_F(GLState, IconsAreTexturedWithTheirWhiteMadeTransparent) {
  GLRender::zvglDrawFilledBox(0, 0, 256, 128, 1, 0, 0, 1);
  GLRender::drawZoomIcon(0, 0, 256, 128);
  GLRender::drawRotateIcon(300, 0, 556, 128);
  screenshot("camera_icons");
  std::vector<unsigned char> px = read();
  int black = 0, red = 0;
  for (int y = 2; y < 126; y++) {
    for (int x = 2; x < 254; x++) {
      Pixel p = at(px, x, y);
      if (near(p, 0, 0, 0, 30)) black++;
      if (near(p, 255, 0, 0, 30)) red++;
    }
  }
  EXPECT_GT(black, 1000);  // the icon's strokes
  EXPECT_GT(red, 10000);   // its transparent white shows the box below
  // The rotate icon's blue outline.
  EXPECT_TRUE(anyNear(px, 300, 64, 0, 0, 255, 40));
}

}  // namespace
}  // namespace gltest
