// The skeleton: slot lists of joints and bones, never compacted, id == slot.
//
// - Setters own what they are given: a refused element is deleted, a replaced
//   joint hands its bones over to its successor before it is freed.
// - copy mirrors another skeleton: joints slot by slot first, then bones,
//   re-linked to this skeleton's joints by id (a bone that cannot be linked is
//   dropped).
// - deleteElements removes selected paths, bones and joints, then every joint
//   that no bone uses.
// - Every reader skips empty slots and bones with a null joint.
#include "skeleton.h"
#include "flags.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <unordered_set>

namespace {

bool isSlotId(int id) { return id >= 0 && id < skeleton_max_slots; }

int clampSlots(int n) { return std::max(0, std::min(n, skeleton_max_slots)); }

// A bone needs two distinct joints.
bool isLinked(const Bone* b) { return b && b->joint1 && b->joint2 && b->joint1 != b->joint2; }

// Slot holding exactly e, or -1. Searched by pointer: an element's id may be out
// of date (a caller may change it; updateIDs has not run yet).
template <typename T>
int slotOf(const std::vector<T*>& slots, const T* e) {
  for (size_t i = 0; i < slots.size(); i++)
    if (slots[i] == e) return (int)i;
  return -1;
}

bool usesJoint(const Bone* b, const SkRatPoint* j) {
  return b && (b->joint1 == j || b->joint2 == j);
}

bool joinsPair(const Bone* b, const SkRatPoint* j1, const SkRatPoint* j2) {
  return b && ((b->joint1 == j1 && b->joint2 == j2) || (b->joint1 == j2 && b->joint2 == j1));
}

// Resizes a slot list; elements in dropped slots are deleted.
template <typename T>
void resizeSlots(std::vector<T*>& slots, size_t n) {
  for (size_t i = n; i < slots.size(); i++) delete slots[i];
  slots.resize(n, nullptr);
}

template <typename T>
void emptySlot(std::vector<T*>& slots, size_t i) {
  delete slots[i];
  slots[i] = nullptr;
}

bool isSelectable(unsigned flags) { return !(flags & (flag_locked | flag_invalid)); }

// Moves (x, y) by the first transform the word names.
void transformPoint(double* px, double* py, double x, double y, double a, double b,
                    unsigned word) {
  if (word & word_move) {
    *px += a - x;
    *py += b - y;
  } else if (word & word_rotate) {
    // counter-clockwise about (x, y) by a radians
    double dx = *px - x, dy = *py - y;
    *px = x + std::cos(a) * dx - std::sin(a) * dy;
    *py = y + std::sin(a) * dx + std::cos(a) * dy;
  } else if (word & word_scale) {
    // about (x, y) by a in x and b in y
    *px = x + a * (*px - x);
    *py = y + b * (*py - y);
  }
}

}  // namespace

Skeleton::Skeleton(int numJoints, int numBones) {
  joints.resize(clampSlots(numJoints), nullptr);
  bones.resize(clampSlots(numBones), nullptr);
}

Skeleton::Skeleton(Skeleton* s) { copy(s); }

Skeleton::~Skeleton() { clearAll(); }

void Skeleton::clearAll() {
  for (Bone* b : bones) delete b;
  for (SkRatPoint* j : joints) delete j;
  bones.clear();
  joints.clear();
}

void Skeleton::addPoint(int id, SkRatPoint* j) {
  if (!j) return;
  // j already owned here in another slot: storing it twice (or deleting it on a
  // refused id) would leave that slot dangling.
  int held = slotOf(joints, j);
  if (held >= 0 && held != id) return;
  if (!isSlotId(id)) {  // ids come from files too: bound the slot list
    delete j;
    return;
  }
  if (id >= (int)joints.size()) joints.resize(id + 1, nullptr);
  SkRatPoint* old = joints[id];
  if (old == j) return;
  if (old) {
    // Bones keep pointers to their joints: hand them to the successor first.
    for (Bone* b : bones) {
      if (!b) continue;
      if (b->joint1 == old) b->joint1 = j;
      if (b->joint2 == old) b->joint2 = j;
    }
    delete old;
  }
  j->id = id;
  joints[id] = j;
}

int Skeleton::addBone(int id, Bone* b) {
  if (!b) return 0;
  // Already ours: 1 in its own slot; elsewhere it stays where it is (never freed here).
  int held = slotOf(bones, b);
  if (held >= 0) return held == id ? 1 : 0;
  // Both joints must be ours: a joint of another skeleton (or of none) may be
  // freed while this bone still points at it.
  bool refused = !isSlotId(id) || !isLinked(b) || slotOf(joints, b->joint1) < 0 ||
                 slotOf(joints, b->joint2) < 0;
  for (size_t i = 0; i < bones.size() && !refused; i++)
    refused = joinsPair(bones[i], b->joint1, b->joint2);
  if (refused) {
    delete b;
    return 0;
  }
  if (id >= (int)bones.size()) bones.resize(id + 1, nullptr);
  delete bones[id];
  b->id = id;
  bones[id] = b;
  return 1;
}

