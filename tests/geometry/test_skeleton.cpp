// The skeleton: slot ownership, selection, transforms, copies and deletion.
// Ownership faults (leaks, dangling joints) show up under AddressSanitizer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "geometry/skeleton.h"

namespace {

using Points = std::vector<std::pair<double, double>>;
using Pairs = std::vector<std::pair<int, int>>;

// Joints at the given points in slots 0.., bones joining the given joint slots
// in slots 0...
std::unique_ptr<Skeleton> makeRig(const Points& points, const Pairs& pairs) {
  auto s = std::make_unique<Skeleton>();
  for (size_t i = 0; i < points.size(); i++)
    s->addPoint((int)i, new SkRatPoint(points[i].first, points[i].second, 0, 1, 1));
  for (size_t i = 0; i < pairs.size(); i++)
    s->addBone((int)i, new Bone(s->joints[pairs[i].first], 0, 0, 0, 0, 0, 0,
                                s->joints[pairs[i].second]));
  return s;
}

// A chain of three joints 0 - 1 - 2 along the x axis: bones 0 (0-1) and 1 (1-2).
std::unique_ptr<Skeleton> makeChain() { return makeRig({{0, 0}, {10, 0}, {20, 0}}, {{0, 1}, {1, 2}}); }

Bone* newBone(SkRatPoint* a, SkRatPoint* b) { return new Bone(a, 0, 0, 0, 0, 0, 0, b); }

std::vector<bool> occupied(const std::vector<SkRatPoint*>& slots) {
  std::vector<bool> out;
  for (auto* j : slots) out.push_back(j != nullptr);
  return out;
}

std::vector<bool> occupied(const std::vector<Bone*>& slots) {
  std::vector<bool> out;
  for (auto* b : slots) out.push_back(b != nullptr);
  return out;
}

void expectIdsEqualSlots(const Skeleton& s) {
  for (size_t i = 0; i < s.joints.size(); i++)
    if (s.joints[i]) {
      EXPECT_EQ(s.joints[i]->id, (int)i) << "joint slot " << i;
    }
  for (size_t i = 0; i < s.bones.size(); i++)
    if (s.bones[i]) {
      EXPECT_EQ(s.bones[i]->id, (int)i) << "bone slot " << i;
    }
}

}  // namespace

// ---- construction and slots ----

TEST(SkeletonConstruct, CountsAreKeptWithinTheSlotBound) {
  Skeleton negative(-1, 3);
  EXPECT_EQ(negative.joints.size(), 0u);
  EXPECT_EQ(negative.bones.size(), 3u);
  Skeleton huge(skeleton_max_slots + 5, 0);
  EXPECT_EQ(huge.joints.size(), (size_t)skeleton_max_slots);
}

