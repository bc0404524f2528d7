// Whole frames of small scenes built in code: paper and background, drawing
// order, hidden and simplified levels, the view through the camera, the
// selection overlays, the onion skin and the in-between of an edited key copy.
#include <algorithm>
#include <cmath>
#include <memory>
#include <random>

#include "gl_fixture.h"
#include "model/scene.h"
#include "support/character_scenes.h"
#include "render/draw/scene_view.h"
#include "model/selection_box.h"

namespace gltest {
namespace {

// A scene of one clean-up level (and a camera level behind it) whose first
// key frame is at position 0; the global scene while it lives.
class SceneDraw : public GLTest {
protected:
  void SetUp() override {
    GLTest::SetUp();
    s_ = std::make_unique<Scene>();
    scene = s_.get();
    s_->width = 400;
    s_->height = 300;
    s_->cameraWidth = 400;
    s_->cameraHeight = 300;
    cleanUp_ = s_->addObjectType(level_kind_cleanup);
    camera_ = s_->addObjectType(level_kind_camera);
    s_->update(1);
    s_->setCurrObject(cleanUp_->id);
  }
  void TearDown() override {
    scene = nullptr;
    s_.reset();
    GLTest::TearDown();
  }
  ZVCharacterFrame* key(int pos) {
    return dynamic_cast<ZVCharacterFrame*>(cleanUp_->getKeyFrameFromTimeline(pos));
  }
  // A filled square region of the frame bounded by four new curves.
  BSRegion* addSquare(ZVCharacterFrame* frame, double x, double y, double side, Color fill) {
    const double p[5][2] = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
    auto* region = new BSRegion(-1, 0, 0, fill.red, fill.green, fill.blue, fill.alpha);
    for (int i = 0; i < 4; i++) {
      auto* c = new BSpline();
      c->makeLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
      c->lineColor = fill;
      frame->addCurve(c, true);
      region->addCurve(c->id);
    }
    frame->addRegion(region);
    return region;
  }
  BSpline* addLine(ZVCharacterFrame* frame, double x0, double y0, double x1, double y1,
                   double width, Color colour) {
    auto* c = new BSpline();
    c->makeLine(x0, y0, x1, y1);
    for (int i = 0; i < 4; i++) c->points[i].width = width;
    c->fullWidth = c->endWidth = width;
    c->lineColor = colour;
    frame->addCurve(c, true);
    return c;
  }
  void draw(unsigned flags, int panX = 0, int panY = 0, double zoom = 1.0, int pos = 0) {
    s_->elementsDirty = true;  // the test edits frames behind the scene's back
    GLRender::zvglDrawScene(pos, flags, panX, panY, canvas_width, canvas_height, zoom, 0);
  }