int Skeleton::addPath(int id, Path* p) {
  // A path owned by another joint stays there: freeing it (refusal) or sharing it
  // (two owners) would free it under that joint.
  SkRatPoint* j = (id >= 0 && id < (int)joints.size()) ? joints[id] : nullptr;
  if (p) {
    for (SkRatPoint* other : joints)
      if (other && other != j && other->path == p) return 0;
  }
  if (!j) {  // id outside the joint slots, or an empty slot
    delete p;
    return 0;
  }
  if (j->path == p) return 1;
  delete j->path;
  j->path = p;
  return 1;
}

// ---- Filling from a file ----------------------------------------------------------

void SkeletonFiller::addPoint(int id, SkRatPoint* j) {
  if (!j) return;
  if (!isSlotId(id)) {
    delete j;
    return;
  }
  std::vector<SkRatPoint*>& joints = s_->joints;
  if (id >= (int)joints.size()) joints.resize(id + 1, nullptr);
  // No bone yet: a joint listed twice just replaces the first.
  delete joints[id];
  j->id = id;
  joints[id] = j;
}

int SkeletonFiller::addBone(int id, Bone* b) {
  if (!b) return 0;
  std::vector<Bone*>& bones = s_->bones;
  const bool ok = isSlotId(id) && isLinked(b);
  long long key = 0;
  if (ok) {
    const long long lo = std::min(b->joint1->id, b->joint2->id);
    const long long hi = std::max(b->joint1->id, b->joint2->id);
    key = lo * (1LL << 32) + hi;
  }
  // As addBone: a pair another bone joins is refused, even by the bone in this slot.
  if (!ok || pairs_.count(key)) {
    delete b;
    return 0;
  }
  if (id >= (int)bones.size()) bones.resize(id + 1, nullptr);
  if (Bone* old = bones[id]) {
    const long long lo = std::min(old->joint1->id, old->joint2->id);
    const long long hi = std::max(old->joint1->id, old->joint2->id);
    pairs_.erase(lo * (1LL << 32) + hi);
    delete old;
  }
  b->id = id;
  bones[id] = b;
  pairs_.emplace(key, id);
  return 1;
}

int SkeletonFiller::addPath(int id, Path* p) {
  std::vector<SkRatPoint*>& joints = s_->joints;
  SkRatPoint* j = (id >= 0 && id < (int)joints.size()) ? joints[id] : nullptr;
  if (!j) {
    delete p;
    return 0;
  }
  delete j->path;
  j->path = p;
  return 1;
}

SkRatPoint* Skeleton::getPoint(int id) {
  if (id < 0 || id >= (int)joints.size()) return nullptr;
  if (!joints[id]) printf("ERROR NULL point at id: %d\n", id);
  return joints[id];
}

Bone* Skeleton::getBone(int id) {
  if (id < 0 || id >= (int)bones.size()) return nullptr;
  return bones[id];
}

void Skeleton::updateIDs() {
  for (size_t i = 0; i < bones.size(); i++)
    if (bones[i]) bones[i]->id = (int)i;
  for (size_t i = 0; i < joints.size(); i++)
    if (joints[i]) joints[i]->id = (int)i;
}

void Skeleton::copy(Skeleton* s) {
  if (!s || s == this) return;
  // Everything that allocates comes first, while nothing is deleted yet: the
  // slot lists' room and the joints and bones for slots that are empty here.
  // A copy that runs out of memory so leaves this skeleton as it was (bones
  // never pointing at a deleted joint); below it nothing allocates.
  const size_t jointCount = s->joints.size(), boneCount = s->bones.size();
  std::vector<std::unique_ptr<SkRatPoint>> newJoints(jointCount);
  for (size_t i = 0; i < jointCount; i++)
    if (s->joints[i] && (i >= joints.size() || !joints[i]))
      newJoints[i] = std::make_unique<SkRatPoint>(s->joints[i]);
  std::vector<std::unique_ptr<Bone>> newBones(boneCount);
  for (size_t i = 0; i < boneCount; i++) {
    const Bone* src = s->bones[i];
    if (src && !(src->flags & flag_invalid) && (i >= bones.size() || !bones[i]))
      newBones[i] = std::make_unique<Bone>();
  }
  joints.reserve(jointCount);
  bones.reserve(boneCount);
  // Joints first: bones below are linked to them by id, so they must be final.
  resizeSlots(joints, jointCount);
  for (size_t i = 0; i < joints.size(); i++) {
    SkRatPoint* src = s->joints[i];
    if (!src)
      emptySlot(joints, i);
    else if (joints[i])
      joints[i]->copy(src, 0);  // keeps its own motion path
    else
      joints[i] = newJoints[i].release();
    // The slot is the id; a source whose ids are out of date must not pass
    // them on (setters find held elements by pointer, readers by slot).
    if (joints[i]) joints[i]->id = (int)i;
  }
  // Our bones may still point at joints deleted above: they are only written to
  // (Bone::copy) or deleted here, never read.
  resizeSlots(bones, boneCount);
  for (size_t i = 0; i < bones.size(); i++) {
    Bone* src = s->bones[i];
    if (!src || (src->flags & flag_invalid)) {
      emptySlot(bones, i);
      continue;
    }
    if (!bones[i]) bones[i] = newBones[i].release();
    bones[i]->copy(src, this);
    // No joint of that id here, or both source joints carry the same id.
    if (!isLinked(bones[i]))
      emptySlot(bones, i);
    else
      bones[i]->id = (int)i;
  }
}

