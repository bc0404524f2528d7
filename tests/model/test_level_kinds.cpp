// What every kind of level does alike: a new level holds one key of its kind
// under the kind's default names, and a copy takes only a level of its own kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/levels.h"
#include "support/fake_model_host.h"

namespace {

struct CameraKind {
  using Level = ZVCameraObject;
  using Other = ZVPencilObject;
  static constexpr int id = 7, kind = level_kind_camera;
  static constexpr const char* name = "CAMERA";
  static constexpr const char* fileName = "camera007.zvl";
};

struct PencilKind {
  using Level = ZVPencilObject;
  using Other = ZVCameraObject;
  static constexpr int id = 5, kind = level_kind_pencil;
  static constexpr const char* name = "RUFF";
  static constexpr const char* fileName = "ruff005.zvl";
};

template <typename Kind>
class LevelKinds : public testing::Test {
protected:
  FakeModelHost host;
  ModelHostGuard guard{&host};
  typename Kind::Level level{Kind::id};
};

using Kinds = testing::Types<CameraKind, PencilKind>;
TYPED_TEST_SUITE(LevelKinds, Kinds);

TYPED_TEST(LevelKinds, NewLevelHoldsOneKeyOfItsKindUnderTheDefaultNames) {
  auto& level = this->level;
  EXPECT_EQ(level.kind, TypeParam::kind);
  EXPECT_EQ(level.name, TypeParam::name);
  EXPECT_EQ(level.fileName, TypeParam::fileName);
  EXPECT_EQ(level.timeline, std::vector<int>{100000});
  ASSERT_EQ(level.keyFrames.size(), 1u);
  ASSERT_NE(level.getKeyFrame(0), nullptr);
  EXPECT_EQ(level.getKeyFrame(0)->kind, TypeParam::kind);
  EXPECT_EQ(level.getKeyFrame(0)->levelId, TypeParam::id);
}

TYPED_TEST(LevelKinds, CopyTakesOnlyItsOwnKindAndKeepsItselfOnSelfCopy) {
  auto& level = this->level;
  level.addKeyFrame(level.getNewFrame());
  level.insertKeyFrame(1, 3);
  std::vector<int> timeline = level.timeline;
  typename TypeParam::Other other(1);
  EXPECT_EQ(level.copy(&other), 0);
  EXPECT_EQ(level.copy(nullptr), 0);
  EXPECT_EQ(level.copy(&level), 1);
  EXPECT_EQ(level.keyFrames.size(), 2u);
  EXPECT_EQ(level.timeline, timeline);
}

}  // namespace