  std::unique_ptr<Scene> s_;
  ZVBaseObject* cleanUp_ = nullptr;
  ZVBaseObject* camera_ = nullptr;
};

constexpr unsigned editor_flags = 0x1100002c;  // the hub's default display word
constexpr int grey = 178;                      // the editing background, 0.7

TEST_F(SceneDraw, PaperOnAGreyBackgroundAndAllWhiteWhilePlaying) {
  draw(editor_flags, -100, -50);
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(near(at(px, 101, 51), 255, 255, 255, 0));
  EXPECT_TRUE(near(at(px, 498, 348), 255, 255, 255, 0));
  EXPECT_TRUE(near(at(px, 98, 51), grey, grey, grey, 1));
  EXPECT_TRUE(near(at(px, 300, 352), grey, grey, grey, 1));
  GLRender::settings.playing = true;
  draw(editor_flags, -100, -50);
  EXPECT_EQ(countDrawn(read(), 0, 0, canvas_width, canvas_height, 0),
            canvas_width * canvas_height);  // nothing of the background grey...
  px = read();
  EXPECT_TRUE(near(at(px, 10, 10), 255, 255, 255, 0));  // ...only white
}

// Zoomed in, the paper may fill the view: then no grey shows, and a paper
// one pixel short of an edge still leaves that pixel grey.
TEST_F(SceneDraw, PaperFillingTheViewLeavesNoGreyOneShortLeavesItsEdge) {
  struct Case {
    int panX, panY;
    double zoom;
    int greyX, greyY;  // a pixel left grey, or -1
  } cases[] = {
      {0, 0, 2.0, -1, -1},        // 800 x 600 over 640 x 480
      {80, 60, 2.0, -1, -1},      // the paper's far corner on the view's
      {81, 0, 2.0, 639, 240},     // the right column of the view is off the paper
      {0, -1, 1.6, 320, 0},       // the paper starts at pixel row 1.6
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.panX << ", " << c.panY << " at " << c.zoom);
    clear();
    draw(editor_flags, c.panX, c.panY, c.zoom);
    std::vector<unsigned char> px = read();
    int grey_pixels = 0;
    for (int y = 0; y < canvas_height; y++)
      for (int x = 0; x < canvas_width; x++) grey_pixels += near(at(px, x, y), grey, grey, grey, 1);
    EXPECT_TRUE(near(at(px, 320, 240), 255, 255, 255, 0));
    if (c.greyX < 0) {
      EXPECT_EQ(grey_pixels, 0);
    } else {
      EXPECT_TRUE(near(at(px, c.greyX, c.greyY), grey, grey, grey, 1));
    }
  }
}

TEST_F(SceneDraw, EarlierListEntryIsInFrontInOverlaps) {
  addSquare(key(0), 50, 50, 100, Color(255, 0, 0, 255));
  addSquare(key(0), 100, 100, 100, Color(0, 0, 255, 255));
  // Whichever region the list puts first is in front.
  for (bool redFirst : {true, false}) {
    SCOPED_TRACE(redFirst);
    LayerManager& layers = key(0)->layers;
    LayerNode* red = layers.findNode(kind_regions, 0, cleanUp_->id);
    LayerNode* blue = layers.findNode(kind_regions, 1, cleanUp_->id);
    ASSERT_TRUE(red && blue);
    if (redFirst) layers.moveNode(red, blue);  // blue becomes red's next sibling
    else layers.moveNode(blue, red);
    draw(editor_flags);
    int front = -1;
    for (const SceneElement& e : s_->elements)
      if ((e.kind & kind_regions) && front < 0) front = e.index;
    ASSERT_EQ(front, redFirst ? 0 : 1);
    screenshot(redFirst ? "scene_order_red_first" : "scene_order_blue_first");
    std::vector<unsigned char> px = read();
    if (redFirst) EXPECT_TRUE(near(at(px, 125, 125), 255, 0, 0, 2));  // the overlap
    else EXPECT_TRUE(near(at(px, 125, 125), 0, 0, 255, 2));
    // The back square's outline is covered by the front fill where they cross.
    if (redFirst) EXPECT_TRUE(near(at(px, 125, 100), 255, 0, 0, 2));
    else EXPECT_TRUE(near(at(px, 150, 125), 0, 0, 255, 2));
    EXPECT_TRUE(near(at(px, 75, 75), 255, 0, 0, 2));
    EXPECT_TRUE(near(at(px, 175, 175), 0, 0, 255, 2));
  }
}

// A frame gathers its curves and plain fills into few draw calls: a frame of
// many elements must still draw every one of them, in list order.
TEST_F(SceneDraw, FrameOfManyElementsDrawsEachInListOrder) {
  // 24 squares in a staircase, each overlapping only its neighbours: 120
  // elements with their boundary curves.
  constexpr int squares = 24;
  auto colour = [](int i) { return Color(10 * i, 255 - 10 * i, (i % 3) * 120, 255); };
  for (int i = 0; i < squares; i++) addSquare(key(0), 25 * i, 15 * i, 35, colour(i));
  draw(editor_flags);
  screenshot("scene_many_elements");
  std::vector<int> regionOrder;
  for (const SceneElement& e : s_->elements)
    if (e.kind & kind_regions) regionOrder.push_back(e.index);
  ASSERT_EQ(regionOrder.size(), static_cast<size_t>(squares));
  std::vector<unsigned char> px = read();
  for (int i = 0; i + 1 < squares; i++) {
    SCOPED_TRACE(i);
    int front = *std::find_if(regionOrder.begin(), regionOrder.end(),
                              [i](int r) { return r == i || r == i + 1; });
    Color c = colour(front);
    EXPECT_TRUE(near(at(px, 25 * i + 30, 15 * i + 25), c.red, c.green, c.blue, 2));
  }
}

TEST_F(SceneDraw, HiddenLevelDrawsNothingSimplifiedLevelOnlyBoundaries) {
  BSRegion* region = addSquare(key(0), 50, 50, 100, Color(0, 160, 0, 255));
  BSpline* line = addLine(key(0), 200, 200, 350, 200, 6, Color(0, 0, 0, 255));
  line->flags = flag_selected;
  unsigned flags = editor_flags | 0x4000 | 0x10;
  cleanUp_->flags = flag_hidden;
  draw(flags);
  std::vector<unsigned char> px = read();
  int marked = 0;  // pixels of the paper that are not white
  for (int y = 0; y < 300; y++)
    for (int x = 0; x < 400; x++)
      if (!near(at(px, x, y), 255, 255, 255, 0)) marked++;
  EXPECT_EQ(marked, 0) << "only paper expected";
  (void)region;

  cleanUp_->flags = flag_simplified;
  draw(flags);
  screenshot("scene_simplified");
  px = read();
  EXPECT_TRUE(near(at(px, 100, 100), 255, 255, 255, 0));  // no fill
  EXPECT_FALSE(anyNear(px, 100, 50, 255, 255, 255, 20) &&  // its boundary
               near(at(px, 100, 50), 255, 255, 255, 20));
}

TEST_F(SceneDraw, ThroughTheCameraTheViewIsCentredWithEqualBandsAndTurned) {
  s_->width = 240;  // the paper is exactly the camera's view
  s_->height = 360;
  s_->cameraWidth = 240;
  s_->cameraHeight = 360;
  auto* cam = dynamic_cast<ZVCameraFrame*>(camera_->getKeyFrameFromTimeline(0));
  cam->x = 120;
  cam->y = 180;
  // A red mark at the top of the paper.
  addSquare(key(0), 100, 320, 40, Color(255, 0, 0, 255));
  draw(editor_flags | 0x20000000);
  screenshot("scene_through_camera");
  std::vector<unsigned char> px = read();
  // s = min(640 / 240, 480 / 360) = 4 / 3: the paper is 320 x 480, centred.
  EXPECT_TRUE(near(at(px, 158, 240), grey, grey, grey, 1));
  EXPECT_TRUE(near(at(px, 162, 240), 255, 255, 255, 0));
  EXPECT_TRUE(near(at(px, 477, 240), 255, 255, 255, 0));
  EXPECT_TRUE(near(at(px, 482, 240), grey, grey, grey, 1));
  // The mark at scene y 320..360 is 4 / 3 x (140..180) above the centre.
  EXPECT_TRUE(near(at(px, 320, 240 + 213), 255, 0, 0, 2));

  cam->rotation = 90;  // the content turns by -90 degrees: the top goes right
  draw(editor_flags | 0x20000000);
  px = read();
  EXPECT_TRUE(near(at(px, 320 + 213, 240), 255, 0, 0, 2));
  EXPECT_TRUE(near(at(px, 320, 240 + 213), grey, grey, grey, 1));  // the paper now 320 high
}

TEST_F(SceneDraw, HalosOnlyWithTheLayersWindowSelectedCurvesAlways) {
  BSpline* marked = addLine(key(0), 50, 100, 350, 100, 2, Color(0, 0, 255, 255));
  BSpline* selected = addLine(key(0), 50, 200, 350, 200, 2, Color(0, 0, 255, 255));
  selected->flags = flag_selected;
  unsigned flags = editor_flags | 0x4000 | 0x10;
  // The marked curve's layer node is selected (in the layers window).
  LayerNode* node = key(0)->layers.findNode(kind_curves, marked->id, cleanUp_->id);
  ASSERT_TRUE(node);
  node->flags |= flag_selected;
  auto drawWithLayerSelection = [&]() { draw(flags); };
  // A halo is max(2, 2 / zoom) = 2 times as wide: 4 pixels, faint blue.
  auto haloRows = [&](const std::vector<unsigned char>& px, int y) {
    int n = 0;
    for (int dy = -4; dy <= 4; dy++)
      if (!near(at(px, 200, y + dy), 255, 255, 255, 2)) n++;
    return n;
  };
  drawWithLayerSelection();
  std::vector<unsigned char> closed = read();
  GLRender::settings.layerWindowShown = true;
  drawWithLayerSelection();
  std::vector<unsigned char> shown = read();
  screenshot("scene_halos");
  EXPECT_GT(haloRows(shown, 100), haloRows(closed, 100));
  // The selected curve: yellow, with its control points, either way.
  for (const auto* px : {&closed, &shown}) {
    EXPECT_TRUE(near(at(*px, 200, 200), 255, 255, 0, 10));
    EXPECT_TRUE(anyNear(*px, 150, 200, 255, 51, 51, 10));  // a control point at x = 150
  }
}

TEST_F(SceneDraw, OnionSkinCountsKeysAndFadesPerFrameDrawn) {
  // Keys at 0, 2, 4 and 6, each with a horizontal line at its own height.
  for (int pos : {2, 4, 6}) cleanUp_->addNewKeyAt(pos);
  s_->update(1);
  const int heights[] = {50, 100, 150, 200};
  for (int k = 0; k < 4; k++)
    addLine(key(k * 2), 50, heights[k], 350, heights[k], 6, Color(0, 0, 0, 255));
  s_->setCurrObject(cleanUp_->id);
  s_->setDstPos(2);
  RenderSettings& set = GLRender::settings;
  set.onionColor = Color(255, 0, 0, 255);  // a0 = 1
  set.onionFallOff = 0.5;
  set.onionAhead = 2;
  set.onionBehind = 1;
  draw(editor_flags, 0, 0, 1, 2);
  screenshot("scene_onion");
  std::vector<unsigned char> px = read();
  EXPECT_TRUE(near(at(px, 200, 100), 0, 0, 0, 2));      // the current key
  EXPECT_TRUE(near(at(px, 200, 50), 255, 0, 0, 2));     // behind, at a0
  EXPECT_TRUE(near(at(px, 200, 150), 255, 0, 0, 2));    // first ahead, at a0
  EXPECT_TRUE(near(at(px, 200, 200), 255, 127, 127, 2));  // second ahead, at a0 x 0.5

  // A key pinned for permanent onion display shows beyond the counts.
  set.onionAhead = 1;
  key(6)->flags |= flag_onion_pinned;
  draw(editor_flags, 0, 0, 1, 2);
  EXPECT_TRUE(near(at(read(), 200, 200), 255, 0, 0, 2));
  draw(editor_flags & ~0x1000000u, 0, 0, 1, 2);  // onion skin off
  EXPECT_TRUE(near(at(read(), 200, 200), 255, 255, 255, 0));
}

// A key copied and edited (every control point moved, the whole turned): its
// in-between is drawn exactly as a key holding the blend of the two keys'
// control points would be.
TEST_F(SceneDraw, InBetweenOfAnEditedKeyCopyIsDrawnAsTheBlend) {
  std::mt19937 rng(1106);
  std::uniform_real_distribution<double> offset(-12.0, 12.0);
  // Six wavy lines and a painted blob of two arcs.
  for (int i = 0; i < 6; i++) {
    BSpline* c = charscenes::makeCurve(charscenes::wave(9, 30, 40 + 25 * i, 20, 10, 0.7 * i));
    c->lineColor = Color(0, 0, 0, 255);
    for (int j = 0; j < c->numKnots - 2; j++) c->points[j].width = 2.0 + 0.3 * j;
    key(0)->addCurve(c, true);
  }
  auto* blob = new BSRegion(-1, 0, 0, 230, 140, 40, 255);
  charscenes::Pts upper, lower;
  for (int j = 0; j <= 6; j++) {
    double a = M_PI * j / 6;
    upper.push_back({290 + 60 * std::cos(a), 150 + 80 * std::sin(a)});
    lower.push_back({290 - 60 * std::cos(a), 150 - 50 * std::sin(a)});
  }
  for (const charscenes::Pts& arc : {upper, lower}) {
    BSpline* c = charscenes::makeCurve(arc);
    key(0)->addCurve(c, true);
    blob->addCurve(c->id);
  }
  key(0)->addRegion(blob);
  ASSERT_EQ(cleanUp_->addCopyKeyFrameAt(key(0), 8), 1);
  s_->update(1);
  ZVCharacterFrame* edited = key(8);
  ASSERT_NE(edited, nullptr);
  for (BSpline* c : edited->curves) {
    for (int j = 0; j < c->numKnots - 2; j++) {
      c->points[j].x += offset(rng);
      c->points[j].y += offset(rng);
    }
    c->dirty = 1;
  }
  edited->transform(200, 150, 10.0 * M_PI / 180.0, 0, word_rotate | kind_curves);
  s_->setCurrObject(cleanUp_->id);
  s_->setDstPos(4);
  RenderSettings& set = GLRender::settings;
  set.onionColor = Color(60, 110, 255, 255);
  set.onionAhead = 1;
  set.onionBehind = 1;
  draw(editor_flags, 0, 0, 1, 4);
  screenshot("scene_edited_copy_tween");  // the keys in the onion colour behind
  draw(editor_flags & ~0x1000000u, 0, 0, 1, 4);
  std::vector<unsigned char> tween = read();
  // Key 0 made the blend at the in-between's parameter, drawn on its own.
  double t = double(cleanUp_->timeline[4]) / cleanUp_->tweenScale;
  for (size_t i = 0; i < key(0)->curves.size(); i++) {
    BSpline* c = key(0)->curves[i];
    const BSpline* d = edited->curves[i];
    for (int j = 0; j < c->numKnots - 2; j++) {
      c->points[j].x += t * (d->points[j].x - c->points[j].x);
      c->points[j].y += t * (d->points[j].y - c->points[j].y);
    }
    c->dirty = 1;
  }
  s_->setDstPos(0);
  draw(editor_flags & ~0x1000000u, 0, 0, 1, 0);
  std::vector<unsigned char> blend = read();
  int differing = 0;
  for (size_t k = 0; k < tween.size(); k++) differing += tween[k] != blend[k];
  EXPECT_EQ(differing, 0);
  EXPECT_GT(countDrawn(tween, 0, 0, canvas_width, canvas_height), 2000);
}

// An arm of two bones (shoulder, elbow, hand) with three lines tied to them;
// the second key is a copy whose hand joint, and the two lines on the
// forearm, are turned a quarter round the elbow. The in-between is drawn with
// its own skeleton, half-way, not with the first key's: the key made from it
// has the same joints and gives the same picture.
TEST_F(SceneDraw, InBetweenSkeletonIsDrawnInItsOwnPoseLikeTheKeyMadeFromIt) {
  constexpr int tween_pos = 6, key_b_pos = 12;
  constexpr charscenes::Pt elbow{180, 150};
  ZVCharacterFrame* a = key(0);
  a->setSkeleton(charscenes::makeRig({{80, 150}, elbow, {280, 150}}, {{0, 1}, {1, 2}}));
  struct Line {
    charscenes::Pt from, to;
    int bone;
  } lines[] = {{{90, 160}, {170, 160}, 0}, {{190, 160}, {270, 160}, 1}, {{190, 140}, {270, 140}, 1}};
  for (const Line& l : lines) {
    charscenes::Pts pts;
    for (int i = 0; i < 5; i++)
      pts.push_back({l.from.first + i * (l.to.first - l.from.first) / 4, l.from.second});
    BSpline* c = charscenes::makeCurve(pts);
    c->lineColor = Color(0, 0, 0, 255);
    for (int j = 0; j < c->numKnots - 2; j++) c->points[j].width = 3;
    c->addBone(l.bone);
    a->addCurve(c, true);
  }
  ASSERT_EQ(cleanUp_->addCopyKeyFrameAt(a, key_b_pos), 1);
  s_->update(1);
  ZVCharacterFrame* b = key(key_b_pos);
  ASSERT_TRUE(b && b->skeleton);
  auto turn = [&](double& x, double& y) {
    charscenes::Pt p = charscenes::rotated({x, y}, M_PI / 2, elbow);
    x = p.first;
    y = p.second;
  };
  turn(b->skeleton->joints[2]->x, b->skeleton->joints[2]->y);
  for (int i : {1, 2}) {
    BSpline* c = b->curves[i];
    for (int j = 0; j < c->numKnots - 2; j++) turn(c->points[j].x, c->points[j].y);
    c->dirty = 1;
  }
  cleanUp_->resetInterp();
  s_->setDstPos(tween_pos);
  const unsigned flags = (editor_flags & ~0x1000000u) | disp_skeleton;  // no onion skin

  draw(flags, 0, 0, 1, tween_pos);
  std::vector<unsigned char> tween = read();
  screenshot("scene_tween_skeleton");
  ZVCharacterFrame* shown = s_->getCharacterFrame(cleanUp_->id, tween_pos, 0);
  ASSERT_TRUE(shown && (shown->flags & flag_computed) && shown->skeleton);
  std::vector<charscenes::Pt> joints;
  for (SkRatPoint* j : shown->skeleton->joints) joints.push_back({j->x, j->y});
  // The hand is well on its way (half-way along its path from (280, 150) to
  // (180, 250)), and drawn there, not at the first key's place.
  SkRatPoint* handA = a->skeleton->joints[2];
  EXPECT_GT(std::hypot(joints[2].first - handA->x, joints[2].second - handA->y), 40.0);
  const int joint_green[3] = {0, 204, 0};
  int hx = static_cast<int>(std::lround(joints[2].first));
  int hy = static_cast<int>(std::lround(joints[2].second));
  EXPECT_TRUE(anyNear(tween, hx, hy, joint_green[0], joint_green[1], joint_green[2], 2));
  EXPECT_FALSE(anyNear(tween, 280, 150, joint_green[0], joint_green[1], joint_green[2], 30));
  // The forearm's middle, half-way too.
  int mx = static_cast<int>(std::lround((joints[1].first + joints[2].first) / 2));
  int my = static_cast<int>(std::lround((joints[1].second + joints[2].second) / 2));
  EXPECT_TRUE(anyNear(tween, mx, my, 51, 230, 102, 2));

  // The motion path of a selected joint is the key's (the in-between's own
  // joints are never selected): drawn from the first key's hand onwards.
  handA->flags |= flag_selected;
  draw((flags & ~disp_skeleton) | disp_paths, 0, 0, 1, tween_pos);
  std::vector<unsigned char> paths = read();
  EXPECT_TRUE(anyNear(paths, 255, 175, 204, 51, 204, 2));  // a quarter along it
  handA->flags &= ~flag_selected;

  cleanUp_->tweenToKey(tween_pos);  // "Make Key Frame from Tween"
  s_->setDstPos(tween_pos);
  ZVCharacterFrame* made = key(tween_pos);
  ASSERT_TRUE(made && made != a && !(made->flags & flag_computed) && made->skeleton);
  ASSERT_EQ(made->skeleton->joints.size(), joints.size());
  for (size_t i = 0; i < joints.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(made->skeleton->joints[i]->x, joints[i].first);
    EXPECT_EQ(made->skeleton->joints[i]->y, joints[i].second);
  }
  draw(flags, 0, 0, 1, tween_pos);
  std::vector<unsigned char> keyed = read();
  int differing = 0;
  for (size_t k = 0; k < tween.size(); k++) differing += tween[k] != keyed[k];
  EXPECT_EQ(differing, 0);
}

TEST_F(SceneDraw, CameraFrameAndSelectionBoxOnlyWhenEditing) {
  s_->setCurrObject(camera_->id);
  GLRender::settings.selectionBoxActive = true;
  SelectionBox& box = *s_->selectionBox;
  box.cx = 300;
  box.cy = 200;
  box.w = box.h = box.w0 = box.h0 = 60;
  draw(editor_flags);
  std::vector<unsigned char> edited = read();
  // The camera frame's diagonal passes through the paper's centre area.
  EXPECT_FALSE(near(at(edited, 100, 75), 255, 255, 255, 2) &&
               near(at(edited, 101, 76), 255, 255, 255, 2));
  EXPECT_TRUE(anyNear(edited, 270, 170, 255, 255, 255, 0));  // the box's corner handle
  GLRender::settings.playing = true;
  draw(editor_flags);
  std::vector<unsigned char> playing = read();
  EXPECT_TRUE(near(at(playing, 100, 75), 255, 255, 255, 0));
  EXPECT_EQ(countDrawn(playing, 0, 0, canvas_width, canvas_height, 0), canvas_width * canvas_height);
}

}  // namespace
}  // namespace gltest
