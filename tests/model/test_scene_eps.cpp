// EPS output of a frame, checked by Ghostscript: its bounding box and its
// pixels, the order and choice of what is written, and failures reported.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "model/scene.h"
#include "support/hosted_scene.h"
#include "support/level_files.h"
#include "support/overshoot_shapes.h"
#include "support/temp_folder.h"

namespace {

BSpline* line(double x0, double y0, double x1, double y1, double width, Color color) {
  BSpline* c = new BSpline();
  c->makeLine(x0, y0, x1, y1);
  for (int i = 0; i < 4; i++) c->points[i].width = width;
  c->lineColor = color;
  return c;
}

// Output of a shell command (stdout and stderr).
std::string run(const std::string& command) {
  std::string text;
  FILE* p = popen((command + " 2>&1").c_str(), "r");
  if (!p) return "";
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) text.append(buffer, n);
  pclose(p);
  return text;
}

struct Picture {
  int width = 0, height = 0;
  std::string rgb;  // rows from the top
  // Pixel at scene point (x, y): scene y grows upwards, rows downwards.
  std::string at(int x, int y) const {
    size_t i = 3 * (static_cast<size_t>(height - 1 - y) * width + x);
    char text[16];
    std::snprintf(text, sizeof text, "%02x%02x%02x", (unsigned char)rgb[i],
                  (unsigned char)rgb[i + 1], (unsigned char)rgb[i + 2]);
    return text;
  }
};

Picture readPpm(const std::string& path) {
  Picture p;
  std::ifstream in(path, std::ios::binary);
  // The header's four fields, with any "#" comment lines between them.
  std::string fields[4];
  for (std::string& field : fields) {
    while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
    in >> field;
  }
  in.get();
  p.width = std::atoi(fields[1].c_str());
  p.height = std::atoi(fields[2].c_str());
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  in.read(p.rgb.data(), static_cast<std::streamsize>(p.rgb.size()));
  return p;
}

// A scene of 200 x 100 with one clean-up level: a red line 10 wide from
// (20, 50) to (180, 50) in front of a blue square region (120..180 x 10..40)
// bounded by four lines of width 1, and a rig of two joints and a bone.
class SceneEps : public ::testing::Test, protected HostedScene {
protected:
  TempFolder folder;
  ZVCharacterObject* level = nullptr;
  ZVCharacterFrame* frame = nullptr;

  void SetUp() override {
    s.newScene(200, 100, 200, 100);
    level = static_cast<ZVCharacterObject*>(s.levels[1]);
    frame = static_cast<ZVCharacterFrame*>(level->keyFrames[0]);
    frame->addCurve(line(20, 50, 180, 50, 10.0, Color(255, 0, 0, 255)), true);
    const double square[][4] = {{120, 10, 180, 10}, {180, 10, 180, 40}, {180, 40, 120, 40},
                                {120, 40, 120, 10}};
    BSRegion* r = new BSRegion(-1, 0, 0, 0, 0, 255, 255);
    for (const auto& e : square) {
      frame->addBSplineNoLayers(line(e[0], e[1], e[2], e[3], 1.0, Color(0, 0, 0, 255)));
      r->addCurve(static_cast<int>(frame->curves.size()) - 1);
    }
    frame->addRegion(r);
    Skeleton* rig = new Skeleton();
    rig->addPoint(0, new SkRatPoint(30, 80, 0, 1, 1));
    rig->addPoint(1, new SkRatPoint(90, 80, 0, 1, 1));
    rig->addBone(0, new Bone(rig->joints[0], 0, 0, 0, 0, 0, 0, rig->joints[1]));
    frame->setSkeleton(rig);
  }

  std::string eps(unsigned word, const std::string& name = "frame.eps") {
    std::string path = folder.file(name);
    if (!s.savePostscript(path.c_str(), 0, word)) return "<failed>";
    return levelfiles::readFile(path);
  }
};

int count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) n++;
  return n;
}

}  // namespace

