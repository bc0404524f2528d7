// The bone rig of a clean-up key frame: joints (SkRatPoint) and bones (Bone) in
// two slot lists that never compact (an element's id is its slot index), and the
// motion paths (Path) along which joints travel between key frames.
//
// Request words: kinds 0x40 bones, 0x80 joints, 0x100 motion paths; 0x4000 limits
// a request to selected elements; 0x100000 makes a box selection toggle, 0x200000
// stops it at the first hit. Transform words: 0x2000000 move, 0x4000000 scale,
// 0x8000000 rotate.
//
// Files: skeleton_parts.cpp (Path, SkRatPoint, Bone), skeleton.cpp (Skeleton).
#pragma once

#include <unordered_map>
#include <vector>

#include "bspline.h"
#include "flags.h"

class Skeleton;

// A joint's motion path: an owned curve evaluated at a parameter 0..1 mapped to
// its knot range (t x last knot). A new path is the line (0, 0) - (1, 1).
class Path {
public:
  BSpline* curve;          // owned, never null
  unsigned flags = 0;      // 0x4000 selected, 0x10000 hidden
  Path* subPath = nullptr; // owned; always null in this system

  Path();
  // Takes ownership of c; a null c gives an empty curve (no knots) so that
  // curve stays non-null.
  explicit Path(BSpline* c);
  ~Path();
  Path(const Path&) = delete;
  Path& operator=(const Path&) = delete;

  // Point at path parameter t (0..1) = curve point at knot parameter t x last knot.
  // Returns the curve's result (1 on a regular span), 0 for a curve with no knots.
  int getXYFromT(double* x, double* y, double t);
  void makeLine(double x1, double y1, double x2, double y2);
  // The own curve becomes a copy of the argument's; the argument stays with the caller.
  // A null argument, or the own curve itself, leaves the path unchanged.
  void copyPath(Path* p);
  void copyPath(BSpline* c);
};

class SkRatPoint {
public:
  double x = 0.0, y = 0.0, z = 0.0;  // scene units
  double weight = 1.0, width = 1.0;  // not carried by copy
  int id = -1;            // slot index in its skeleton, -1 until placed
  unsigned flags = 0;     // 0x4000 selected, 0x20000 locked, 0x40000 invalid
  Path* path = nullptr;   // owned, null when the joint has none

  SkRatPoint() {}
  SkRatPoint(double x, double y, double z, double weight, double width);
  explicit SkRatPoint(SkRatPoint* other);  // copy(other, 1)
  ~SkRatPoint();
  SkRatPoint(const SkRatPoint&) = delete;
  SkRatPoint& operator=(const SkRatPoint&) = delete;

  // Takes id, position and flags; with mode 1 the motion path too (a path-less
  // source removes this joint's path). A null source or this joint itself: no-op.
  void copy(SkRatPoint* other, int mode);
  // Hit only strictly inside the box (x1, y1) lower left - (x2, y2) upper right.
  // On a hit the word is ORed (XORed with 0x100000) into flags, a selected joint's
  // path loses its hidden bit, *id = id; returns 0x80, else 0.
  int boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* id);
};

class Bone {
public:
  SkRatPoint* joint1 = nullptr;  // not owned
  SkRatPoint* joint2 = nullptr;  // not owned
  int id = -1;                   // slot index in its skeleton, -1 until placed
  double params[6] = {};         // stored, copied, saved and loaded only
  unsigned flags = 0;  // 0x4000 selected, 0x20000 locked, 0x40000 invalid

  Bone() {}
  Bone(SkRatPoint* joint1, double p0, double p1, double p2, double p3, double p4, double p5,
       SkRatPoint* joint2);
  ~Bone() {}
  Bone(const Bone&) = delete;
  Bone& operator=(const Bone&) = delete;

