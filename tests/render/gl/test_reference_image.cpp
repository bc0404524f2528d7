// A small sample scene (built in code below) drawn off-screen and compared
// with a committed picture, so that any change of the drawing shows up in
// review. The picture of this run is written to the screenshot folder.
//
// After an intended change of the drawing, write new references with
//   ZV_UPDATE_REFERENCE=1 xvfb-run -a build/tests/render/gl/zv_render_gl_tests
//     --gtest_filter='*ReferenceImage*'
// and look at tests/data/render/sample_scene.png before committing it.
#include <cstdlib>
#include <memory>
#include <string>

#include "gl_fixture.h"
#include "model/scene.h"

namespace gltest {
namespace {

const std::string data_dir = std::string(ZV_TEST_DATA_DIR) + "/render";
const std::string reference_png = data_dir + "/sample_scene.png";

constexpr int sample_w = 320, sample_h = 240;

bool updating() { return std::getenv("ZV_UPDATE_REFERENCE") != nullptr; }

BSpline* taperedCurve(std::initializer_list<std::pair<double, double>> pts, double width,
                      Color colour) {
  int n = static_cast<int>(pts.size());
  auto* c = new BSpline(3, n + 2);
  for (int i = 0; i < n + 2; i++) c->knots[i] = std::clamp(i - 2, 0, n - 3);
  int i = 0;
  for (auto& p : pts) c->setPoint(i++, p.first, p.second, 0, 1, width);
  c->taperWidth(0.3, 0.3, width, 1);
  c->fullWidth = width;
  c->endWidth = 1;
  c->fadeFactor = 0.6;
  c->lineColor = colour;
  return c;
}

// The sample's levels: a face of tapered ink lines with a painted region and
// a two-bone rig in front of a pencil level of rough strokes.
void addSampleLevels(Scene& s, ZVBaseObject** outCleanUp) {
  ZVBaseObject* cleanUp = s.addObjectType(level_kind_cleanup);
  ZVBaseObject* pencil = s.addObjectType(level_kind_pencil);
  *outCleanUp = cleanUp;
  auto* frame = dynamic_cast<ZVCharacterFrame*>(cleanUp->getKeyFrameFromTimeline(0));
  Color ink(30, 30, 60, 255);
  frame->addCurve(taperedCurve({{60, 120}, {70, 200}, {160, 220}, {250, 200}, {260, 120}}, 6, ink), true);
  frame->addCurve(taperedCurve({{260, 120}, {250, 40}, {160, 20}, {70, 40}, {60, 120}}, 6, ink), true);
  // New layer nodes go in front: the face's region first, then the features.
  auto* cheek = new BSRegion(-1, 0, 0, 250, 200, 170, 255);
  cheek->addCurve(0);
  cheek->addCurve(1);
  frame->addRegion(cheek);
  frame->addCurve(taperedCurve({{110, 150}, {120, 165}, {135, 165}, {145, 150}}, 4, ink), true);
  frame->addCurve(taperedCurve({{175, 150}, {185, 165}, {200, 165}, {210, 150}}, 4, ink), true);
  frame->addCurve(taperedCurve({{110, 80}, {140, 55}, {180, 55}, {210, 80}}, 5, Color(160, 20, 20, 255)), true);
  auto* rig = new Skeleton();
  rig->addPoint(0, new SkRatPoint(160, 100, 0, 1, 1));
  rig->addPoint(1, new SkRatPoint(160, 190, 0, 1, 1));
  rig->addPoint(2, new SkRatPoint(240, 230, 0, 1, 1));
  rig->addBone(0, new Bone(rig->joints[0], 0, 0, 0, 0, 0, 0, rig->joints[1]));
  rig->addBone(1, new Bone(rig->joints[1], 0, 0, 0, 0, 0, 0, rig->joints[2]));
  frame->setSkeleton(rig);
  frame->getCurve(4)->flags |= flag_selected;

  auto* rough = dynamic_cast<ZVPencilFrame*>(pencil->getKeyFrameFromTimeline(0));
  for (int i = 0; i <= 30; i++)
    rough->brush->addPoint(40 + i * 8, 225 - 10 * std::sin(i * 0.4), 0.3 + 0.7 * std::sin(i * 0.1));
  rough->brush->endPoint(0x4060A0FFu, 6, 1);
  for (int i = 0; i <= 20; i++)
    rough->brush->addPoint(290 - i * 2, 30 + i * 9, 0.8);
  rough->brush->endPoint(0x70B040FFu, 4, 1);
}

std::vector<unsigned char> readPng(const std::string& path, int* w, int* h) {
  wxImage image;
  if (!image.LoadFile(wxString::FromUTF8(path.c_str()), wxBITMAP_TYPE_PNG)) return {};
  *w = image.GetWidth();
  *h = image.GetHeight();
  return std::vector<unsigned char>(image.GetData(), image.GetData() + *w * *h * 3);
}

using ReferenceImage = GLTest;

TEST_F(ReferenceImage, OfTheSampleSceneWithinTolerance) {
  Scene s;
  scene = &s;
  s.width = sample_w;
  s.height = sample_h;
  s.cameraWidth = sample_w;
  s.cameraHeight = sample_h;
  ZVBaseObject* cleanUp = nullptr;
  addSampleLevels(s, &cleanUp);
  s.update(1);
  s.setCurrObject(cleanUp->id);

  // Editor display word with the skeleton, selection and control points.
  unsigned flags = 0x1100002c | 0x40 | 0x4000 | 0x10;
  GLRender::zvglDrawScene(0, flags, -10, -10, sample_w + 20, sample_h + 20, 1.0, 0);
  int w = sample_w + 20, h = sample_h + 20;
  std::unique_ptr<unsigned char[]> drawn(GLRender::zvglGetNewImage(0, 0, &w, &h));
  scene = nullptr;
  ASSERT_TRUE(drawn);
  wxImage picture(w, h, drawn.get(), true);
  std::filesystem::create_directories(ZV_SCREENSHOT_DIR);
  picture.SaveFile(wxString::FromUTF8((std::string(ZV_SCREENSHOT_DIR) + "/sample_scene.png").c_str()),
                   wxBITMAP_TYPE_PNG);
  if (updating()) {
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(reference_png.c_str()), wxBITMAP_TYPE_PNG));
    GTEST_SKIP() << "reference written to " << reference_png;
  }

  int rw = 0, rh = 0;
  std::vector<unsigned char> reference = readPng(reference_png, &rw, &rh);
  ASSERT_EQ(rw, w);
  ASSERT_EQ(rh, h);
  // Smoothed edges may differ by a few units between renderer versions; a
  // changed drawing moves many pixels by much more.
  int off = 0, worst = 0;
  for (size_t i = 0; i < reference.size(); i += 3) {
    int d = 0;
    for (int c = 0; c < 3; c++) d = std::max(d, std::abs(reference[i + c] - drawn[i + c]));
    worst = std::max(worst, d);
    if (d > 24) off++;
  }
  EXPECT_LE(off, w * h / 500) << "pixels off by more than 24; worst " << worst
                              << "; see " << ZV_SCREENSHOT_DIR << "/sample_scene.png";
}

}  // namespace
}  // namespace gltest
