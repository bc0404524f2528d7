#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "model/levels.h"
#include "support/fake_model_host.h"

namespace {

ZVCameraFrame* cameraKey(ZVBaseObject* level, int keyId) {
  return dynamic_cast<ZVCameraFrame*>(level->getKeyFrame(keyId));
}

// Two keys with three in-betweens (2500, 5000, 7500) in a 2048 x 1234 scene:
// key 0 at position 0: centre (0, 0), rotation 350, zoom 1;
// key 1 at position 4: centre (100, -50), rotation 10, zoom 3.
class ZVCameraObjectTwoKeys : public testing::Test {
protected:
  FakeModelHost host;
  ModelHostGuard guard{&host};
  ZVCameraObject level{3};

  void SetUp() override {
    ZVCameraFrame* a = cameraKey(&level, 0);
    a->x = 0;
    a->y = 0;
    a->rotation = 350;
    ZVCameraFrame* b = dynamic_cast<ZVCameraFrame*>(level.getNewFrame());
    b->x = 100;
    b->y = -50;
    b->rotation = 10;
    b->zoom = 3;
    ASSERT_EQ(level.addKeyFrame(b), 1);
    ASSERT_EQ(level.insertKeyFrame(b->keyId, 4), 1);
    ASSERT_EQ(level.timeline, (std::vector<int>{100000, 2500, 5000, 7500, 100001}));
  }

  ZVCameraFrame* shown(int pos) {
    return dynamic_cast<ZVCameraFrame*>(level.getFrameFromTimeline(pos));
  }
};

}  // namespace

TEST(ZVCameraObjectNew, OneKeyCentredOnTheScene) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  ZVCameraObject level(7);
  ZVCameraFrame* key = cameraKey(&level, 0);
  ASSERT_NE(key, nullptr);
  EXPECT_EQ(key->x, 1024.0);
  EXPECT_EQ(key->y, 617.0);
  EXPECT_EQ(key->rotation, 0.0);
  EXPECT_EQ(key->zoom, 1.0);
  ASSERT_NE(level.interpFrame, nullptr);
  EXPECT_EQ(level.interpFrame->flags, 0u);
  EXPECT_EQ(level.interpMode, 1);
}

TEST(ZVCameraObjectNew, CentredAtTheOriginWithoutAScene) {
  FakeModelHost host;
  host.sceneOpen = false;
  ModelHostGuard guard(&host);
  ZVCameraObject level(0);
  ZVCameraFrame* key = cameraKey(&level, 0);
  EXPECT_EQ(key->x, 0.0);
  EXPECT_EQ(key->y, 0.0);
  // resetCamera follows the scene that is open when it is called.
  host.sceneOpen = true;
  key->zoom = 4;
  key->rotation = 30;
  key->resetCamera();
  EXPECT_EQ(key->x, 1024.0);
  EXPECT_EQ(key->y, 617.0);
  EXPECT_EQ(key->zoom, 1.0);
  EXPECT_EQ(key->rotation, 0.0);
}

TEST_F(ZVCameraObjectTwoKeys, InBetweensBlendLinearly) {
  struct Case {
    int pos;
    double x, y, rotation, zoom;
  };
  // Rotation is plain degrees: 350 to 10 turns back through 180.
  const Case cases[] = {
      {1, 25, -12.5, 265, 1.5},
      {2, 50, -25, 180, 2},
      {3, 75, -37.5, 95, 2.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pos);
    ZVCameraFrame* f = shown(c.pos);
    ASSERT_EQ(f, level.interpFrame);
    EXPECT_NEAR(f->x, c.x, 1e-9);
    EXPECT_NEAR(f->y, c.y, 1e-9);
    EXPECT_NEAR(f->rotation, c.rotation, 1e-9);
    EXPECT_NEAR(f->zoom, c.zoom, 1e-9);
    EXPECT_TRUE(f->flags & flag_computed);
  }
}

TEST_F(ZVCameraObjectTwoKeys, KeysShowThemselvesAndOutsideShowsNothing) {
  EXPECT_EQ(shown(0), cameraKey(&level, 0));
  EXPECT_EQ(shown(4), cameraKey(&level, 1));
  EXPECT_EQ(shown(-1), nullptr);
  EXPECT_EQ(shown(5), nullptr);
}

TEST_F(ZVCameraObjectTwoKeys, FollowsAChangedKeyWithTheSamePair) {
  shown(2);
  cameraKey(&level, 1)->zoom = 5;
  EXPECT_NEAR(shown(2)->zoom, 3.0, 1e-9);
}

