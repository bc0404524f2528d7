// A rational cubic B-spline stroke whose control points carry a weight and a
// width: the ink line of a clean-up key frame and the curve of a motion path.
//
// Knot convention: the knot vector has no phantom end knots. n knots give
// n - 2 control points and n - 5 spans; span i runs from knots[i + 2] to
// knots[i + 3]. Curves made by the system start 0, 0, 0 and end with their last
// knot three times. A curve with fewer than 6 knots (including the emptied
// state of setNumKnots(-1)) has no spans, and every routine treats it so.
#pragma once

#include <vector>

#include "bezcurve.h"
#include "values.h"

class Bone;
class Skeleton;
enum InterpMode : int;  // blend.h

// One control point of a BSpline.
struct BSRatPoint {
  double x = 0.0, y = 0.0, z = 0.0, weight = 1.0, width = 1.0;
  unsigned flags = 0;  // 0x4000 selected
  // Coordinates relative to the nearest bone in the first and second key frame
  // of the pair being tweened.
  double alongA = 0.0, acrossA = 0.0, alongB = 0.0, acrossB = 0.0;
  int boneId = -1;  // nearest bone, -1 for none

  // Takes the geometric fields of another point (position, weight, width);
  // flags and bone data stay, as every edit keeps them at their index.
  void copyShape(const BSRatPoint& from) {
    x = from.x;
    y = from.y;
    z = from.z;
    weight = from.weight;
    width = from.width;
  }
};

constexpr int bspline_min_capacity = 16;

class BSpline {
public:
  double* knots;            // owned, knotCapacity slots
  int depth = 0;            // elevation index
  int id = -1;              // index in the key frame's curve list
  std::vector<int> boneIds; // bones the curve is attached to, each once
  BSRatPoint* points;       // owned, knotCapacity slots
  int value = 0;            // stored, copied, saved and loaded; read by nothing else
  unsigned flags = 0;
  Color lineColor{0, 0, 0, 255};
  Color fadeColor{255, 255, 255, 255};
  double fadeFactor = 1.0;
  double fullWidth = 1.0;
  double endWidth = 0.0;
  SimplePoint3D* segPts;    // owned polyline buffer
  int numSegPts = 0;
  int segPtsCapacity = 16;
  int degree = 3;
  int numKnots = 0;
  int knotCapacity = bspline_min_capacity;
  int dirty = 1;
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;
  BezCurve* bezList = nullptr;  // owned: the regular segments in order

  BSpline();
  // numKnots knots, all 0. A degree other than 3 or 5 knots or fewer print a
  // diagnostic and construction goes on (as a cubic; a negative count gives 0 knots).
  BSpline(int degree, int numKnots);
  explicit BSpline(BSpline* other);
  ~BSpline();
  BSpline(const BSpline&) = delete;
  BSpline& operator=(const BSpline&) = delete;

  void copy(BSpline* other);
  // Grows the storage by doubling as needed; a negative n empties the curve.
  // post: bspline_min_capacity <= knotCapacity and numKnots < knotCapacity.
  void setNumKnots(int n);
  void setPoint(int i, double x, double y, double z, double w, double width);
  void setPoint(int i, double x, double y);
  void makeLine(double x0, double y0, double x1, double y1);

  void calcBBox();
  void getBoundingBox(double* x0, double* y0, double* x1, double* y1);
  void updateBez(int force);
  // 1 regular, 2 degenerate (an empty span; the points unformable there are
  // filled from their neighbours), 0 when span i does not exist (i < 0 too).
  int getBezier(int i, BezCurve* seg);
  SimplePoint3D* getSegPts(double scale, int* count);
  // Point at knot parameter k; 0 (outputs untouched) when the span there is not regular.
  int getXYFromT(double* x, double* y, double k);
  void getXYFromGrevilleAbscissa(double* x, double* y, int i);

  // Boehm insertion of one knot; returns its index, or -1 (curve unchanged):
  // k outside (0, last knot) is reported; too near an open end is refused.
  int insertKnot(double k);
  // Splits at k; this curve keeps the part before k, second receives the rest.
  // k is raised to multiplicity 3 only (an existing knot is inserted 3 - m times);
  // at a run of m > 3 knots the second curve starts at the right-hand limit.
  void subdivide(double k, BSpline* second);
  void swap();
  void stretch(double ax, double ay, double bx, double by);
  // Transform word 0x2000000 moves by (c - a, d - b), 0x8000000 rotates about
  // (a, b) by c radians, 0x4000000 scales about (a, b) by c in x and d in y;
  // with 0x4000 only a selected curve changes.
  void transform(double a, double b, double c, double d, unsigned word);
  // Widths from each point's Greville abscissa; never below min(fullWidth, endWidth).
  void taperWidth(double startFraction, double endFraction, double fullWidth, double endWidth);
  int getWarpValuesFromXYT(double x, double y, double k, double radius, int* i1, int* i2,
                           double* w, bool widthMode);
  void warp(int i1, int i2, double w, double dx, double dy, int widthMode);

  int boundBoxIntersect(double x0, double y0, double x1, double y1);
  int boxSelect(double x0, double y0, double x1, double y1, unsigned word, int* index);

  void addBone(int boneId);
  void removeBone(int boneId);
  void copyBoneList(std::vector<int>& ids);
  Bone* getClosestBone(int i, Skeleton* skeleton);
  // The same search over `ids` in place of boneIds (see searchableBones).
  Bone* getClosestBone(int i, Skeleton* skeleton, const std::vector<int>& ids);
  // boneIds as the nearest-bone search needs them: each id once, in the order
  // of its first place, without ids of no bone or of an invalid bone of
  // `skeleton` (the search skips those). The search over it finds what it
  // finds over boneIds, for the cost of the distinct bones.
  std::vector<int> searchableBones(Skeleton* skeleton) const;

  // In-between (blend_interpolate.cpp): this curve becomes the blend of a and b at
  // t (0 gives a, 1 gives b). 0, nothing changed, for a null curve or different
  // knot counts; else 1.
  int interpolate(BSpline* a, BSpline* b, double t, Skeleton* skeleton, InterpMode mode);

  // Stroke fitting (bspline_fit.cpp).
  int fitToPointList(SimplePoint3D* pts, int count, double tolerance);
  // 1 whole chain merged (*list null), 2 stopped at a break (*list at it), 0 bad input.
  int bezToBspline(BezCurve** list);
  // Signed turn from the handle direction P1 -> P2 to P2 -> P3 at a join of fitted
  // segments, atan2(cross, dot); 0 when cross^2 + dot^2 < 1e-11, the cut-off of short
  // control-point steps.
  static double handleTurn(double x1, double y1, double x2, double y2, double x3, double y3);
};

// Stroke fitting (bspline_fit.cpp): the chain of fitted segments in point order.
int getBeziersFromPointListRecursive(BezCurve** list, SimplePoint3D* pts, int count,
                                     double tolerance);
void getBeziersFromPointListRecursiveHelp(BezCurve** list, SimplePoint3D* pts, int count,
                                          int first, int last, double tolerance);
