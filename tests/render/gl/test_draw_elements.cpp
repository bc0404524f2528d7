// Drawing of single elements, checked on read-back pixels: curve widths and
// colours, region fills and hatches, pencil strokes, pictures, skeletons, the
// selection box and the camera frame.
#include <memory>

#include "gl_fixture.h"
#include "model/image_buffer.h"

namespace gltest {
namespace {

using DrawElements = GLTest;

// A straight curve from (x0, y) to (x1, y) whose control points have width w.
std::unique_ptr<BSpline> straightCurve(double x0, double x1, double y, double w) {
  auto c = std::make_unique<BSpline>();
  c->makeLine(x0, y, x1, y);
  for (int i = 0; i < 4; i++) c->points[i].width = w;
  c->fullWidth = w;
  c->endWidth = w;
  c->lineColor = Color(255, 0, 0, 255);
  return c;
}

// Pixels of column x that show the colour (within 60 per channel).
int bandHeight(const std::vector<unsigned char>& px, int x, int r, int g, int b) {
  int n = 0;
  for (int y = 0; y < canvas_height; y++)
    if (near(pixelAt(px, canvas_width, x, y), r, g, b, 60)) n++;
  return n;
}

TEST_F(DrawElements, StraightCurveCoversItsWidthTimesZoom) {
  struct Case {
    const char* name;
    unsigned curveFlags, flags;
    double zoom, widthFactor;
    int band;  // expected thickness in pixels, 0 for nothing drawn
  } cases[] = {
      {"plain", 0, 0x8, 1.0, 1.0, 10},
      {"zoom 2", 0, 0x8, 2.0, 1.0, 20},
      {"width factor 2", 0, 0x8, 1.0, 2.0, 20},
      {"without the curves bit", 0, 0x20 | 0x4000, 1.0, 1.0, 0},
      {"hidden", flag_hidden, 0x8, 1.0, 1.0, 0},
      {"hidden, shown with 0x10000", flag_hidden, 0x8 | 0x10000, 1.0, 1.0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, c.zoom);
    auto curve = straightCurve(20, 300, 100, 10);
    curve->flags = c.curveFlags;
    GLRender::zvglDrawBSpline(curve.get(), c.widthFactor, c.flags, 0, 0, c.zoom, curve->lineColor);
    std::vector<unsigned char> px = read();
    int height = bandHeight(px, static_cast<int>(150 * c.zoom), 255, 0, 0);
    EXPECT_NEAR(height, c.band, 1);
    if (c.band == 0) {
      EXPECT_EQ(countDrawn(px, 0, 0, canvas_width, canvas_height), 0);
    }
  }
  screenshot("curve_zoom2");
}

// The long edges are soft over one window pixel on either side, at any zoom:
// a pixel centre 0.5 px outside gets half the curve's alpha, one 0.5 px
// inside a translucent curve is darkened once more by the edge (as a
// smoothed line over the quad draws it), and 1.5 px outside is untouched.
TEST_F(DrawElements, CurveEdgesAreSoftOverOnePixelAtAnyZoom) {
  struct Case {
    const char* name;
    double zoom;
    int alpha;
    double outside, inside, middle;  // composite alpha 0.5 px out, 0.5 px in, at the centre
  } cases[] = {
      {"opaque", 1.0, 255, 0.5, 1.0, 1.0},
      {"opaque, zoom 2", 2.0, 255, 0.5, 1.0, 1.0},
      {"half alpha", 1.0, 128, 0.25, 0.625, 0.5},
      {"half alpha, zoom 2", 2.0, 128, 0.25, 0.625, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, c.zoom);
    auto curve = straightCurve(20, 300, 100, 10);  // edges at y = 95 and 105
    GLRender::zvglDrawBSpline(curve.get(), 1, 0x8, 0, 0, c.zoom, Color(255, 0, 0, c.alpha));
    std::vector<unsigned char> px = read();
    int x = static_cast<int>(150 * c.zoom), top = static_cast<int>(105 * c.zoom);
    auto expectMix = [&](int y, double a) {
      Pixel p = at(px, x, y);
      EXPECT_NEAR(p.r, bg + (255 - bg) * a, 4) << "row " << y;
      EXPECT_NEAR(p.g, bg * (1 - a), 4) << "row " << y;
    };
    expectMix(top, c.outside);
    expectMix(top - 1, c.inside);
    expectMix(static_cast<int>(100 * c.zoom), c.middle);
    expectMix(top + 1, 0.0);
    int bottom = static_cast<int>(95 * c.zoom);
    expectMix(bottom - 1, c.outside);
    expectMix(bottom, c.inside);
    expectMix(bottom - 2, 0.0);
  }
}

TEST_F(DrawElements, SelectedCurveIsYellowWithAMagentaStartArrow) {
  auto curve = straightCurve(100, 400, 200, 6);
  curve->flags = flag_selected;
  GLRender::zvglDrawBSpline(curve.get(), 1, 0x8 | 0x4000, 0, 0, 1, curve->lineColor);
  screenshot("curve_selected");
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(near(at(px, 300, 200), 255, 255, 0, 10));
  // The arrow runs 20 units along the curve from its start, its head 5 wide.
  int magenta = 0;
  for (int y = 190; y < 211; y++)
    for (int x = 100; x < 125; x++)
      if (near(at(px, x, y), 179, 26, 179, 40)) magenta++;
  EXPECT_GT(magenta, 20);
  // Without the selection bit in the flags the curve keeps its own colour.
  clear();
  GLRender::zvglDrawBSpline(curve.get(), 1, 0x8, 0, 0, 1, curve->lineColor);
  EXPECT_TRUE(near(at(read(), 300, 200), 255, 0, 0, 10));
}

TEST_F(DrawElements, FadeColourFollowsWidthAndEqualWidthsUseFullWidthPlusOne) {
  struct Case {
    const char* name;
    double pointWidth, fullWidth, endWidth, fadeFactor;
    int grey;  // expected channel value of a black line fading to white
  } cases[] = {
      {"full width: the line colour", 10, 10, 2, 0.0, 0},
      // f = 1 - ((10 + 1) (1 - 0) / (20 + 1) + 0) = 0.476
      {"full width equal to end width", 10, 20, 20, 0.0, 121},
      // f = 1 - ((6 - 2) (1 - 0.5) / 8 + 0.5) = 0.25
      {"between the widths", 6, 10, 2, 0.5, 64},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    auto curve = straightCurve(100, 400, 200, c.pointWidth);
    curve->fullWidth = c.fullWidth;
    curve->endWidth = c.endWidth;
    curve->fadeFactor = c.fadeFactor;
    curve->fadeColor = Color(255, 255, 255, 255);
    GLRender::zvglDrawBSpline(curve.get(), 1, 0x8, 0, 0, 1, Color(0, 0, 0, 255));
    EXPECT_TRUE(near(at(read(), 250, 200), c.grey, c.grey, c.grey, 3))
        << at(read(), 250, 200).r;
  }
}

TEST_F(DrawElements, LinePromptRampsTowardTheSecondColourAroundThePhase) {
  auto curve = straightCurve(100, 500, 200, 8);
  Color a(0, 0, 255, 255), b(255, 255, 0, 255);
  curve->updateBez(0);
  int n = 0;
  SimplePoint3D* pts = curve->bezList->getSegPts(1, &n);
  ASSERT_EQ(n % 2, 0);
  // Polyline point n / 2 sits at c = 0.5: fully colour B at phase 0.5, and
  // colour A at phase 0 (m = 0 outside P - 0.25 < c < P + 0.25).
  int x = static_cast<int>(pts[n / 2].x);
  GLRender::zvglDrawGradBSpline(curve.get(), 1, 0, 0, a, b, 1, 0.5);
  screenshot("line_prompt");
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(near(at(px, 102, 202), 0, 0, 255, 30));  // the first point: colour A
  EXPECT_TRUE(near(at(px, x, 202), 255, 255, 0, 30));
  EXPECT_NEAR(bandHeight(px, 102, 0, 0, 255), 8, 1);
  clear();
  GLRender::zvglDrawGradBSpline(curve.get(), 1, 0, 0, a, b, 1, 0.0);
  EXPECT_TRUE(near(at(read(), x, 202), 0, 0, 255, 30));
}

// An L-shaped region of a key frame: six straight curves around a 200 x 200
// square without its top-right 100 x 100 quarter, at (100, 100).
struct LFrame {
  ZVCharacterFrame frame{1};
  BSRegion* region = nullptr;
  LFrame() {
    const double p[7][2] = {{100, 100}, {300, 100}, {300, 200}, {200, 200},
                            {200, 300}, {100, 300}, {100, 100}};
    region = new BSRegion(-1, 0, 0, 0, 160, 0, 255);
    for (int i = 0; i < 6; i++) {
      BSpline* c = new BSpline();
      c->makeLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
      c->lineColor = Color(0, 0, 0, 255);
      frame.addCurve(c, true);
      region->addCurve(c->id);
    }
    frame.addRegion(region);
  }
};

TEST_F(DrawElements, RegionFillsInsideNotTheNotchNorOutside) {
  LFrame l;
  GLRender::zvglDrawBSRegion(l.region, 1, &l.frame, 0x20, 0, 0, 1);
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(near(at(px, 150, 150), 0, 160, 0, 2));
  EXPECT_TRUE(near(at(px, 250, 150), 0, 160, 0, 2));
  EXPECT_TRUE(near(at(px, 150, 250), 0, 160, 0, 2));
  EXPECT_TRUE(near(at(px, 250, 250), bg, bg, bg, 0));  // the notch
  EXPECT_TRUE(near(at(px, 50, 50), bg, bg, bg, 0));
  EXPECT_EQ(countDrawn(px, 0, 0, canvas_width, canvas_height, 2), 3 * 100 * 100);

  // Without the regions bit nothing is filled; with the half-alpha bit the fill
  // mixes half and half with white below.
  clear();
  GLRender::zvglDrawBSRegion(l.region, 1, &l.frame, 0x8, 0, 0, 1);
  EXPECT_EQ(countDrawn(read(), 0, 0, canvas_width, canvas_height), 0);
  clear(255);
  GLRender::zvglDrawBSRegion(l.region, 1, &l.frame, 0x20 | 0x2000, 0, 0, 1);
  EXPECT_TRUE(near(at(read(), 150, 150), 127, 207, 127, 2));

  // Drawn again with a pan: the cached fill moves with the view.
  clear();
  GLRender::zvglDrawBSRegion(l.region, 1, &l.frame, 0x20, 30, 20, 1);
  std::vector<unsigned char> panned = read();
  EXPECT_TRUE(near(at(panned, 75, 85), 0, 160, 0, 2));
  EXPECT_TRUE(near(at(panned, 275, 85), bg, bg, bg, 0));
  EXPECT_TRUE(near(at(panned, 265, 85), 0, 160, 0, 2));

  // Drawn again after a curve moved: the cached fill follows the new outline.
  clear();
  l.frame.getCurve(2)->makeLine(300, 200, 250, 200);
  l.frame.getCurve(3)->makeLine(250, 200, 200, 300);
  l.frame.getCurve(4)->makeLine(200, 300, 200, 300);
  GLRender::zvglDrawBSRegion(l.region, 1, &l.frame, 0x20, 0, 0, 1);
  std::vector<unsigned char> moved = read();
  EXPECT_TRUE(near(at(moved, 215, 210), 0, 160, 0, 2));
  EXPECT_TRUE(near(at(moved, 260, 250), bg, bg, bg, 0));
}

TEST_F(DrawElements, SelectedHighlightedRegionIsHatchedBothWays) {
  LFrame l;
  l.region->flags = flag_selected | flag_highlighted;
  GLRender::zvglDrawBSRegion(l.region, 1, &l.frame, 0x20 | 0x4000 | 0x8000, 0, 0, 1);
  GLRender::zvglDrawBSRegionCurves(l.region, 2, &l.frame, 0x8, 0, 0, 1);
  screenshot("region_hatched");
  std::vector<unsigned char> px = read();
  int blue = 0, yellow = 0, background = 0;
  for (int y = 110; y < 190; y++) {
    for (int x = 110; x < 290; x++) {
      Pixel p = at(px, x, y);
      if (near(p, 0, 0, 255, 2)) blue++;
      if (near(p, 255, 255, 0, 2)) yellow++;
      if (near(p, bg, bg, bg, 0)) background++;
    }
  }
  EXPECT_GT(blue, 1000);
  EXPECT_GT(yellow, 1000);
  EXPECT_GT(background, 1000);  // a hatch, not a fill
  // The boundary curves are drawn over it, black.
  EXPECT_TRUE(near(at(px, 200, 100), 0, 0, 0, 60));
}

TEST_F(DrawElements, PencilStrokeLeavesAGapAtAnErasedPointAndKeepsTheDocument) {
  ZVPencilFrame frame(3);
  ZVBrush& brush = *frame.brush;
  for (int i = 0; i <= 20; i++) brush.addPoint(100 + i * 10, 200, i == 0 ? 0.2 : 1.0);
  brush.endPoint(0x0000FF00u | 0xFF, 10, 2);  // blue
  brush.addPoint(50, 50, 1.0);                 // a stroke of one point
  brush.endPoint(0xFF0000FFu, 10, 2);
  brush.xs[10] = ZVBrush::erased_coord;  // the point at x = 200
  brush.ys[10] = ZVBrush::erased_coord;
  brush.pressures[10] = ZVBrush::erased_pressure;
  std::vector<double> pressures = brush.pressures;

  GLRender::zvglDrawPencil(&frame, 0, 0, 1.0, 1.0);
  screenshot("pencil_gap");
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(near(at(px, 150, 200), 0, 0, 255, 2));
  EXPECT_TRUE(near(at(px, 250, 200), 0, 0, 255, 2));
  EXPECT_TRUE(near(at(px, 200, 200), bg, bg, bg, 0));
  EXPECT_NEAR(bandHeight(px, 150, 0, 0, 255), 10, 1);
  EXPECT_EQ(countDrawn(px, 40, 40, 60, 60), 0);  // the one-point stroke
  EXPECT_EQ(brush.pressures, pressures);
}

TEST_F(DrawElements, PictureLandsAtItsPlacementAndIsResampledOnce) {
  GLImage image;
  ASSERT_TRUE(image.setSize(640, 480));
  for (size_t i = 0; i < image.byteCount(); i += 4) {
    image.pixels[i] = 255;
    image.pixels[i + 3] = 255;
  }
  ZVRasterObject level(4);
  struct Case {
    const char* name;
    double x, y, sx, sy, zoom;
    int panX, panY;
    int left, bottom, right, top;  // covered pixels
  } cases[] = {
      {"whole picture at zoom 0.5", 320, 240, 1, 1, 0.5, 0, 0, 0, 0, 320, 240},
      {"scaled and panned", 300, 200, 0.25, 0.5, 1, 10, 20, 210, 60, 370, 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, c.zoom);
    GLRender::zvglDrawImage(&level, &image, c.x, c.y, c.sx, c.sy, 0, 0x4, c.panX, c.panY, 0, 0,
                            c.zoom);
    std::vector<unsigned char> px = read();
    EXPECT_EQ(countDrawn(px, 0, 0, canvas_width, canvas_height),
              (c.right - c.left) * (c.top - c.bottom));
    EXPECT_TRUE(near(at(px, c.left + 1, c.bottom + 1), 255, 0, 0, 2));
    EXPECT_TRUE(near(at(px, c.right - 2, c.top - 2), 255, 0, 0, 2));
  }
  EXPECT_EQ(image.width, 512);
  EXPECT_EQ(image.height, 512);
  EXPECT_EQ(image.targetWidth, 640);
  EXPECT_EQ(image.targetHeight, 480);
  const unsigned char* resampled = image.pixels;
  GLRender::zvglDrawImage(&level, &image, 320, 240, 1, 1, 0, 0x4, 0, 0, 0, 0, 1);
  EXPECT_EQ(image.pixels, resampled);

  // A picture without pixels draws nothing and takes nothing from the texture.
  GLImage empty;
  empty.setTargetSizeValues(100, 100);
  clear();
  GLRender::zvglDrawImage(&level, &empty, 320, 240, 1, 1, 0, 0x4, 0, 0, 0, 0, 1);
  EXPECT_EQ(countDrawn(read(), 0, 0, canvas_width, canvas_height), 0);
  EXPECT_EQ(empty.pixels, nullptr);
}

TEST_F(DrawElements, AlternatingPicturesEachShowTheirOwnPixels) {
  auto solid = [](GLImage& image, unsigned char r, unsigned char g, unsigned char b) {
    ASSERT_TRUE(image.setSize(64, 64));
    for (size_t i = 0; i < image.byteCount(); i += 4) {
      image.pixels[i] = r;
      image.pixels[i + 1] = g;
      image.pixels[i + 2] = b;
      image.pixels[i + 3] = 255;
    }
  };
  GLImage red, blue;
  solid(red, 255, 0, 0);
  solid(blue, 0, 0, 255);
  ZVRasterObject level(4);
  auto drawn = [&](GLImage& image) {
    clear();
    GLRender::zvglDrawImage(&level, &image, 100, 100, 1, 1, 0, 0x4, 0, 0, 0, 0, 1);
    Pixel p = at(read(), 100, 100);
    return std::vector<int>{p.r, p.g, p.b};
  };
  EXPECT_EQ(drawn(red), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(drawn(blue), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(drawn(red), (std::vector<int>{255, 0, 0}));
  // The same picture with changed pixels is uploaded again.
  for (size_t i = 0; i < red.byteCount(); i += 4) red.pixels[i + 1] = 255;
  EXPECT_EQ(drawn(red), (std::vector<int>{255, 255, 0}));
}

// A picture transparent on its left half and opaque blue on its right keeps
// its alpha through the resample to the texture, and neither outer column
// takes anything from the opposite one: the left edge shows the background,
// the right edge blue.
TEST_F(DrawElements, PictureKeepsItsTransparencyUpToEachEdge) {
  GLImage image;
  ASSERT_TRUE(image.setSize(64, 32));
  for (int y = 0; y < 32; y++) {
    for (int x = 0; x < 64; x++) {
      const bool opaque = x >= 32;
      image.setPixel(x, y, opaque ? 0 : 255, 0, opaque ? 255 : 0, opaque ? 255 : 0);
    }
  }
  ZVRasterObject level(4);
  // Scale 2 at zoom 1: the picture covers pixels 36..163 by 68..131.
  GLRender::zvglDrawImage(&level, &image, 100, 100, 2, 2, 0, 0x4, 0, 0, 0, 0, 1);
  screenshot("picture_transparent_half");
  std::vector<unsigned char> px = read();
  for (int y = 68; y < 132; y++) {
    SCOPED_TRACE(y);
    ASSERT_TRUE(near(at(px, 36, y), bg, bg, bg, 2));
    ASSERT_TRUE(near(at(px, 90, y), bg, bg, bg, 2));
    ASSERT_TRUE(near(at(px, 110, y), 0, 0, 255, 2));
    ASSERT_TRUE(near(at(px, 163, y), 0, 0, 255, 2));
  }
  EXPECT_TRUE(near(at(px, 35, 100), bg, bg, bg, 0));  // beyond the picture
  EXPECT_TRUE(near(at(px, 164, 100), bg, bg, bg, 0));
}

TEST_F(DrawElements, SkeletonBonesAndJointsInTheirStateColours) {
  Skeleton skeleton;
  skeleton.addPoint(0, new SkRatPoint(100, 100, 0, 1, 1));
  skeleton.addPoint(1, new SkRatPoint(300, 200, 0, 1, 1));
  skeleton.addBone(0, new Bone(skeleton.joints[0], 0, 0, 0, 0, 0, 0, skeleton.joints[1]));
  skeleton.joints[1]->flags = flag_selected;
  GLRender::zvglDrawSkeleton(&skeleton, 0x40 | 0x4000, 0, 0);
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(near(at(px, 200, 150), 51, 230, 102, 3));  // bone
  EXPECT_TRUE(near(at(px, 100, 100), 0, 204, 0, 3));     // joint
  EXPECT_TRUE(near(at(px, 300, 200), 255, 255, 0, 3));   // selected joint
  EXPECT_TRUE(near(at(px, 98, 100), 0, 204, 0, 3));      // 5 pixels across
  EXPECT_TRUE(near(at(px, 95, 100), bg, bg, bg, 0));
}

TEST_F(DrawElements, SelectionBoxHandlesKeepTheirScreenSizeAtEveryZoom) {
  GLRender::settings.handleSize = 10;
  for (double zoom : {1.0, 2.0}) {
    SCOPED_TRACE(zoom);
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, zoom);
    int pan = zoom == 1.0 ? 0 : 100;
    GLRender::drawSelectionBoxShape(200, 200, 100, 100, 100, 100, 0, pan, pan, zoom);
    std::vector<unsigned char> px = read();
    // The bottom-left corner handle at scene (150, 150).
    int cx = static_cast<int>((150 - pan) * zoom), cy = static_cast<int>((150 - pan) * zoom);
    EXPECT_TRUE(near(at(px, cx + 3, cy + 3), 255, 255, 255, 2));
    EXPECT_TRUE(near(at(px, cx - 3, cy - 3), 255, 255, 255, 2));
    EXPECT_TRUE(near(at(px, cx + 7, cy + 7), bg, bg, bg, 0));
    EXPECT_TRUE(near(at(px, cx - 7, cy - 7), bg, bg, bg, 0));
    if (zoom == 2.0) screenshot("selection_box_zoom2");
  }
}

TEST_F(DrawElements, CameraFrameOutlinesTheCameraAtItsZoom) {
  // Black at alpha 0.3 over white: 178 on the lines.
  auto line = [&](const std::vector<unsigned char>& px, int x, int y) {
    return anyNear(px, x, y, 178, 178, 178, 20);
  };
  clear(255);
  GLRender::drawCameraShape(200, 100, 320, 240, 0, 1, 0, 0, 1, 0);
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(line(px, 250, 290));  // top edge
  EXPECT_TRUE(line(px, 220, 220));  // left edge
  EXPECT_TRUE(line(px, 270, 215));  // a diagonal
  EXPECT_EQ(at(px, 320, 265).r, 255);  // inside, off the diagonals
  int icon = 0;                        // zoom icon on the bottom edge, 16 high
  for (int y = 191; y < 206; y++)
    for (int x = 305; x < 336; x++)
      if (at(px, x, y).r < 100) icon++;
  EXPECT_GT(icon, 30);

  clear(255);
  GLRender::drawCameraShape(200, 100, 320, 240, 90, 2, 0, 0, 1, 0);  // turned, twice as large
  screenshot("camera_frame_turned");
  px = read();
  EXPECT_TRUE(line(px, 420, 300));  // turned 90 degrees: edges at x = 220, 420
  EXPECT_TRUE(line(px, 220, 300));
  EXPECT_TRUE(line(px, 320, 440));
  EXPECT_EQ(at(px, 320, 380).r, 255);
}

}  // namespace
}  // namespace gltest
