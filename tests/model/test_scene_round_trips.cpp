// Scenes that must reopen as they were: pictures whose file names a picture
// line cannot hold, and rigs whose key-B joints were moved by the edits that
// move joints. Each case saves, reopens and saves again (real files), and
// compares the bytes and what the scene shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "model/scene.h"
#include "model/selection_box.h"
#include "support/character_scenes.h"
#include "support/hosted_scene.h"
#include "support/level_files.h"
#include "support/ppm_image_loader.h"
#include "support/temp_folder.h"

using namespace charscenes;

namespace {

class RoundTrip : public ::testing::Test, protected HostedScene {
protected:
  TempFolder folder;
  ImageLoaderGuard loaderGuard{loadPPMImage};

  void SetUp() override { ASSERT_TRUE(folder.ok()); }

  // The scene's file text, saved under name in the folder.
  std::string saved(Scene& scene, const std::string& name) {
    std::string path = folder.file(name);
    if (!scene.save(path.c_str())) return "<failed>";
    return levelfiles::readFile(path);
  }
};

// The first line where two texts differ, with its number; empty when equal.
std::string firstDifference(const std::string& a, const std::string& b) {
  if (a == b) return "";
  size_t at = 0, line = 1;
  while (at < a.size() && at < b.size() && a[at] == b[at]) line += a[at++] == '\n';
  size_t start = a.rfind('\n', at == 0 ? 0 : at - 1);
  start = start == std::string::npos ? 0 : start + 1;
  return "line " + std::to_string(line) + ": \"" + a.substr(start, a.find('\n', start) - start) +
         "\" against \"" + b.substr(start, b.find('\n', start) - start) + "\"";
}

// ---- Picture names -------------------------------------------------------------

// Names a file chooser can give. Those holding a byte below 0x20 would be cut
// at that byte in the picture line, so the picture is refused with the reason
// when added; any other name, backslashes and UTF-8 included, reopens whole.
TEST_F(RoundTrip, PictureNamesReopenWholeOrAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::string name;
    bool storable;
  };
  const Case cases[] = {
      {"tab", "sky\tblue.ppm", false},
      {"line feed", "sky\nblue.ppm", false},
      {"carriage return", "sky\rblue.ppm", false},
      {"line break at the end", "sky.ppm\n", false},
      {"backslash and t", "sky\\tblue.ppm", true},
      {"UTF-8 and blanks", "ciel \xc3\xa9t\xc3\xa9 .ppm", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.newScene(320, 240, 320, 240);
    const std::string path = folder.file(c.name);
    ASSERT_TRUE(writeFlatPPM(path, 8, 4, 10, 200, 30));
    auto* level = static_cast<ZVRasterObject*>(s.getBaseObject(DefaultScene::image_id));
    host.refusals.clear();
    const int placed = level->loadImage(path.c_str(), 0);

    if (c.storable) {
      EXPECT_EQ(placed, 1);
      EXPECT_TRUE(host.refusals.empty());
      ASSERT_EQ(s.images.size(), 1u);
    } else {
      EXPECT_EQ(placed, 0);
      ASSERT_EQ(host.refusals.size(), 1u);
      EXPECT_EQ(host.refusals[0], unstorable_picture_name_message);
      EXPECT_TRUE(s.images.empty()) << "nothing was added";
      EXPECT_TRUE(level->keyFrames.empty());
      // A sequence starting from such a name is refused the same way.
      level->loadImageSequence(path.c_str());
      EXPECT_TRUE(s.images.empty());
      EXPECT_EQ(host.refusals.size(), 2u);
    }

    const std::string first = saved(s, "first.zvs");
    Scene one;
    ASSERT_EQ(one.load(folder.file("first.zvs").c_str()), 1);
    EXPECT_EQ(firstDifference(saved(one, "second.zvs"), first), "");
    ASSERT_EQ(one.images.size(), s.images.size());
    if (c.storable) {
      EXPECT_EQ(one.images[0]->name, path);
      GLImage* picture = one.getImage(0);
      ASSERT_TRUE(picture) << "the picture reopens";
      EXPECT_FALSE(picture->hasLoadFailed());
      EXPECT_EQ(picture->pixels[1], 200) << "green of the first pixel";
    }
  }
}

// ---- Motion paths after joint edits ---------------------------------------------

// The default scene's clean-up level rigged (rigTwoKeys): key A at position 0,
// key B at position 3, two in-betweens.
class RigRoundTrip : public RoundTrip {
protected:
  static constexpr int level_id = DefaultScene::cleanup_id;
  static constexpr int key_b_pos = 3;
  ZVCharacterObject* level = nullptr;

  void SetUp() override {
    RoundTrip::SetUp();
    s.newScene(800, 600, 800, 600);
    level = s.getCharacterObject(level_id);
    rigTwoKeys(*level, key_b_pos);
    s.setCurrObject(level_id);
    s.update(1);
  }

  ZVCharacterFrame* keyB() { return key(*level, 1); }

  // Selects every joint of key B, which becomes the shown position.
  void selectKeyBJoints() {
    s.setDstPos(key_b_pos);
    for (SkRatPoint* j : keyB()->skeleton->joints) j->flags |= flag_selected;
    ASSERT_EQ(s.selectionBox->setup(), 1);
  }