TEST(SkeletonAddPoint, GrowsToTheSlotAndSetsTheId) {
  Skeleton s;
  auto* j = new SkRatPoint(1, 2, 0, 1, 1);
  s.addPoint(3, j);
  EXPECT_EQ(occupied(s.joints), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(j->id, 3);
  s.addPoint(3, j);  // already there: nothing happens
  EXPECT_EQ(s.joints[3], j);
  s.addPoint(1, j);  // held in slot 3: not stored twice
  EXPECT_EQ(s.joints[1], nullptr);
  EXPECT_EQ(j->id, 3);
  s.addPoint(3, nullptr);  // ignored: the occupant stays
  s.addPoint(5, nullptr);  // ignored: no slots added
  EXPECT_EQ(s.joints.size(), 4u);
  EXPECT_EQ(s.joints[3], j);
}

// The "already held" check once looked only in the slot named by the joint's id,
// so a joint whose id was out of date was stored in a second slot (freed twice).
TEST(SkeletonAddPoint, JointWithOutOfDateIdIsNotStoredTwice) {
  auto s = makeChain();
  SkRatPoint* j = s->joints[2];
  j->id = 5;  // out of date, as before updateIDs
  s->addPoint(4, j);
  EXPECT_EQ(s->joints.size(), 3u);
  EXPECT_EQ(s->joints[2], j);
  s->addPoint(-1, j);  // a refused id must not free a held joint either
  EXPECT_EQ(s->joints[2], j);
  EXPECT_EQ(j->x, 20);

  // A copy of a source with out-of-date ids gets ids equal to its slots.
  auto source = makeChain();
  source->joints[2]->id = 5;
  source->bones[0]->id = 7;
  Skeleton copy(source.get());
  expectIdsEqualSlots(copy);
  SkRatPoint* copied = copy.joints[2];
  copy.addPoint(4, copied);
  EXPECT_EQ(copy.joints.size(), 3u);
  EXPECT_EQ(copy.joints[2], copied);
}

TEST(SkeletonAddPoint, RefusedIdsFreeTheJointAndLeaveSlotsAlone) {
  for (int id : {-1, -1000, skeleton_max_slots, 2000000000}) {
    SCOPED_TRACE(id);
    Skeleton s(2, 0);
    s.addPoint(id, new SkRatPoint());  // LeakSanitizer reports it if it is kept
    EXPECT_EQ(s.joints.size(), 2u);
  }
  Skeleton s;
  s.addPoint(skeleton_max_slots - 1, new SkRatPoint());
  EXPECT_EQ(s.joints.size(), (size_t)skeleton_max_slots);
}

// Replacing a joint used by bones once left them pointing at the freed joint.
TEST(SkeletonAddPoint, ReplacingAJointRepointsItsBones) {
  auto s = makeChain();
  auto* replacement = new SkRatPoint(11, 1, 0, 1, 1);
  s->addPoint(1, replacement);
  EXPECT_EQ(s->joints[1], replacement);
  EXPECT_EQ(replacement->id, 1);
  EXPECT_EQ(s->bones[0]->joint2, replacement);
  EXPECT_EQ(s->bones[1]->joint1, replacement);
  // Reading through the bones touches the joint (ASan: no use after free).
  EXPECT_EQ(s->bones[0]->joint2->x, 11);
  EXPECT_EQ(s->bones[1]->joint1->y, 1);
  int id = -1;
  EXPECT_EQ(s->boxSelect(10.5, 0.5, 11.5, 1.5, 0x40, &id), 0x40);
}

TEST(SkeletonAddBone, RefusalsReturnZeroFreeTheBoneAndChangeNothing) {
  auto s = makeRig({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {{5, 2}});
  Bone* existing = s->bones[0];
  SkRatPoint loose(0.5, 0, 0, 1, 1);  // in no skeleton
  loose.id = 4;                       // its id names a slot here all the same
  SkRatPoint* j = nullptr;
  auto joint = [&](int i) { return s->joints[i]; };
  struct Case {
    const char* name;
    int id;
    Bone* bone;
  };
  const Case cases[] = {
      {"null bone", 1, nullptr},
      {"null first joint", 1, newBone(j, joint(1))},
      {"null second joint", 1, newBone(joint(1), j)},
      {"same joint twice", 1, newBone(joint(3), joint(3))},
      {"2-5 when 5-2 exists", 1, newBone(joint(2), joint(5))},
      {"5-2 when 5-2 exists", 1, newBone(joint(5), joint(2))},
      {"negative id", -1, newBone(joint(0), joint(1))},
      {"id at the slot bound", skeleton_max_slots, newBone(joint(0), joint(1))},
      {"first joint in no skeleton", 1, newBone(&loose, joint(1))},
      {"second joint in no skeleton", 1, newBone(joint(1), &loose)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(s->addBone(c.id, c.bone), 0);  // the bone is freed (LeakSanitizer)
    EXPECT_EQ(s->bones.size(), 1u);
    EXPECT_EQ(s->bones[0], existing);
    EXPECT_EQ(existing->joint1, s->joints[5]);
    EXPECT_EQ(existing->joint2, s->joints[2]);
    EXPECT_EQ(existing->id, 0);
  }
}

// A bone joining another skeleton's joints was stored and kept pointing at them
// after that skeleton was deleted.
TEST(SkeletonAddBone, BoneJoiningAnotherSkeletonsJointsIsRefused) {
  auto a = makeChain();
  auto b = makeRig({{0, 0}, {10, 0}}, {});
  EXPECT_EQ(b->addBone(0, newBone(a->joints[0], a->joints[2])), 0);
  EXPECT_EQ(b->addBone(0, newBone(b->joints[0], a->joints[1])), 0);
  EXPECT_TRUE(b->bones.empty());
  a.reset();
  int id = -1;
  EXPECT_EQ(b->boxSelect(-1, -1, 1, 1, 0x40, &id), 0);  // ASan: nothing read from a
  b->deleteElements(0);
  EXPECT_EQ(occupied(b->joints), (std::vector<bool>{false, false}));
}

TEST(SkeletonAddBone, StoresReplacesAndKeepsWhatItAlreadyHolds) {
  auto s = makeRig({{0, 0}, {1, 0}, {2, 0}}, {});
  Bone* b = newBone(s->joints[0], s->joints[1]);
  EXPECT_EQ(s->addBone(2, b), 1);
  EXPECT_EQ(occupied(s->bones), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(b->id, 2);
  EXPECT_EQ(s->addBone(2, b), 1);  // already in its slot
  EXPECT_EQ(s->addBone(0, b), 0);  // held in slot 2: stays there, not freed
  EXPECT_EQ(s->bones[2], b);
  Bone* other = newBone(s->joints[1], s->joints[2]);
  EXPECT_EQ(s->addBone(2, other), 1);  // previous occupant deleted
  EXPECT_EQ(s->bones[2], other);
}

TEST(SkeletonAddPath, GivesTheJointThePathOrFreesIt) {
  auto s = makeRig({{0, 0}, {1, 0}}, {{0, 1}});
  s->joints.push_back(nullptr);  // empty slot 2
  for (int id : {-1, 2, 3}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(s->addPath(id, new Path()), 0);  // freed (LeakSanitizer)
  }
  Path* first = new Path();
  EXPECT_EQ(s->addPath(1, first), 1);
  EXPECT_EQ(s->addPath(1, first), 1);  // same path: kept, not freed
  EXPECT_EQ(s->joints[1]->path, first);
  Path* second = new Path();
  EXPECT_EQ(s->addPath(1, second), 1);  // first deleted
  EXPECT_EQ(s->joints[1]->path, second);
}

// A path that another joint owns was freed on a refused id, or given to a second
// joint (freed twice when the skeleton went).
TEST(SkeletonAddPath, PathOwnedByAnotherJointIsNeitherFreedNorShared) {
  auto s = makeChain();
  Path* owned = new Path();
  s->addPath(0, owned);
  Path* own1 = new Path();
  s->addPath(1, own1);
  for (int id : {7, -1, 1, 2}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(s->addPath(id, owned), 0);
    EXPECT_EQ(s->joints[0]->path, owned);
  }
  EXPECT_EQ(s->joints[1]->path, own1);
  EXPECT_EQ(s->joints[2]->path, nullptr);
  double x = 0, y = 0;
  EXPECT_EQ(owned->getXYFromT(&x, &y, 0.5), 1);  // ASan: not freed
  EXPECT_NEAR(x, 0.5, 1e-12);
}

TEST(SkeletonGetPoint, EmptySlotPrintsAndOutOfRangeIsSilent) {
  auto s = makeRig({{0, 0}, {1, 0}}, {{0, 1}});
  s->joints.push_back(nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(s->getPoint(2), nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR NULL point at id: 2\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(s->getPoint(-1), nullptr);
  EXPECT_EQ(s->getPoint(3), nullptr);
  EXPECT_EQ(s->getPoint(1), s->joints[1]);
  EXPECT_EQ(s->getBone(1), nullptr);
  EXPECT_EQ(s->getBone(-1), nullptr);
  EXPECT_EQ(s->getBone(0), s->bones[0]);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// ---- selection and flags ----

TEST(SkeletonBoxSelect, BonesThenJointsWithTheLastHitId) {
  // Box around joint 1 only; both bones touch it.
  auto s = makeChain();
  int id = -1;
  EXPECT_EQ(s->boxSelect(9, -1, 11, 1, 0x40 | 0x80 | 0x4000, &id), 0xC0);
  EXPECT_EQ(id, 1);  // joint 1 was asked last
  EXPECT_TRUE(s->bones[0]->flags & 0x4000);
  EXPECT_TRUE(s->bones[1]->flags & 0x4000);
  EXPECT_TRUE(s->joints[1]->flags & 0x4000);
  EXPECT_FALSE(s->joints[0]->flags & 0x4000);
}

TEST(SkeletonBoxSelect, FirstHitStopsAndLockedOrInvalidAreSkipped) {
  struct Case {
    const char* name;
    unsigned word, bone0Flags, joint1Flags;
    int want, wantId;
    bool bone1Hit, joint1Hit;
  };
  const Case cases[] = {
      {"all", 0x40C0, 0, 0, 0xC0, 1, true, true},
      {"first hit stops at bone 0", 0x2040C0, 0, 0, 0x40, 0, false, false},
      {"locked bone 0 skipped", 0x2040C0, 0x20000, 0, 0x40, 1, true, false},
      {"invalid bone 0 skipped", 0x4040, 0x40000, 0, 0x40, 1, true, false},
      {"locked joint skipped", 0x4080, 0, 0x20000, 0, -1, false, false},
      {"invalid joint skipped", 0x4080, 0, 0x40000, 0, -1, false, false},
      {"joints only, first hit", 0x204080, 0, 0, 0x80, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = makeChain();
    s->bones[0]->flags = c.bone0Flags;
    s->joints[1]->flags = c.joint1Flags;
    int id = -1;
    EXPECT_EQ(s->boxSelect(9, -1, 11, 1, c.word, &id), c.want);
    EXPECT_EQ(id, c.wantId);
    EXPECT_EQ((s->bones[1]->flags & 0x4000) != 0, c.bone1Hit);
    EXPECT_EQ((s->joints[1]->flags & 0x4000) != 0 && !(c.joint1Flags & 0x4000), c.joint1Hit);
  }
}

TEST(SkeletonBoxSelect, SelectingAJointShowsItsPathAndBrokenBonesAreSkipped) {
  auto s = makeChain();
  s->addPath(1, new Path());
  s->joints[1]->path->flags = 0x10000;
  s->bones.push_back(newBone(nullptr, s->joints[1]));  // broken bone, slot 2
  int id = -1;
  EXPECT_EQ(s->boxSelect(9, -1, 11, 1, 0x40C0, &id), 0xC0);
  EXPECT_EQ(s->joints[1]->path->flags, 0u);
  EXPECT_EQ(s->bones[2]->flags, 0u);
}

TEST(SkeletonFlags, AddAndClearByKind) {
  auto s = makeChain();
  s->addPath(0, new Path());
  s->addFlag(0x40 | 0x4000);
  EXPECT_EQ(s->bones[0]->flags, 0x4040u);
  EXPECT_EQ(s->joints[0]->flags, 0u);
  EXPECT_EQ(s->joints[0]->path->flags, 0u);
  s->addFlag(0x100 | 0x10000);
  EXPECT_EQ(s->joints[0]->path->flags, 0x10100u);
  EXPECT_EQ(s->joints[0]->flags, 0u);
  s->addFlag(0x80 | 0x4000);
  EXPECT_EQ(s->joints[2]->flags, 0x4080u);
  s->deFlag(0x40 | 0x80 | 0x100 | 0x4000 | 0x10000);
  EXPECT_EQ(s->bones[1]->flags, 0u);
  EXPECT_EQ(s->joints[2]->flags, 0u);
  EXPECT_EQ(s->joints[0]->path->flags, 0u);
}

// ---- transform ----

TEST(SkeletonTransform, MovesRotatesAndScalesJointsOnly) {
  const double pi = std::acos(-1.0);
  struct Case {
    const char* name;
    double x, y, a, b;
    unsigned word;
    double want0x, want0y, want1x, want1y;  // joints start at (2, 1) and (1, 3)
  };
  const Case cases[] = {
      {"move", 1, 1, 4, -1, 0x2000080, 5, -1, 4, 1},
      {"rotate a quarter turn about (1, 1)", 1, 1, pi / 2, 0, 0x8000080, 1, 2, -1, 1},
      {"scale by (2, 3) about (1, 1)", 1, 1, 2, 3, 0x4000080, 3, 1, 1, 7},
      {"move wins over rotate", 1, 1, 4, -1, 0xA000080, 5, -1, 4, 1},
      {"no joint kind: nothing", 1, 1, 4, -1, 0x2000040, 2, 1, 1, 3},
      {"only selected: joint 1 unselected", 1, 1, 4, -1, 0x2004080, 5, -1, 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = makeRig({{2, 1}, {1, 3}}, {{0, 1}});
    s->joints[0]->flags = 0x4000;
    s->addPath(0, new Path());
    s->transform(c.x, c.y, c.a, c.b, c.word);
    EXPECT_NEAR(s->joints[0]->x, c.want0x, 1e-12);
    EXPECT_NEAR(s->joints[0]->y, c.want0y, 1e-12);
    EXPECT_NEAR(s->joints[1]->x, c.want1x, 1e-12);
    EXPECT_NEAR(s->joints[1]->y, c.want1y, 1e-12);
    double px = 0, py = 0;  // the path is not moved
    s->joints[0]->path->getXYFromT(&px, &py, 1.0);
    EXPECT_NEAR(px, 1.0, 1e-12);
    EXPECT_NEAR(py, 1.0, 1e-12);
  }
}

TEST(SkeletonTransform, InvalidJointsStay) {
  auto s = makeRig({{2, 1}, {1, 3}}, {{0, 1}});
  s->joints[1]->flags = 0x40000;
  s->joints.push_back(nullptr);
  s->transform(0, 0, 1, 1, 0x2000080);
  EXPECT_EQ(s->joints[0]->x, 3);
  EXPECT_EQ(s->joints[1]->x, 1);
  EXPECT_EQ(s->joints[1]->y, 3);
}

// ---- copy ----

TEST(SkeletonCopy, CopyIsDeepAndOutlivesItsSource) {
  auto source = makeChain();
  source->bones[1]->params[4] = 2.5;
  source->bones[1]->flags = 0x4000;
  source->addPath(2, new Path());
  source->joints[2]->path->makeLine(2, 4, 6, 12);
  Skeleton copy(source.get());

  source->joints[1]->x = -100;
  source->joints[2]->path->makeLine(0, 0, 1, 1);
  source->deleteElements(0x80 | 0x4000);  // nothing selected: keeps all
  source.reset();                          // the copy must not point into it

  ASSERT_EQ(occupied(copy.joints), (std::vector<bool>{true, true, true}));
  ASSERT_EQ(occupied(copy.bones), (std::vector<bool>{true, true}));
  expectIdsEqualSlots(copy);
  EXPECT_EQ(copy.joints[1]->x, 10);
  EXPECT_EQ(copy.bones[0]->joint1, copy.joints[0]);
  EXPECT_EQ(copy.bones[0]->joint2, copy.joints[1]);
  EXPECT_EQ(copy.bones[1]->joint1, copy.joints[1]);
  EXPECT_EQ(copy.bones[1]->joint2, copy.joints[2]);
  EXPECT_EQ(copy.bones[1]->params[4], 2.5);
  EXPECT_EQ(copy.bones[1]->flags, 0x4000u);
  ASSERT_NE(copy.joints[2]->path, nullptr);
  double x = 0, y = 0;
  copy.joints[2]->path->getXYFromT(&x, &y, 1.0);
  EXPECT_NEAR(x, 6.0, 1e-9);
  EXPECT_NEAR(y, 12.0, 1e-9);
}

TEST(SkeletonCopy, ShrinksAndGrowsToTheSource) {
  struct Case {
    const char* name;
    Points targetPoints;
    Pairs targetPairs;
  };
  const Case cases[] = {
      {"larger target shrinks", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}}, {{0, 1}, {1, 2}, {2, 3}, {3, 4}}},
      {"smaller target grows", {{7, 7}, {8, 8}}, {{0, 1}}},
      {"empty target", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto source = makeRig({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {{0, 1}, {2, 3}});
    delete source->joints[1];  // an empty joint slot, its bone gone too
    source->joints[1] = nullptr;
    delete source->bones[0];
    source->bones[0] = nullptr;
    auto target = makeRig(c.targetPoints, c.targetPairs);
    target->copy(source.get());
    EXPECT_EQ(occupied(target->joints), (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(occupied(target->bones), (std::vector<bool>{false, true}));
    expectIdsEqualSlots(*target);
    EXPECT_EQ(target->joints[3]->x, 30);
    EXPECT_EQ(target->bones[1]->joint1, target->joints[2]);
    EXPECT_EQ(target->bones[1]->joint2, target->joints[3]);
  }
}

TEST(SkeletonCopy, ExistingJointsKeepTheirPathNewJointsCopyIt) {
  auto source = makeRig({{0, 0}, {10, 0}, {20, 0}}, {{0, 1}, {1, 2}});
  for (int i = 0; i < 3; i++) {
    source->addPath(i, new Path());
    source->joints[i]->path->makeLine(2, 4, 6, 12);
  }
  auto target = makeRig({{5, 5}, {6, 6}}, {});  // joint 1 has no path
  Path* own = new Path();
  target->addPath(0, own);
  target->copy(source.get());
  EXPECT_EQ(target->joints[0]->path, own);  // mode 0: own path kept, unchanged
  double x = 0, y = 0;
  own->getXYFromT(&x, &y, 1.0);
  EXPECT_NEAR(x, 1.0, 1e-9);
  EXPECT_EQ(target->joints[0]->x, 0);
  EXPECT_EQ(target->joints[1]->path, nullptr);  // mode 0: stays path-less
  EXPECT_EQ(target->joints[1]->x, 10);
  ASSERT_NE(target->joints[2]->path, nullptr);  // new joint: path copied
  EXPECT_NE(target->joints[2]->path, source->joints[2]->path);
  target->joints[2]->path->getXYFromT(&x, &y, 1.0);
  EXPECT_NEAR(x, 6.0, 1e-9);
}

TEST(SkeletonCopy, InvalidAndUnlinkableBonesLeaveEmptySlots) {
  // Bones: 0 invalid (0-2), 1 valid (2-3), 2 joins joint 0 to a joint that is not
  // in the source, whose id 1 names an empty slot.
  auto source = makeRig({{0, 0}, {10, 0}, {20, 0}, {30, 0}}, {{0, 2}, {2, 3}});
  source->bones[0]->flags = 0x40000;
  delete source->joints[1];
  source->joints[1] = nullptr;
  SkRatPoint stray(5, 5, 0, 1, 1);
  stray.id = 1;
  source->bones.push_back(newBone(source->joints[0], &stray));
  source->bones[2]->id = 2;
  source->bones.push_back(newBone(source->joints[3], nullptr));  // 3: a null joint
  source->bones[3]->id = 3;

  auto target = makeRig({{1, 1}, {2, 2}, {3, 3}}, {{0, 1}, {1, 2}, {0, 2}});
  testing::internal::CaptureStdout();
  target->copy(source.get());
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERROR NULL point at id: 1\n");
  EXPECT_EQ(occupied(target->bones), (std::vector<bool>{false, true, false, false}));
  EXPECT_EQ(target->bones[1]->joint1, target->joints[2]);
  EXPECT_EQ(target->bones[1]->joint2, target->joints[3]);
}

// Two source joints with the same id once gave a copied bone whose two ends were
// the same joint.
TEST(SkeletonCopy, BoneWhoseEndsShareAnIdLeavesAnEmptySlot) {
  auto source = makeChain();
  source->joints[1]->id = 0;  // out of date: joints 0 and 1 both say 0
  auto target = makeChain();
  target->copy(source.get());
  // Bone 0 (0-1) would join joint 0 to itself; bone 1 (1-2) links as 0-2.
  EXPECT_EQ(occupied(target->bones), (std::vector<bool>{false, true}));
  EXPECT_EQ(target->bones[1]->joint1, target->joints[0]);
  EXPECT_EQ(target->bones[1]->joint2, target->joints[2]);
  Skeleton fresh(source.get());
  EXPECT_EQ(occupied(fresh.bones), (std::vector<bool>{false, true}));
}

TEST(SkeletonCopy, SelfAndNullCopiesAreNoOps) {
  auto s = makeChain();
  SkRatPoint* j1 = s->joints[1];
  Bone* b0 = s->bones[0];
  s->copy(s.get());
  s->copy(nullptr);
  EXPECT_EQ(s->joints[1], j1);
  EXPECT_EQ(s->bones[0], b0);
  EXPECT_EQ(s->bones[0]->joint2, j1);
  EXPECT_EQ(j1->x, 10);
}

// ---- deletion ----

TEST(SkeletonDeleteElements, BonesAndJointsByWord) {
  struct Case {
    const char* name;
    unsigned word;
    unsigned bone1Flags, joint2Flags;
    std::vector<bool> wantJoints, wantBones;
  };
  // Chain 0 - 1 - 2 plus an orphan joint in slot 3.
  const Case cases[] = {
      {"word 0 deletes only orphans", 0, 0x4000, 0x4000, {true, true, true, false}, {true, true}},
      {"selected bone: shared joint kept", 0x4040, 0x4000, 0, {true, true, false, false}, {true, false}},
      {"bone kind without 0x4000", 0x40, 0x4000, 0, {true, true, true, false}, {true, true}},
      {"selected joint takes its bone", 0x4080, 0, 0x4000, {true, true, false, false}, {true, false}},
      {"nothing selected", 0x40C0, 0, 0, {true, true, true, false}, {true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto s = makeChain();
    s->addPoint(3, new SkRatPoint(30, 0, 0, 1, 1));
    s->bones[1]->flags = c.bone1Flags;
    s->joints[2]->flags = c.joint2Flags;
    s->deleteElements(c.word);
    EXPECT_EQ(occupied(s->joints), c.wantJoints);
    EXPECT_EQ(occupied(s->bones), c.wantBones);
  }
}

TEST(SkeletonDeleteElements, SharedJointSelectedDeletesAllItsBones) {
  auto s = makeChain();
  s->joints[1]->flags = 0x4000;
  s->deleteElements(0x4080);
  EXPECT_EQ(occupied(s->bones), (std::vector<bool>{false, false}));
  EXPECT_EQ(occupied(s->joints), (std::vector<bool>{false, false, false}));
}

TEST(SkeletonDeleteElements, SelectedPathsGoOthersLoseTheWordBits) {
  auto s = makeChain();
  for (int i = 0; i < 3; i++) s->addPath(i, new Path());
  s->joints[0]->path->flags = 0x4000;
  s->joints[1]->path->flags = 0x10000 | 0x100 | 0x1;
  s->joints[2]->path->flags = 0x4000;
  s->deleteElements(0x4100);
  EXPECT_EQ(s->joints[0]->path, nullptr);
  ASSERT_NE(s->joints[1]->path, nullptr);
  EXPECT_EQ(s->joints[1]->path->flags, 0x10001u);
  EXPECT_EQ(s->joints[2]->path, nullptr);
  s->addPath(0, new Path());
  s->joints[0]->path->flags = 0x4000 | 0x10000;
  s->deleteElements(0x10100);  // without 0x4000 nothing is deleted, bits cleared
  ASSERT_NE(s->joints[0]->path, nullptr);
  EXPECT_EQ(s->joints[0]->path->flags, 0x4000u);
}

TEST(SkeletonDeleteElements, BrokenBonesAreSkippedAndKeepTheirJoint) {
  auto s = makeChain();
  s->bones.push_back(newBone(nullptr, s->joints[0]));
  s->bones.push_back(newBone(s->joints[2], nullptr));
  s->joints[1]->flags = 0x4000;
  s->deleteElements(0x4080);  // bones 0 and 1 go; joints 0 and 2 still named by broken bones
  EXPECT_EQ(occupied(s->bones), (std::vector<bool>{false, false, true, true}));
  EXPECT_EQ(occupied(s->joints), (std::vector<bool>{true, false, true}));
  EXPECT_EQ(s->bones[2]->joint2->x, 0);
}

// ---- ids and dump ----

TEST(SkeletonUpdateIDs, IdsBecomeSlotIndices) {
  auto s = makeChain();
  s->joints[2]->id = 9;
  s->bones[0]->id = 5;
  s->joints.push_back(nullptr);
  s->updateIDs();
  expectIdsEqualSlots(*s);
}

TEST(SkeletonPrintInfo, DumpsEverySlot) {
  auto s = makeChain();
  s->bones[1]->flags = 0x40000;
  s->bones.push_back(nullptr);
  s->bones.push_back(newBone(s->joints[2], nullptr));
  s->bones[3]->id = 3;
  s->joints.push_back(nullptr);
  char want[512];
  std::snprintf(want, sizeof want,
                "Skeleton\n  Bones\n"
                "0   bone id: 0 add: %p n1: 0 n2: 1\n"
                "1   INVALID bone: id: 1 add: %p n1: 1 n2: 2\n"
                "2   NULL bone\n"
                "3   bone id: 3 add: %p n1: 2 n2: NULL\n"
                "0   point: 0\n1   point: 1\n2   point: 2\n3   NULL point\n",
                (void*)s->bones[0], (void*)s->bones[1], (void*)s->bones[3]);
  testing::internal::CaptureStdout();
  s->printInfo();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(want));
}