TEST_F(SceneEps, GhostscriptDrawsTheFrameInItsBox) {
  std::string path = folder.file("frame.eps");
  ASSERT_EQ(s.savePostscript(path.c_str(), 0, 0x28), 1);
  std::string box = run("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " + path);
  EXPECT_EQ(box.find("Error"), std::string::npos) << box;
  double x0, y0, x1, y1;
  size_t at = box.find("%%HiResBoundingBox:");
  ASSERT_NE(at, std::string::npos) << box;
  ASSERT_EQ(std::sscanf(box.c_str() + at, "%%%%HiResBoundingBox: %lf %lf %lf %lf", &x0, &y0, &x1,
                        &y1), 4);
  // The line's ends (x 20, 180; y 45..55) and the square's outlines, 0.5 outside it.
  EXPECT_NEAR(x0, 20.0, 1.0);
  EXPECT_NEAR(y0, 9.5, 1.0);
  EXPECT_NEAR(x1, 180.5, 1.0);
  EXPECT_NEAR(y1, 55.0, 1.0);

  std::string ppm = folder.file("frame.ppm");
  std::string out = run("gs -q -dSAFER -dEPSCrop -dNOPAUSE -dBATCH -sDEVICE=ppmraw -r72 -o " +
                        ppm + " " + path);
  EXPECT_EQ(out.find("Error"), std::string::npos) << out;
  run("gs -q -dSAFER -dEPSCrop -dNOPAUSE -dBATCH -sDEVICE=png16m -r144 -o scene_eps_frame.png " +
      path);  // for looking at
  Picture p = readPpm(ppm);
  ASSERT_EQ(p.width, 200);
  ASSERT_EQ(p.height, 100);
  EXPECT_EQ(p.at(100, 50), "ff0000") << "the line";
  EXPECT_EQ(p.at(150, 52), "ff0000") << "the line in front of nothing";
  EXPECT_EQ(p.at(150, 25), "0000ff") << "inside the square";
  EXPECT_EQ(p.at(180, 25), "000000") << "the square's right edge";
  EXPECT_EQ(p.at(60, 20), "ffffff") << "outside everything";
  EXPECT_EQ(p.at(60, 80), "ffffff") << "no skeleton unless asked";
}