  // Control points (x, y) of every curve of the in-betweens, as shown.
  static std::vector<double> shownTweens(Scene& scene) {
    std::vector<double> out;
    for (int pos = 0; pos < scene.getCharacterObject(level_id)->getLength(); pos++) {
      ZVCharacterFrame* f = scene.getCharacterFrame(level_id, pos, 0);
      if (!f || !(f->flags & flag_computed)) continue;
      for (BSpline* c : f->curves) {
        if (!c) continue;
        for (int i = 0; i < c->numKnots - 2; i++) {
          out.push_back(c->points[i].x);
          out.push_back(c->points[i].y);
        }
      }
    }
    return out;
  }

  // Saves without drawing anything first (as a save right after the edit),
  // then reads what the in-betweens show; reopens: the same bytes on the next
  // save, and the same in-betweens (to the file's six decimals).
  void expectReopensAsShown() {
    // Opening a scene drops the selection, which the file records.
    s.deFlag(word_clear_selection);
    const std::string first = saved(s, "first.zvs");
    ASSERT_NE(first, "<failed>");
    const std::vector<double> shown = shownTweens(s);
    Scene one;
    ASSERT_EQ(one.load(folder.file("first.zvs").c_str()), 1);
    EXPECT_EQ(firstDifference(saved(one, "second.zvs"), first), "");
    const std::vector<double> reopened = shownTweens(one);
    ASSERT_EQ(reopened.size(), shown.size());
    ASSERT_FALSE(shown.empty());
    double worst = 0.0;
    for (size_t i = 0; i < shown.size(); i++)
      worst = std::max(worst, std::fabs(reopened[i] - shown[i]));
    EXPECT_LT(worst, 1e-4);
  }
};

TEST_F(RigRoundTrip, SelectionBoxMovesOfKeyBJointsReopenAsShown) {
  struct Case {
    const char* what;
    void (*drag)(SelectionBox&);
  };
  const Case cases[] = {
      {"pan", [](SelectionBox& b) { b.panXY(b.cx + 40, b.cy - 25); }},
      {"rotate", [](SelectionBox& b) { b.rotate(b.cx - 100, b.cy + 60); }},
      {"uniform scale", [](SelectionBox& b) { b.scale(b.cx + 150, b.cy + 100); }},
      {"width", [](SelectionBox& b) { b.scaleW(b.cx + 180); }},
      {"both sides", [](SelectionBox& b) { b.scaleWH(b.cx + 170, b.cy + 90); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    // The in-betweens were drawn before the edit (the pair is set up).
    shownTweens(s);
    selectKeyBJoints();
    const double x0 = keyB()->skeleton->joints[2]->x;
    c.drag(*s.selectionBox);
    c.drag(*s.selectionBox);  // a drag sends many steps
    ASSERT_NE(keyB()->skeleton->joints[2]->x, x0) << "the joints moved";
    EXPECT_EQ(pathEndGap(*level, 0, key_b_pos), 0.0) << "A's paths end on B's joints";
    expectReopensAsShown();
  }
}

// The state undone to was snapshotted with paths still ending at a deleted
// key's joints (a key deletion leaves them for the next set-up to stretch):
// the restore must leave them as a load would.
TEST_F(RigRoundTrip, UndoAndRedoOfAJointMoveReopenAsShown) {
  // A third key after B, its rig moved on; then B deleted: C follows A.
  ASSERT_TRUE(level->addCopyKeyFrameAt(keyB(), 2 * key_b_pos));
  ZVCharacterFrame* c = key(*level, 2);
  for (SkRatPoint* j : c->skeleton->joints) j->x += 60;
  level->fixAllPaths();
  shownTweens(s);
  s.pushActionCurr();
  level->deleteFrame(key_b_pos);
  ASSERT_EQ(level->getTimelinePosFromFrame(2), 2 * key_b_pos - 1);

  s.setDstPos(2 * key_b_pos - 1);
  for (SkRatPoint* j : c->skeleton->joints) j->flags |= flag_selected;
  ASSERT_EQ(s.selectionBox->setup(), 1);
  s.pushActionCurr();
  s.selectionBox->panXY(s.selectionBox->cx + 50, s.selectionBox->cy + 30);
  c = key(*level, 2);
  const double moved = c->skeleton->joints[1]->x;
  s.undoActionCurr();
  c = key(*level, 2);
  EXPECT_NE(c->skeleton->joints[1]->x, moved);
  {
    SCOPED_TRACE("undone");
    expectReopensAsShown();
  }
  s.redoActionCurr();
  c = key(*level, 2);
  EXPECT_EQ(c->skeleton->joints[1]->x, moved);
  {
    SCOPED_TRACE("redone");
    expectReopensAsShown();
  }
}

// Paste at an in-between turns it into a key first: the rig gains a key
// between A and B, whose paths must reopen as they are shown.
TEST_F(RigRoundTrip, PasteIntoAnInBetweenReopensAsShown) {
  shownTweens(s);
  s.setDstPos(0);
  key(*level, 0)->curves[0]->flags |= flag_selected;
  s.copySelected();
  s.setDstPos(1);
  s.paste();
  ASSERT_EQ(level->keyFrames.size(), 3u);
  expectReopensAsShown();
}

// Copying a key's rig to every other key moves their joints.
TEST_F(RigRoundTrip, SkeletonCopiedToAllKeysReopensAsShown) {
  shownTweens(s);
  s.setDstPos(key_b_pos);
  for (SkRatPoint* j : keyB()->skeleton->joints) j->x += 30;
  level->fixAllPaths();  // as the bone tools leave the edit of B
  s.setDstPos(0);
  for (SkRatPoint* j : key(*level, 0)->skeleton->joints) j->y -= 40;
  level->fixAllPaths();
  shownTweens(s);
  s.setDstPos(key_b_pos);
  s.copyCurrSkeletonToAllFrames();
  expectReopensAsShown();
}

}  // namespace