void Skeleton::deleteElements(unsigned word) {
  if (word & kind_paths) {
    for (SkRatPoint* j : joints) {
      if (!j || !j->path) continue;
      if ((word & flag_selected) && (j->path->flags & flag_selected)) {
        delete j->path;
        j->path = nullptr;
      } else {
        j->path->flags &= ~word;
      }
    }
  }
  if ((word & kind_bones) && (word & flag_selected)) {
    for (size_t i = 0; i < bones.size(); i++)
      if (bones[i] && (bones[i]->flags & flag_selected)) emptySlot(bones, i);
  }
  if ((word & kind_joints) && (word & flag_selected)) {
    for (size_t k = 0; k < joints.size(); k++) {
      SkRatPoint* j = joints[k];
      if (!j || !(j->flags & flag_selected)) continue;
      for (size_t i = 0; i < bones.size(); i++)
        if (usesJoint(bones[i], j)) emptySlot(bones, i);
      emptySlot(joints, k);
    }
  }
  // Always: a joint that no bone uses goes. A broken bone (one null joint) still
  // names its other joint, which must not be freed under it.
  std::unordered_set<const SkRatPoint*> used;
  for (const Bone* b : bones) {
    if (!b) continue;
    if (b->joint1) used.insert(b->joint1);
    if (b->joint2) used.insert(b->joint2);
  }
  for (size_t k = 0; k < joints.size(); k++)
    if (joints[k] && !used.count(joints[k])) emptySlot(joints, k);
}

void Skeleton::addFlag(unsigned word) {
  if (word & kind_bones)
    for (Bone* b : bones)
      if (b) b->flags |= word;
  for (SkRatPoint* j : joints) {
    if (!j) continue;
    if (word & kind_joints) j->flags |= word;
    if ((word & kind_paths) && j->path) j->path->flags |= word;
  }
}

void Skeleton::deFlag(unsigned word) {
  if (word & kind_bones)
    for (Bone* b : bones)
      if (b) b->flags &= ~word;
  for (SkRatPoint* j : joints) {
    if (!j) continue;
    if (word & kind_joints) j->flags &= ~word;
    if ((word & kind_paths) && j->path) j->path->flags &= ~word;
  }
}

int Skeleton::boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* id) {
  int result = 0;
  if (word & kind_bones) {
    for (Bone* b : bones) {
      if (!b || !isSelectable(b->flags)) continue;
      result |= b->boxSelect(x1, y1, x2, y2, word, id);
      if ((word & word_first_hit) && (result & kind_bones)) return result;
    }
  }
  if (word & kind_joints) {
    for (SkRatPoint* j : joints) {
      if (!j || !isSelectable(j->flags)) continue;
      result |= j->boxSelect(x1, y1, x2, y2, word, id);
      if ((word & word_first_hit) && (result & kind_joints)) return result;
    }
  }
  return result;
}

void Skeleton::transform(double x, double y, double a, double b, unsigned word) {
  if (!(word & kind_joints)) return;
  for (SkRatPoint* j : joints) {
    if (!j || (j->flags & flag_invalid)) continue;
    if ((word & flag_selected) && !(j->flags & flag_selected)) continue;
    transformPoint(&j->x, &j->y, x, y, a, b, word);
  }
}

void Skeleton::printInfo() {
  printf("Skeleton\n");
  printf("  Bones\n");
  for (size_t i = 0; i < bones.size(); i++) {
    Bone* b = bones[i];
    if (!b) {
      printf("%d   NULL bone\n", (int)i);
      continue;
    }
    if (b->flags & flag_invalid)
      printf("%d   INVALID bone: id: %d add: %p", (int)i, b->id, (void*)b);
    else
      printf("%d   bone id: %d add: %p", (int)i, b->id, (void*)b);
    if (b->joint1) printf(" n1: %d", b->joint1->id); else printf(" n1: NULL");
    if (b->joint2) printf(" n2: %d", b->joint2->id); else printf(" n2: NULL");
    printf("\n");
  }
  for (size_t i = 0; i < joints.size(); i++) {
    if (joints[i])
      printf("%d   point: %d\n", (int)i, joints[i]->id);
    else
      printf("%d   NULL point\n", (int)i);
  }
}
