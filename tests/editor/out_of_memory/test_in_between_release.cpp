// A clean-up level whose in-between runs out of memory frees that in-between's
// curves and regions (releaseInterp). The scene's element list, built for a
// position the level shows an in-between at, points at those curves: the
// level must mark the list stale, or the next paint reads freed memory.
// Headless, under AddressSanitizer, with operator new failing on demand.
#include <gtest/gtest.h>

#include <vector>

#include "editor/hub.h"
#include "editor/timeline/timeline.h"
#include "geometry/flags.h"
#include "model/scene.h"
#include "support/character_scenes.h"
#include "support/failing_allocation.h"
#include "support/fake_editor_dialogs.h"
#include "support/fake_hub_windows.h"
#include "support/hub_guard.h"
#include "support/scene_guard.h"

namespace {

using charscenes::makeCurve;
using charscenes::Pts;

constexpr int row_cleanup = 1;  // newScene: camera 0, clean-up 1, pencil 2, image 3

int cellX(int frame) { return 144 + 8 * frame + 4; }
int rowY(int row) { return 16 + 16 * row + 4; }

struct Shown {
  int levelId;
  unsigned kind;
  int index;
  void* element;
};

// The clean-up level with keys at 0, 4 and 8, each holding a wave in slot 0
// and keys 4 and 8 a second one in slot 1 (in-betweens 1..3 blend keys 0 and
// 4, 5..7 keys 4 and 8, whose set-up must make room for the second), current.
class InBetweenRelease : public ::testing::Test {
protected:
  SceneGuard guard;
  FakeEditorDialogs ui;
  EditorDialogsGuard uiGuard{&ui};
  FakeHubWindows windows;
  TimelineGrid grid;
  HubGuard hub;
  ZVCharacterObject* level = nullptr;

  void SetUp() override {
    guard->newScene(640, 480, 640, 480);
    uitracker.windows = &windows;
    timeline_state = TimelineState();
    level = guard->getCharacterObject(guard->levels[row_cleanup]->id);
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->addNewKeyAt(4));
    ASSERT_TRUE(level->addNewKeyAt(8));
    for (int pos : {0, 4, 8}) {
      auto* key = dynamic_cast<ZVCharacterFrame*>(level->getKeyFrameFromTimeline(pos));
      ASSERT_NE(key, nullptr);
      key->addCurve(makeCurve(charscenes::wave(6, 100 + 10 * pos, 200, 30, 20, 0.3 * pos)), true);
      if (pos > 0)
        key->addCurve(makeCurve(charscenes::wave(6, 100 + 10 * pos, 300, 30, 20, 0.5)), true);
    }
    guard->update(1);
    guard->setCurrObject(level->id);
  }

  // What a paint does with the list at pos: every entry, from the back, and
  // the flags and knots of each curve it draws.
  std::vector<Shown> paint(int pos) {
    std::vector<Shown> out;
    Shown e{};
    for (int i = 0; guard->getLayerElement(&e.levelId, &e.kind, &e.index, &e.element, pos, i, 0,
                                           i == 0, true);
         i++) {
      if ((e.kind & kind_curves) && e.element) {
        auto* curve = static_cast<BSpline*>(e.element);
        if (!(curve->flags & flag_invalid)) {
          EXPECT_GT(curve->numKnots, 5);
        }
      }
      out.push_back(e);
    }
    return out;
  }

  // The curve entry of the level in a paint at pos.
  BSpline* shownCurve(int pos) {
    for (const Shown& e : paint(pos))
      if (e.levelId == level->id && (e.kind & kind_curves)) return static_cast<BSpline*>(e.element);
    return nullptr;
  }
};

}  // namespace

// The edit window shows the in-between at 2; the in-between at 6 (another key
// pair, as any look-up elsewhere may ask) cannot get its memory and frees the
// level's in-between frame; the next paint at 2 must not walk its curves.
TEST_F(InBetweenRelease, PaintAfterAnotherInBetweenRanOutOfMemoryReadsNoFreedCurve) {
  guard->setDstPos(2);
  shownCurve(2);
  BSpline* before = shownCurve(2);  // a later paint: the list settled for position 2
  ASSERT_NE(before, nullptr);
  ASSERT_EQ(before, level->interpFrame->getCurve(0));  // the list points into the in-between
  // The look-ups before the blend are made first, so that the failure falls
  // inside the in-between's set-up.
  ASSERT_NE(level->getNextKeyFrameFromTimeline(6), nullptr);
  ZVBaseFrame* other = nullptr;
  {
    FailingAllocation fail(1);
    other = level->getFrameFromTimeline(6);
    ASSERT_TRUE(fail.hasFired());
  }
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(level->interpFrame, nullptr);  // released

  BSpline* after = shownCurve(2);  // a paint of the same position, nothing else told
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after, guard->getCurve(level->id, 2, 0, 0));
  EXPECT_FALSE(after->flags & flag_invalid);
}

// The timeline's key drop asks for the frame under the pointer: a key dragged
// from 4 onto the in-between at 6, which cannot get its memory, is not moved,
// and the paints before and after read only live curves. (While a key is
// dragged, the position shown is that key, so the list holds its own curves.)
TEST_F(InBetweenRelease, KeyDroppedOnAnInBetweenThatRunsOutOfMemoryPaintsLiveCurves) {
  guard->setDstPos(2);
  shownCurve(2);
  ASSERT_NE(shownCurve(2), nullptr);  // an in-between shown
  grid.press(cellX(4), rowY(row_cleanup));
  ASSERT_EQ(guard->dstPos, 4);
  shownCurve(4);
  ASSERT_NE(shownCurve(4), nullptr);  // the paints after the press
  grid.drag(cellX(4) + 5, rowY(row_cleanup));
  grid.drag(cellX(6), rowY(row_cleanup));
  ASSERT_EQ(timeline_state.dragType, timeline_drag_key);
  ASSERT_NE(level->getNextKeyFrameFromTimeline(6), nullptr);
  {
    FailingAllocation fail(1);
    grid.release(cellX(6));
    ASSERT_TRUE(fail.hasFired());
  }
  EXPECT_TRUE(level->isKey(4));  // the drop found no frame there
  EXPECT_FALSE(level->isKey(6));
  BSpline* shown = shownCurve(guard->dstPos);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown, guard->getCurve(level->id, guard->dstPos, 0, 0));
  // And back to the in-between, whose frame is made anew.
  guard->setDstPos(2);
  BSpline* again = shownCurve(2);
  ASSERT_NE(level->interpFrame, nullptr);
  EXPECT_EQ(again, level->interpFrame->getCurve(0));
}
