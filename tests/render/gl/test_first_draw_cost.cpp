// What the first draw of a scene file keeps in memory follows the file's
// size: curves whose spans reach far beyond the view (each span a hundred
// polyline points at the view scale) keep about the points they show.
#include <malloc.h>
#include <sys/stat.h>

#include <cstdio>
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

}  // namespace
}  // namespace gltest
