// The bone rig of a clean-up key frame: joints (SkRatPoint) and bones (Bone) in
// two slot lists that never compact (an element's id is its slot index), and the
// motion paths (Path) along which joints travel between key frames.
#pragma once

#include <vector>

#include "bspline.h"

// A joint's motion path: an owned curve evaluated at a parameter 0..1 mapped to
// its knot range (t x last knot). A new path is the line (0, 0) - (1, 1).
class Path {
public:
  BSpline* curve;          // owned, never null
  unsigned flags = 0;      // 0x4000 selected, 0x10000 hidden
  Path* subPath = nullptr; // owned; always null in this system

  Path();
  explicit Path(BSpline* c);  // takes ownership of c
  ~Path();
  Path(const Path&) = delete;
  Path& operator=(const Path&) = delete;

  int getXYFromT(double* x, double* y, double t);
  void makeLine(double x1, double y1, double x2, double y2);
  // The own curve becomes a copy of the argument's; the argument stays with the caller.
  void copyPath(Path* p);
  void copyPath(BSpline* c);
};

class SkRatPoint {
public:
  double x = 0.0, y = 0.0, z = 0.0;
  double weight = 1.0, width = 1.0;
  int id = -1;
  unsigned flags = 0;     // 0x4000 selected, 0x20000 locked, 0x40000 invalid
  Path* path = nullptr;   // owned, null when the joint has none

  SkRatPoint() {}
  SkRatPoint(double x, double y, double z, double weight, double width);
  explicit SkRatPoint(SkRatPoint* other);  // copy(other, 1)
  ~SkRatPoint();
  SkRatPoint(const SkRatPoint&) = delete;
  SkRatPoint& operator=(const SkRatPoint&) = delete;

  // Takes id, position and flags; with mode 1 the motion path too.
  void copy(SkRatPoint* other, int mode);
  int boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* id);
};

class Bone {
public:
  SkRatPoint* joint1 = nullptr;  // not owned
  SkRatPoint* joint2 = nullptr;  // not owned
  int id = -1;
  double params[6] = {};
  unsigned flags = 0;  // 0x4000 selected, 0x20000 locked, 0x40000 invalid

  Bone() {}
  Bone(SkRatPoint* joint1, double p0, double p1, double p2, double p3, double p4, double p5,
       SkRatPoint* joint2);
  ~Bone() {}
  Bone(const Bone&) = delete;
  Bone& operator=(const Bone&) = delete;

  // Takes id, params and flags; the joints become into's joints of the same ids.
  void copy(Bone* other, Skeleton* into);
  int boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* id);
};

// Largest slot index accepted from outside (files, callers): ids beyond it are refused.
constexpr int skeleton_max_slots = 100000;

class Skeleton {
public:
  std::vector<Bone*> bones;         // owned; a slot may be null
  std::vector<SkRatPoint*> joints;  // owned; a slot may be null

  Skeleton() {}
  Skeleton(int numJoints, int numBones);
  explicit Skeleton(Skeleton* s);
  ~Skeleton();
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  void clearAll();
  // Setters take ownership; an element they refuse is deleted.
  void addPoint(int id, SkRatPoint* j);
  int addBone(int id, Bone* b);
  int addPath(int id, Path* p);
  SkRatPoint* getPoint(int id);
  Bone* getBone(int id);
  void updateIDs();
  void copy(Skeleton* s);
  void deleteElements(unsigned word);
  void addFlag(unsigned word);
  void deFlag(unsigned word);
  int boxSelect(double x1, double y1, double x2, double y2, unsigned word, int* id);
  void transform(double x, double y, double a, double b, unsigned word);
  void printInfo();
};
