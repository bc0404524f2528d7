// Curve strips kept between frames: after any change that alters a curve's
// drawing (an edit, the view, the colours, selection, another frame) the next
// frame must show exactly what a frame built from nothing shows. And the
// fragment program draws what the textures draw.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "gl_fixture.h"
#include "model/scene.h"
#include "render/draw/curve_program.h"
#include "render/draw/curve_strips.h"

namespace gltest {
namespace {

constexpr unsigned editor_flags = 0x1100002c;  // the hub's default display word

BSpline* taperedCurve(double x0, double y0, double x1, double y1, Color colour) {
  auto* c = new BSpline(3, 8);
  for (int i = 0; i < 8; i++) c->knots[i] = std::clamp(i - 2, 0, 3);
  for (int i = 0; i < 6; i++) {
    double t = i / 5.0;
    c->setPoint(i, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t + 25 * std::sin(t * 6), 0, 1, 8);
  }
  c->taperWidth(0.3, 0.3, 8, 1);
  c->fullWidth = 8;
  c->endWidth = 1;
  c->fadeFactor = 0.4;
  c->fadeColor = Color(200, 220, 255, 255);
  c->lineColor = colour;
  return c;
}

// What a frame is drawn with.
struct View {
  unsigned flags = editor_flags;
  int panX = 0, panY = 0;
  double zoom = 1.0;
  int pos = 0;
};

// A clean-up level with keys at 0 and 4 (the second moved by (20, 30)), each
// with three tapered curves and a painted square; in-betweens at 1 to 3.
class CurveStrips : public GLTest {
protected:
  void SetUp() override {
    GLTest::SetUp();
    build();
  }
  void TearDown() override {
    allowCurveProgram(true);
    scene = nullptr;
    s_.reset();
    GLTest::TearDown();
  }
  // The scene (anew) and the onion colour.
  void build() {
    scene = nullptr;
    s_ = std::make_unique<Scene>();
    scene = s_.get();
    s_->width = s_->cameraWidth = 600;
    s_->height = s_->cameraHeight = 450;
    level_ = s_->addObjectType(level_kind_cleanup);
    ZVCharacterFrame* first = key(0);
    first->addCurve(taperedCurve(60, 120, 400, 160, Color(20, 20, 60, 255)), true);
    first->addCurve(taperedCurve(80, 300, 500, 260, Color(150, 30, 30, 255)), true);
    first->addCurve(taperedCurve(100, 60, 300, 380, Color(30, 120, 30, 255)), true);
    addSquare(first, 420, 320, 90);
    ZVBaseFrame* second = first->getCopy();
    level_->addKeyFrame(second);
    level_->insertKeyFrame(second->keyId, 4);
    dynamic_cast<ZVCharacterFrame*>(second)->transform(0, 0, 20, 30, word_move | kind_curves);
    s_->update(1);
    s_->setCurrObject(level_->id);
    GLRender::settings = RenderSettings();
    GLRender::settings.onionColor = Color(40, 90, 255, 120);
  }
  ZVCharacterFrame* key(int pos) {
    return dynamic_cast<ZVCharacterFrame*>(level_->getKeyFrameFromTimeline(pos));
  }
  void addSquare(ZVCharacterFrame* frame, double x, double y, double side) {
    const double p[5][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    auto* region = new BSRegion(-1, 0, 0, 240, 200, 120, 255);
    for (int i = 0; i < 4; i++) {
      auto* c = new BSpline();
      c->makeLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
      for (int k = 0; k < 4; k++) c->points[k].width = 3;
      frame->addCurve(c, true);
      region->addCurve(c->id);
    }
    frame->addRegion(region);
  }
  std::vector<unsigned char> drawn(const View& v) {
    if (s_->dstPos != v.pos) s_->setDstPos(v.pos);  // which clears selections
    s_->elementsDirty = true;  // the tests edit frames behind the scene's back
    GLRender::zvglDrawScene(v.pos, v.flags, v.panX, v.panY, canvas_width, canvas_height, v.zoom,
                            0);
    return read();
  }
  int differing(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b,
                int tolerance = 0) {
    int n = 0;
    for (size_t i = 0; i < a.size(); i += 3) {
      int d = 0;
      for (int c = 0; c < 3; c++) d = std::max(d, std::abs(a[i + c] - b[i + c]));
      n += d > tolerance;
    }
    return n;
  }

  std::unique_ptr<Scene> s_;
  ZVBaseObject* level_ = nullptr;
};

TEST_F(CurveStrips, AChangeAfterADrawShowsAsInAFrameBuiltFromNothing) {
  struct Case {
    const char* name;
    View view;
    std::function<void(View&)> change;
  };
  auto curve = [this](int pos, int i) { return key(pos)->getCurve(i); };
  const Case cases[] = {
      {"control point moved", {}, [&](View&) {
         BSpline* c = curve(0, 0);
         c->setPoint(2, c->points[2].x + 15, c->points[2].y - 20);
       }},
      {"widths tapered anew", {}, [&](View&) {
         curve(0, 1)->taperWidth(0.5, 0.1, 14, 2);
       }},
      {"fade values", {}, [&](View&) {
         BSpline* c = curve(0, 2);
         c->fadeFactor = 0.0;
         c->fadeColor = Color(255, 0, 0, 255);
       }},
      {"line colour", {}, [&](View&) {
         curve(0, 0)->lineColor = Color(0, 160, 160, 255);
       }},
      {"zoom", {}, [](View& v) { v.zoom = 1.37; }},
      {"scroll", {}, [](View& v) {
         v.panX = 13;
         v.panY = -7;
       }},
      {"through the camera", {}, [](View& v) { v.flags |= 0x20000000; }},
      {"selected", {}, [&](View& v) {
         v.flags |= flag_selected;
         curve(0, 1)->flags |= flag_selected;
       }},
      {"highlighted", {}, [&](View& v) {
         v.flags |= flag_highlighted;
         curve(0, 0)->flags |= flag_highlighted;
       }},
      {"elevation colours", {}, [](View& v) { v.flags |= 0x1000; }},
      {"half transparency", {}, [](View& v) { v.flags |= 0x2000; }},
      {"onion key edited", {}, [&](View&) {
         BSpline* c = curve(4, 1);
         c->setPoint(3, c->points[3].x - 30, c->points[3].y + 25);
       }},
      {"onion colour", {}, [](View&) {
         GLRender::settings.onionColor = Color(255, 60, 0, 200);
       }},
      {"onion line width", {}, [](View&) {
         GLRender::settings.onionLineWidth = 2.5;
       }},
      {"curve replaced, perhaps at its address", {}, [&](View&) {
         // The allocator is likely to hand the freed curve's memory to the
         // next curve of the same size.
         std::vector<BSpline*>& curves = key(0)->curves;
         int id = curves[0]->id;
         delete curves[0];
         curves[0] = taperedCurve(70, 380, 520, 90, Color(90, 20, 120, 255));
         curves[0]->id = id;
       }},
      {"next in-between", {editor_flags, 0, 0, 1.0, 1}, [](View& v) { v.pos = 2; }},
      {"in-between after its key is edited", {editor_flags, 0, 0, 1.0, 2},
       [&](View&) {
         BSpline* c = curve(4, 0);
         c->setPoint(1, c->points[1].x + 40, c->points[1].y + 40);
         level_->resetInterp();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    build();
    View v = c.view;
    std::vector<unsigned char> before = drawn(v);
    drawn(v);  // the strips are now kept
    c.change(v);
    std::vector<unsigned char> kept = drawn(v);
    dropCurveStrips();
    std::vector<unsigned char> fresh = drawn(v);
    EXPECT_GT(differing(before, kept), 50) << "the change shows";
    EXPECT_EQ(differing(kept, fresh), 0) << "no strip is stale";
    if (HasFailure()) screenshot(std::string("curve_strips_") + c.name);
  }
}

// Only the curves on screen keep strips: playing through in-betweens (new
// curves each frame) leaves those of earlier frames behind.
TEST_F(CurveStrips, StripsOfCurvesNoLongerDrawnGo) {
  View v;
  v.pos = 1;
  drawn(v);
  size_t onScreen = keptCurveStripCount();
  ASSERT_GT(onScreen, 0u);
  for (int round = 0; round < 8; round++)
    for (int pos = 1; pos <= 3; pos++) {
      v.pos = pos;
      level_->resetInterp();
      drawn(v);
    }
  EXPECT_LE(keptCurveStripCount(), 3 * onScreen);
}

// The program computes what the textures hold: every pixel within two units,
// opaque and translucent curves, a fill and the onion skin alike.
TEST_F(CurveStrips, ProgramAndTexturesDrawTheSame) {
  ASSERT_TRUE(hasCurveProgram()) << "Mesa runs fragment programs";
  for (unsigned flags : {editor_flags, editor_flags | 0x2000u}) {
    SCOPED_TRACE(flags);
    View v;
    v.flags = flags;
    v.zoom = 1.2;
    std::vector<unsigned char> programmed = drawn(v);
    allowCurveProgram(false);
    std::vector<unsigned char> textured = drawn(v);
    allowCurveProgram(true);
    EXPECT_EQ(differing(programmed, textured, 2), 0);
    EXPECT_GT(countDrawn(programmed, 0, 0, canvas_width, canvas_height), 10000);
  }
  screenshot("curve_strips_program");
}

// A strip build that runs out of memory half way keeps nothing as current:
// the next look-up with the same inputs builds the strip again, whole.
TEST(CurveStripBuild, OutOfMemoryHalfWayBuildsAgainNextTime) {
  dropCurveStrips();
  std::unique_ptr<BSpline> curve(taperedCurve(10, 20, 300, 90, Color(20, 20, 60, 255)));
  curve->updateBez(1);
  const StripParams params;
  const MeshTransform transform;
  ViewPolyline poly;
  viewPolyline(curve.get(), 1.0, 1.0, 0, 0, transform, &poly);
  constexpr int pairs = 40;
  int builds = 0;
  // Adds the pairs, running out of memory after `failAfter` of them (-1: never).
  auto build = [&](int failAfter) {
    return [&builds, failAfter](StripBuilder& b) {
      ++builds;
      for (int i = 0; i < pairs; i++) {
        if (i == failAfter) throw std::bad_alloc();
        SidePair s{1.0 * i, 0.0, 1.0 * i, 5.0};
        b.addPair(s, 0.0, 1.0, 2.5, RGBA{0.1f, 0.1f, 0.2f, 1.0f});
      }
    };
  };
  EXPECT_THROW(curveStrip(curve.get(), poly, params, transform, build(7)), std::bad_alloc);
  const std::vector<MeshVertex>& strip = curveStrip(curve.get(), poly, params, transform, build(-1));
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(strip.size(), 2u * pairs);
  curveStrip(curve.get(), poly, params, transform, build(-1));
  EXPECT_EQ(builds, 2) << "a complete strip is kept";
  dropCurveStrips();
}

}  // namespace
}  // namespace gltest
