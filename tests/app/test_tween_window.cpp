// The tween spacing window driven by synthesised mouse events: dragging an
// ease handle respaces the in-betweens to the values the timing curve gives,
// dragging a tick stores its value, and no in-between ever lands on a key.
// A screenshot goes to the build folder.
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/ui/tween_spacing/tween_window.h"
#include "app_fixture.h"
#include "editor/tween_spacing/tween_spacing.h"
#include "support/character_scenes.h"

namespace {

void send(wxWindow* w, wxEventType type, int x, int y, bool left) {
  wxMouseEvent e(type);
  e.SetPosition(wxPoint(x, y));
  e.SetLeftDown(left);
  e.SetEventObject(w);
  w->GetEventHandler()->ProcessEvent(e);
}

void leftDrag(wxWindow* w, wxPoint from, wxPoint to) {
  send(w, wxEVT_LEFT_DOWN, from.x, from.y, true);
  send(w, wxEVT_MOTION, (from.x + to.x) / 2, (from.y + to.y) / 2, true);
  send(w, wxEVT_MOTION, to.x, to.y, true);
  send(w, wxEVT_LEFT_UP, to.x, to.y, false);
}

}  // namespace

// The first clean-up level with keys at positions 0 and 6 (five in-betweens,
// tween scale 10000), current at position 0; the spacing panel is 120 x 300
// (time runs down) unless a test resizes it.
class TweenSpacing : public testing::Test {
protected:
  MainWindow* main = nullptr;
  TweenPanel* panel = nullptr;
  ZVCharacterObject* level = nullptr;

  void SetUp() override {
    main = testMainWindow();
    scene->newScene(800, 600, 800, 600);
    level = scene->getCharacterObject(scene->levels[1]->id);
    ASSERT_NE(level, nullptr);
    charscenes::addSecondKey(*level, 5);
    scene->update(1);
    scene->setCurrObject(level->id);
    scene->setDstPos(0);
    uitracker.showTweenWindow();
    panel = main->tweenWindow->panel;
    resizePanel(120, 300);
  }
  void TearDown() override {
    main->tweenWindow->Hide();
    discardScene(main);
  }

  void resizePanel(int w, int h) {
    main->tweenWindow->SetClientSize(w + 10, h + 10);
    settle(150);
    ASSERT_EQ(panel->GetClientSize(), wxSize(w, h));
  }
  std::vector<int> values() {
    std::vector<int> v;
    level->getTweens(0, &v, nullptr);
    return v;
  }
  BezCurve& timing() { return level->getKeyFrame(0)->timing; }
};