TEST_F(ZVCameraObjectTwoKeys, OnlyModesOneAndTwoBlend) {
  struct Case {
    int mode;
    bool blends;
  };
  const Case cases[] = {{1, true}, {2, true}, {0, false}, {3, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    level.interpMode = c.mode;
    testing::internal::CaptureStdout();
    ZVBaseFrame* f = level.getFrameFromTimeline(2);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(f != nullptr, c.blends);
    EXPECT_EQ(out, c.blends ? "" : "Error in ZVObject::interpFrames() \n");
  }
}

// Regression: a damaged tween scale (from a file) divided into inf or gave a
// t beyond 1, which extrapolated the keys; such an in-between is refused.
TEST_F(ZVCameraObjectTwoKeys, DamagedTweenScaleGivesNoFrame) {
  for (int scale : {0, -10000, 1000}) {  // 1000: the entries lie beyond it
    SCOPED_TRACE(scale);
    level.tweenScale = scale;
    testing::internal::CaptureStdout();
    EXPECT_EQ(level.getFrameFromTimeline(2), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error in ZVObject::interpFrames() \n");
  }
}

TEST_F(ZVCameraObjectTwoKeys, InBetweenWithoutAFollowingKeyIsAnError) {
  level.timeline = {100000, 5000};  // a hanging in-between
  testing::internal::CaptureStdout();
  EXPECT_EQ(level.getFrameFromTimeline(1), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "BAD ERROR DBG0003\n");
}

TEST_F(ZVCameraObjectTwoKeys, TweenToKeyKeepsTheInBetweenAsAKey) {
  level.tweenToKey(2);
  EXPECT_EQ(level.timeline, (std::vector<int>{100000, 5000, 100002, 5000, 100001}));
  ZVCameraFrame* key = cameraKey(&level, 2);
  ASSERT_NE(key, nullptr);
  EXPECT_NE(key, level.interpFrame);
  EXPECT_FALSE(key->flags & flag_computed);
  EXPECT_NEAR(key->x, 50, 1e-9);
  EXPECT_NEAR(key->rotation, 180, 1e-9);
  EXPECT_NEAR(key->zoom, 2, 1e-9);
  // The pair around position 1 is now (key 0, key 2).
  EXPECT_NEAR(shown(1)->zoom, 1.5, 1e-9);
  EXPECT_NEAR(shown(3)->zoom, 2.5, 1e-9);
}

TEST_F(ZVCameraObjectTwoKeys, CopyIsDeepAndTakesTheModeAndDefaultNames) {
  level.interpMode = 2;
  level.flags = 0x10001;
  level.name = "pan_left";
  shown(2);
  std::unique_ptr<ZVBaseObject> copy(level.getCopy(9));
  auto* camera = dynamic_cast<ZVCameraObject*>(copy.get());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->id, 9);
  EXPECT_EQ(camera->name, "CAMERA");
  EXPECT_EQ(camera->fileName, "camera_9.zvl");
  EXPECT_EQ(camera->flags, 0x10001u);
  EXPECT_EQ(camera->interpMode, 2);
  EXPECT_EQ(camera->undo, nullptr);
  EXPECT_EQ(camera->timeline, level.timeline);
  ASSERT_NE(camera->interpFrame, nullptr);
  EXPECT_EQ(camera->interpFrame->flags, 0u);
  ZVCameraFrame* b = cameraKey(camera, 1);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(b, cameraKey(&level, 1));
  EXPECT_EQ(b->levelId, 9);
  EXPECT_EQ(b->zoom, 3.0);
  EXPECT_NEAR(dynamic_cast<ZVCameraFrame*>(camera->getFrameFromTimeline(2))->zoom, 2.0, 1e-9);
}

TEST_F(ZVCameraObjectTwoKeys, SelfCopyKeepsTheKeysAndInBetweens) {
  EXPECT_EQ(level.copy(&level), 1);
  EXPECT_EQ(level.timeline.size(), 5u);
  EXPECT_EQ(cameraKey(&level, 1)->zoom, 3.0);
}

TEST_F(ZVCameraObjectTwoKeys, ClearAllThenBlendsAgain) {
  level.clearAll();
  EXPECT_TRUE(level.keyFrames.empty());
  EXPECT_TRUE(level.timeline.empty());
  EXPECT_EQ(level.interpFrame, nullptr);
  for (int pos : {0, 2}) {
    ZVBaseFrame* f = level.getNewFrame();
    ASSERT_EQ(level.addKeyFrame(f), 1);
    ASSERT_EQ(level.insertKeyFrame(f->keyId, pos), 1);
  }
  ZVBaseFrame* f = level.getFrameFromTimeline(1);
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f, level.interpFrame);
  EXPECT_TRUE(f->flags & flag_computed);
}

TEST_F(ZVCameraObjectTwoKeys, UndoRestoresTheKeysAndKeepsTheName) {
  level.setName("pan_left");
  level.addUndoStack();
  level.pushAction();
  cameraKey(&level, 1)->zoom = 8;
  level.deleteFrame(2);
  ASSERT_EQ(level.undoAction(), 1);
  EXPECT_EQ(level.name, "pan_left");
  EXPECT_EQ(level.timeline, (std::vector<int>{100000, 2500, 5000, 7500, 100001}));
  EXPECT_EQ(cameraKey(&level, 1)->zoom, 3.0);
  EXPECT_NEAR(shown(2)->zoom, 2.0, 1e-9);
}

TEST(ZVCameraFrameCopy, CopiesKeyFlagsAndCamera) {
  FakeModelHost host;
  ModelHostGuard guard(&host);
  ZVCameraFrame source(2);
  source.keyId = 4;
  source.flags = flag_onion_pinned;
  source.x = -3;
  source.y = 8;
  source.rotation = 725;
  source.zoom = 0.25;
  std::unique_ptr<ZVBaseFrame> copy(source.getCopy());
  auto* frame = dynamic_cast<ZVCameraFrame*>(copy.get());
  ASSERT_NE(frame, nullptr);
  EXPECT_EQ(frame->levelId, 2);
  EXPECT_EQ(frame->keyId, 4);
  EXPECT_EQ(frame->flags, flag_onion_pinned);
  EXPECT_EQ(frame->x, -3.0);
  EXPECT_EQ(frame->y, 8.0);
  EXPECT_EQ(frame->rotation, 725.0);
  EXPECT_EQ(frame->zoom, 0.25);

  ZVCameraFrame fresh(2, nullptr);
  EXPECT_EQ(fresh.keyId, -1);
  EXPECT_EQ(fresh.x, 1024.0);
  EXPECT_EQ(fresh.zoom, 1.0);
}
