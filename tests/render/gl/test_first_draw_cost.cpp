// What the first draw of a scene file keeps in memory follows the file's
// size: curves whose spans reach far beyond the view (each span a hundred
// polyline points at the view scale) keep about the points they show.
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gl_fixture.h"
#include "model/scene.h"
#include "render/draw/curve_strips.h"
#include "support/crafted_files.h"
#include "support/fake_model_host.h"
#include "support/scene_guard.h"
#include "support/temp_folder.h"

namespace gltest {
namespace {

constexpr unsigned editor_flags = 0x1100002c;  // the hub's default display word
constexpr long long most_bytes_per_file_byte = 100;

long long heapInUse() { return static_cast<long long>(mallinfo2().uordblks); }

// The first draw of a line whose every span crosses the view from a million
// units below it to a million above: the old draw built and kept a hundred
// points per span in the segment, the strip's inputs and the strip (about
// 500 bytes per file byte). So does a region bounded by two zigzags whose
// long turns give every span about 90 points: the outline, its fill and the
// lines around it.
TEST_F(GLTest, FirstDrawOfCurvesSpanningFarBeyondTheViewKeepsMemoryInProportion) {
  TempFolder folder;
  ASSERT_TRUE(folder.ok());
  struct Case {
    crafted::Kind kind;
    long long megabytes;
  };
  const Case cases[] = {{crafted::Kind::spanned_curves, 1},
                        {crafted::Kind::spanned_curves, 10},
                        {crafted::Kind::collinear_outline, 1},
                        {crafted::Kind::collinear_outline, 10}};
  for (const auto& [kind, megabytes] : cases) {
    const bool spanned = kind == crafted::Kind::spanned_curves;
    SCOPED_TRACE(std::string(crafted::all_kinds[static_cast<int>(kind)].name) + " " +
                 std::to_string(megabytes) + " MB");
    const std::string path = folder.file("crafted.zvs");
    FakeModelHost host;
    ModelHostGuard hostGuard(&host);
    {
      // The renderer's own set-up (programs, textures) is made at its first
      // frame: drawn once before, with one line.
      SceneGuard warm;
      ASSERT_TRUE(crafted::writeScene(crafted::Kind::spanned_curves, 1000, path));
      ASSERT_EQ(warm->load(path.c_str()), 1) << warm->loadError;
      GLRender::zvglDrawScene(0, editor_flags, 0, 0, canvas_width, canvas_height, 1.0, 0);
      glFinish();
    }
    ASSERT_TRUE(crafted::writeScene(kind, megabytes << 20, path));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    const long long bytes = static_cast<long long>(st.st_size);
    SceneGuard guard;
    ASSERT_EQ(guard->load(path.c_str()), 1) << guard->loadError;
    dropCurveStrips();
    clear();
    const long long before = heapInUse();
    GLRender::zvglDrawScene(0, editor_flags, 0, 0, canvas_width, canvas_height, 1.0, 0);
    glFinish();
    const long long kept = heapInUse() - before;
    const std::vector<unsigned char> px = read();
    if (megabytes == 1)
      screenshot(spanned ? "first_draw_spanned_curves" : "first_draw_collinear_outline");
    dropCurveStrips();
    // Bytes kept per file byte, rounded up; past the bound the larger file
    // would take gigabytes.
    ASSERT_LE((kept + bytes - 1) / bytes, most_bytes_per_file_byte) << kept << " bytes kept";
    if (spanned) {
      // The lines cross the view at every x from 20 to 620, the density of
      // their crossings making it mostly black.
      int black = 0;
      for (int y = 0; y < canvas_height; y++)
        for (int x = 0; x < canvas_width; x++) black += near(at(px, x, y), 0, 0, 0, 60);
      EXPECT_GT(black, canvas_width * canvas_height / 2);
    } else {
      // The zigzags lie along the scene's lower edge, across the whole view.
      int edge = 0;
      for (int x = 0; x < canvas_width; x++) edge += !near(at(px, x, 0), 255, 255, 255, 40);
      EXPECT_EQ(edge, canvas_width);
    }
  }
}

// Draws the curve into the canvas through a viewport three times its size in
// each direction, centred on it, with the same mapping of units to window
// pixels: the view the curve is clipped to is then nine times the canvas.
void drawThroughWideViewport(BSpline* curve, double zoom, int panX, int panY) {
  glViewport(-canvas_width, -canvas_height, 3 * canvas_width, 3 * canvas_height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-canvas_width / zoom, 2 * canvas_width / zoom, -canvas_height / zoom,
          2 * canvas_height / zoom, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  GLRender::zvglDrawBSpline(curve, 1, 0x8, panX, panY, zoom, curve->lineColor);
  GLRender::zvglResize(canvas_width, canvas_height, zoom);
}

// Curves far larger than the view, wide and thin, opaque and translucent,
// look the same whether drawn from the points the view shows or from far
// more of them: drawn into the canvas and into a view nine times its size
// with the same pixels, they differ in no pixel beyond rounding.
TEST_F(GLTest, CurvesFarLargerThanTheViewLookAsDrawnWhole) {
  struct Case {
    const char* name;
    double points[5][2];
    double width, zoom;
    int alpha, panX, panY;
  } cases[] = {
      {"S across", {{-3000, -2000}, {300, 900}, {400, -500}, {3500, 2500}, {-2000, 300}}, 12, 1,
       255, 0, 0},
      {"thin, zoomed", {{-800, -900}, {120, 400}, {200, -100}, {900, 700}, {-300, 50}}, 1, 3, 255,
       0, 0},
      {"wide, skimming the lower edge from below",
       {{-3000, -3000}, {-200, 40}, {320, -40}, {840, 40}, {3640, -3000}}, 40, 1, 255, 0, 0},
      {"translucent, panned", {{-5000, 4000}, {500, -300}, {-100, 800}, {6000, 100}, {300, -4000}},
       30, 0.5, 128, 200, -150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BSpline curve(3, 7);
    for (int i = 0; i < 7; i++) curve.knots[i] = std::clamp(i - 2, 0, 2);
    for (int i = 0; i < 5; i++) curve.setPoint(i, c.points[i][0], c.points[i][1], 0, 1, c.width);
    curve.fullWidth = curve.endWidth = c.width;
    curve.lineColor = Color(200, 30, 60, static_cast<unsigned char>(c.alpha));
    curve.dirty = 1;
    clear();
    GLRender::zvglResize(canvas_width, canvas_height, c.zoom);
    GLRender::zvglDrawBSpline(&curve, 1, 0x8, c.panX, c.panY, c.zoom, curve.lineColor);
    const std::vector<unsigned char> clipped = read();
    clear();
    drawThroughWideViewport(&curve, c.zoom, c.panX, c.panY);
    const std::vector<unsigned char> wide = read();
    int drawn = 0, differ = 0;
    for (int y = 0; y < canvas_height; y++)
      for (int x = 0; x < canvas_width; x++) {
        const Pixel a = at(clipped, x, y), b = at(wide, x, y);
        drawn += !near(a, bg, bg, bg, 8);
        differ += std::abs(a.r - b.r) > 8 || std::abs(a.g - b.g) > 8 || std::abs(a.b - b.b) > 8;
      }
    EXPECT_GT(drawn, 200) << "the curve crosses the canvas";
    EXPECT_LE(differ, 2);
  }
  screenshot("curve_far_larger_than_the_view");
}

}  // namespace
}  // namespace gltest