  // Takes id, params and flags; the joints become into's joints of the same ids.
  // post: a joint is null when other's joint is null or into has no joint of its id
  //       (Skeleton::copy then drops the bone).
  void copy(Bone* other, Skeleton* into);
  // Hit when either joint is strictly inside the box (joints asked with word 0:
  // flags untouched, a selected joint's path shown; joint2 is not asked once
  // joint1 is hit) or the segment joint1-joint2 meets an edge of the box (both widened by 1e-7).
  // On a hit the word is ORed (XORed with 0x100000) into flags, *id = id;
  // returns 0x40, else 0. A bone with a null joint is never hit.
  int boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* id);
};

// Largest slot index accepted from outside (files, callers): ids beyond it are refused.
constexpr int skeleton_max_slots = 100000;

// Owns every joint and bone in its slots. Invariants: id == slot index; every
// bone's two joints are distinct, non-null joints of this skeleton.
class Skeleton {
public:
  std::vector<Bone*> bones;         // owned; a slot may be null
  std::vector<SkRatPoint*> joints;  // owned; a slot may be null

  Skeleton() {}
  // That many empty slots (each count kept within 0 .. skeleton_max_slots).
  Skeleton(int numJoints, int numBones);
  explicit Skeleton(Skeleton* s);
  ~Skeleton();
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  void clearAll();
  // Setters take ownership: an element they refuse is deleted. Passing an element
  // already in its slot does nothing; one already held in another slot (found by
  // pointer, not by its id) stays there and is neither stored again nor deleted.
  // addPoint: refuses (deletes j) an id < 0 or >= skeleton_max_slots; a null j is
  // ignored. A previous occupant is deleted after every bone using it has been
  // re-pointed to j.
  void addPoint(int id, SkRatPoint* j);
  // addBone: refuses (deletes b, returns 0) a null or repeated joint, a joint not
  // held in this skeleton's joint slots, a pair that another bone already joins
  // in either order, and an id < 0 or >= skeleton_max_slots. Returns 1 when b is
  // stored (0 when b is held in another slot).
  int addBone(int id, Bone* b);
  // addPath: gives joint id the path p (its previous path deleted), returns 1;
  // refuses (deletes p, returns 0) an id outside the joint slots or an empty slot.
  // A p owned by another joint stays with it: returns 0, nothing deleted.
  int addPath(int id, Path* p);
  // Null for an id outside the slots; an empty slot also prints a diagnostic.
  SkRatPoint* getPoint(int id);
  Bone* getBone(int id);
  void updateIDs();
  // Mirrors s (joints first, then bones re-linked by joint id); copy(this) is a no-op.
  // Copied elements take their slot index as id. A bone that cannot be linked to
  // two distinct joints here (a null joint, an id with no joint, both ends the
  // same joint) leaves its slot empty.
  void copy(Skeleton* s);
  void deleteElements(unsigned word);
  void addFlag(unsigned word);
  void deFlag(unsigned word);
  int boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* id);
  void transform(double x, double y, double a, double b, unsigned word);
  void printInfo();
};

// Fills a skeleton with elements just made (held nowhere), as a file lists
// them: joints, then bones, then paths. Each call does what the skeleton's
// addPoint, addBone or addPath does for such an element, with the same
// refusals, in constant time: those search the slot lists for the element
// and its joints, and addBone every bone for its pair, which makes a rig of
// n elements cost n^2.
class SkeletonFiller {
public:
  explicit SkeletonFiller(Skeleton* s) : s_(s) {}
  void addPoint(int id, SkRatPoint* j);
  // b's joints must be this skeleton's (or null), placed by this filler.
  int addBone(int id, Bone* b);
  int addPath(int id, Path* p);

private:
  Skeleton* s_;
  // The slot of the bone joining each pair of joint slots, keyed by
  // lower slot x 2^32 + higher slot.
  std::unordered_map<long long, int> pairs_;
};

#include "skeleton_fit.h"  // per-bone least-squares joint estimates (skeleton_fit.cpp)