TEST_F(TweenSpacing, DraggingAnEaseHandleRespacesTheInBetweensByTheTimingCurve) {
  // Expected values: int(10000 x X(k / 6)) of the rational timing curve
  // with the dragged control point (e, e) and the end weight it implies,
  // computed independently.
  struct Case {
    const char* name;
    int handle;
    int along;  // where the handle is dropped, of 300
    std::vector<int> want;
  } cases[] = {
      {"handle 1 onto the start: ease out of the key", 1, 0, {7, 49, 226, 1052, 5148}},
      {"handle 1 a little back", 1, 60, {219, 841, 2324, 5040, 8061}},
      {"handle 1 a little on", 1, 120, {3285, 4703, 5904, 7153, 8523}},
      {"handle 1 past the end", 1, 400, {9505, 9052, 8714, 8615, 8953}},
      {"handle 2 onto the end: ease into the next key", 2, 300, {4851, 8947, 9773, 9950, 9992}},
      {"handle 2 halfway", 2, 150, {1396, 2547, 3458, 4182, 4839}},
      {"handle 2 before the start", 2, -50, {1046, 1384, 1285, 947, 494}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->getKeyFrame(0)->resetTimingCurve();
    int at = c.handle == 1 ? 90 : 210;  // the handles of the straight curve, 300 x 0.3 and 0.7
    leftDrag(panel, wxPoint(5, at), wxPoint(5, c.along));
    EXPECT_EQ(values(), c.want);
    for (int v : values()) {
      EXPECT_GT(v, 0);
      EXPECT_LT(v, level->tweenScale);
    }
    EXPECT_EQ(panel->dragged, -1);
  }
  // The end weight follows the handle: 1.5^12 at the very start, 1 at a third.
  level->getKeyFrame(0)->resetTimingCurve();
  leftDrag(panel, wxPoint(5, 90), wxPoint(5, 0));
  EXPECT_DOUBLE_EQ(timing().points[0].weight, 129.746337890625);
  EXPECT_DOUBLE_EQ(timing().points[1].x, 0.0);
  leftDrag(panel, wxPoint(5, 0), wxPoint(5, 100));
  EXPECT_NEAR(timing().points[0].weight, 1.0, 1e-12);
}

TEST_F(TweenSpacing, DraggingATickStoresItsValueNeverAKeys) {
  // Evenly spaced ticks of the straight curve: 1666, 3333, 5000, 6666, 8333 -> y 49, 99, ...
  struct Case {
    const char* name;
    int tick;
    int to;  // y, of 300
    int want;
  } cases[] = {
      {"inside", 2, 180, 6000},
      {"past the end: just before the next key", 4, 1000, 9999},
      {"before the start: just after the key", 0, -30, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    level->resetTiming(0);
    std::vector<int> before = values();
    int y = tweenAlong(300, before[c.tick], level->tweenScale);
    leftDrag(panel, wxPoint(60, y), wxPoint(60, c.to));
    std::vector<int> after = values();
    for (int i = 0; i < 5; i++) EXPECT_EQ(after[i], i == c.tick ? c.want : before[i]) << i;
  }
}

TEST_F(TweenSpacing, HorizontalPanelAndHitTests) {
  resizePanel(300, 100);
  level->getKeyFrame(0)->resetTimingCurve();
  level->setTweenValue(2, 3000);  // tick 1 at x 90, under handle 1
  ASSERT_EQ(panel->getTick(90, 50), 1);
  // A press in the top 10 pixels over a handle takes the handle, even on a tick.
  EXPECT_EQ(panel->getCP(90, 5), 1);
  EXPECT_EQ(panel->getCP(210, 10), 2);
  EXPECT_EQ(panel->getCP(90, 11), -1);
  send(panel, wxEVT_LEFT_DOWN, 90, 5, true);
  EXPECT_TRUE(panel->draggingHandle);
  EXPECT_EQ(panel->dragged, 1);
  send(panel, wxEVT_LEFT_UP, 90, 5, false);
  send(panel, wxEVT_LEFT_DOWN, 90, 50, true);
  EXPECT_FALSE(panel->draggingHandle);
  EXPECT_EQ(panel->dragged, 1);
  send(panel, wxEVT_LEFT_UP, 90, 50, false);
  // A tick is picked from 3 pixels before its place to 2 after.
  EXPECT_EQ(panel->getTick(87, 50), 1);
  EXPECT_EQ(panel->getTick(93, 50), -1);
  // A key with no in-betweens after it: no tick to find, and painting is fine.
  scene->setDstPos(6);
  EXPECT_EQ(panel->getTick(90, 50), -1);
  panel->renderBmp();
  EXPECT_FALSE(panel->vertical);
}

TEST_F(TweenSpacing, Screenshot) {
  resizePanel(116, 190);
  scene->setDstPos(2);
  level->getKeyFrame(0)->resetTimingCurve();
  leftDrag(panel, wxPoint(5, 57), wxPoint(5, 20));  // handle 1 toward the key
  main->tweenWindow->Raise();
  settle(300);
  wxRect r = main->tweenWindow->GetScreenRect();
  std::string cmd = "import -window root -crop " + std::to_string(r.width) + "x" +
                    std::to_string(r.height) + "+" + std::to_string(r.x) + "+" +
                    std::to_string(r.y) + " tween_window.png 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
}