TEST_F(SceneEps, WordChoosesControlPolygonsAndSkeleton) {
  struct Case {
    unsigned word;
    int polygons;  // one stroke per curve entry (the region's curves are outlines only)
    int skeleton;  // "3.0 setlinewidth" lines
  } cases[] = {{0x28, 0, 0}, {0x38, 1, 0}, {0xe8, 0, 1}, {0x68, 0, 1}, {0xf8, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    std::string text = eps(c.word);
    EXPECT_EQ(count(text, "1.0 0.3 0.3 setrgbcolor stroke\n"), c.polygons);
    EXPECT_EQ(count(text, "3.0 setlinewidth\n"), c.skeleton);
    EXPECT_EQ(count(text, "0.8 0.8 0.1 setrgbcolor stroke\n"), c.skeleton);
  }
  std::string text = eps(0xe8);
  EXPECT_NE(text.find("3.0 setlinewidth\n30.00 80.00 moveto\n90.00 80.00 lineto\n"
                      "0.8 0.8 0.1 setrgbcolor stroke\n30.00 80.00 4.0 0 360 arc\n"),
            std::string::npos);
}

TEST_F(SceneEps, BackToFrontWithTheRegionPathReversingABackwardsCurve) {
  // The square's third side turned round, so that it runs from (120, 40) to
  // (180, 40) where the path arrives: it must be written from its far end.
  BSpline* top = frame->curves[3];
  top->swap();
  const double before = top->points[0].x;
  std::string text = eps(0x28);
  EXPECT_EQ(text.rfind("%!PS-Adobe-2.0 EPSF-1.2\n%%BoundingBox: 0 0 200 100\n", 0), 0u);
  // The region's node was added last, as the root's first child: it is in
  // front, so it is written after the red line.
  ASSERT_TRUE(frame->layers.getRoot()->firstChild);
  EXPECT_EQ(frame->layers.getRoot()->firstChild->flags & kind_regions, kind_regions);
  size_t region = text.find("curveto");
  size_t red = text.find("1.000 0.000 0.000 setrgbcolor fill");
  ASSERT_NE(region, std::string::npos);
  EXPECT_LT(red, region);
  EXPECT_EQ(count(text, "1.000 0.000 0.000 setrgbcolor fill"), 1);
  // The path runs around the square: (120,10) (180,10) (180,40) (120,40) and back.
  EXPECT_NE(text.find("120.00 10.00 moveto\n"), std::string::npos);
  EXPECT_NE(text.find("180.00 40.00 lineto\n160.00 40.00 140.00 40.00 120.00 40.00 curveto\n"),
            std::string::npos) << text;
  EXPECT_EQ(top->points[0].x, before) << "the model's curve is not turned round";
}

TEST_F(SceneEps, NothingHiddenOrThinnerThanHalfAUnit) {
  const std::string header = "%!PS-Adobe-2.0 EPSF-1.2\n%%BoundingBox: 0 0 200 100\n";
  // A thin curve is outlined 0.5 to each side: right of the direction first.
  frame->curves[0]->points[0].width = 0.0;
  for (int i = 0; i < 4; i++) frame->curves[0]->points[i].width = 0.0;
  frame->curves[0]->dirty = 1;
  std::string text = eps(0x28);
  EXPECT_NE(text.find("20.00 49.50 moveto\n"), std::string::npos);
  EXPECT_NE(text.find("20.00 50.50 lineto\nclosepath\n"), std::string::npos);

  frame->flags |= flag_hidden;
  EXPECT_EQ(eps(0xf8), header) << "hidden key frame";
  frame->flags &= ~flag_hidden;
  level->flags |= flag_hidden;
  EXPECT_EQ(eps(0xf8), header) << "hidden level";
  level->flags &= ~flag_hidden;

  // A hidden curve is not written on its own but still bounds its region.
  frame->curves[0]->flags |= flag_hidden;
  frame->curves[2]->flags |= flag_hidden;
  text = eps(0x28);
  EXPECT_EQ(count(text, "1.000 0.000 0.000 setrgbcolor fill"), 0);
  EXPECT_EQ(count(text, "curveto"), 4);
  EXPECT_EQ(count(text, "0.000 0.000 0.000 setrgbcolor fill"), 3) << "three boundary outlines";

  // Without clean-up levels: the two header lines only.
  s.deleteObject(level);
  EXPECT_EQ(eps(0xf8), header);
}

TEST_F(SceneEps, ACurveOfOnePointIsSkipped) {
  BSpline* dot = new BSpline();
  dot->setNumKnots(3);
  dot->setPoint(0, 50, 50, 0, 1, 4);
  frame->addCurve(dot, true);
  std::string path = folder.file("dot.eps");
  ASSERT_EQ(s.savePostscript(path.c_str(), 0, 0x28), 1);
  std::string box = run("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=bbox " + path);
  EXPECT_EQ(box.find("Error"), std::string::npos) << box;
}

TEST_F(SceneEps, FailuresAreReported) {
  std::string nowhere = folder.file("missing/frame.eps");
  testing::internal::CaptureStdout();
  EXPECT_EQ(s.savePostscript(nowhere.c_str(), 0, 0x28), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: Could not open file " + nowhere + "\n");

  // A write that fails half-way (the process's file-size limit) is a failure,
  // and no cut-off file is left.
  std::string path = folder.file("limited.eps");
  pid_t pid = fork();
  if (pid == 0) {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {200, 200};
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(s.savePostscript(path.c_str(), 0, 0xf8));
  }
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(levelfiles::readFile(path), "<missing>");
}

// Painted shapes whose lines overshoot, meet or miss at the corners, each
// alone in a 400 x 300 scene: Ghostscript's pixels are paint inside and
// paper in the tails beyond the crossings.
TEST(SceneEpsRegionCorners, TailsBeyondTheCrossingsArePaper) {
  FakeModelHost host;
  ModelHostGuard hostGuard{&host};
  TempFolder folder;
  const Color paint(0, 160, 60, 255);
  for (const overshoot::Shape& shape : overshoot::shapes()) {
    SCOPED_TRACE(shape.name);
    SceneGuard guard;
    Scene& s = *guard.get();
    s.newScene(400, 300, 400, 300);
    auto* frame = static_cast<ZVCharacterFrame*>(
        static_cast<ZVCharacterObject*>(s.levels[1])->keyFrames[0]);
    overshoot::paintShape(frame, shape, paint);
    const std::string path = folder.file("shape.eps"), ppm = folder.file("shape.ppm");
    ASSERT_EQ(s.savePostscript(path.c_str(), 0, 0x28), 1);
    std::string out = run("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=ppmraw -g400x300 -r72 -o " +
                          ppm + " " + path);
    EXPECT_EQ(out.find("Error"), std::string::npos) << out;
    if (shape.name.find("all corners") != std::string::npos &&
        shape.name.find("triangle") != std::string::npos)
      run("gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=png16m -g400x300 -r72 -o "
          "region_corners_triangle.png " + path);  // for looking at
    Picture p = readPpm(ppm);
    ASSERT_EQ(p.width, 400);
    ASSERT_EQ(p.height, 300);
    auto pixel = [&](const overshoot::XY& q) {
      return p.at(static_cast<int>(q.x), static_cast<int>(q.y));
    };
    for (const overshoot::XY& q : shape.inside) EXPECT_EQ(pixel(q), "00a03c") << q.x << ", " << q.y;
    for (const overshoot::XY& q : shape.tails) EXPECT_EQ(pixel(q), "ffffff") << q.x << ", " << q.y;
    for (const overshoot::XY& q : shape.outside)
      EXPECT_EQ(pixel(q), "ffffff") << q.x << ", " << q.y;
  }
}
