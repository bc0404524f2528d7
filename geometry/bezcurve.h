// A rational cubic Bezier segment whose control points carry a weight and a
// stroke width. Used as a span of a B-spline stroke, as a segment produced by
// stroke fitting, and as a key frame's timing curve on the unit square.
//
// Caches (rebuilt lazily behind `dirty`): the power-basis expansion, the
// bounding box and a polyline of 4 to 100 points whose density follows the view
// scale. Boxes are always given as (min x, min y, max x, max y).
#pragma once

#include <vector>

#include "values.h"

class BSpline;

// One control point of a segment: made as 0, 0, 0, 1, 1.
struct BezPoint {
  double x = 0.0, y = 0.0, z = 0.0, weight = 1.0, width = 1.0;
};

// Join kinds of makeContinuous. The underlying type is fixed so that any int is a
// valid value: other values move the handles and leave the joint.
enum Continuity : int {
  JOIN_TANGENT = 0,   // move the joint onto the line of its two handles
  JOIN_MIDPOINT = 1,  // put the joint at the middle of its two handles
};

constexpr int bez_max_seg_pts = 100;

// A box in scene units, minimum and maximum corners.
struct ViewBox {
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
};

class BezCurve {
public:
  int degree = -1;       // -1 empty, 3 in use
  int depth = 0;         // copied from the owning stroke
  int segIndex = -1;     // span of the owner: knots[segIndex + 2] .. knots[segIndex + 3]
  int startIndex = 0;    // first stroke point this segment was fitted to
  BezCurve* next = nullptr;  // owned: the rest of the chain
  BSpline* owner = nullptr;  // not owned
  BezPoint points[4];
  // Coefficients of t^3, t^2, t, 1 of four cubics, in this order:
  // x * weight, y * weight, weight, width (width is not weighted).
  // power[4 * c + k], c in 0..3 (xw, yw, w, width), k in 0..3 (t^3 .. 1).
  double power[16] = {};
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  double lastScale = 1.0;
  int dirty = 1;
  int segCount = 20;
  // owned: the polyline, made at its first build with segCount slots and
  // grown when a build needs more (null before): a segment never drawn, such
  // as a key frame's timing curve, holds no polyline, and a straight span of
  // a long stroke holds its 4 points, not 100.
  SimplePoint3D* segPts = nullptr;
  int segCapacity = 0;  // slots of segPts

  BezCurve();
  // Deletes the chain behind this segment (iteratively) and the polyline.
  ~BezCurve();
  BezCurve(const BezCurve&) = delete;
  BezCurve& operator=(const BezCurve&) = delete;

  void setPoint(int i, double x, double y, double z, double w, double width);
  void setPoint(int i, double x, double y, double z, double w);
  // x, y, z, weight, width of the four points in order.
  void setPoints(const double (&v)[20]);
  // x, y, z, weight of the four points in order; widths unchanged.
  void setPoints(const double (&v)[16]);
  // A quadratic's three points Q0, Q1, Q2 (x, y, z, weight, width each) stored as
  // its exact cubic: the degree raise of the rational quadratic, blending the
  // homogeneous points (w x, w y, w z, w) by P1 = Q0 / 3 + 2 Q1 / 3,
  // P2 = 2 Q1 / 3 + Q2 / 3 (P0 = Q0, P3 = Q2) and the widths alike. With equal
  // weights this is the same blend of x, y and z themselves.
  void setPointsFromDeg2(const double (&q)[15]);
  void makeLine(double x0, double y0, double width0, double x1, double y1, double width1);
  void makeLine(double x0, double y0, double x1, double y1);

  // scale > 0 recounts the polyline for that view scale; dirty rebuilds every cache.
  void update(double scale);
  void forceUpdate();
  SimplePoint3D* getSegPts(double scale, int* count);
  // The polyline of getSegPts at the scale as it shows in a view
  // (bezcurve_view.cpp): the same points (count, parameters and values),
  // except that a stretch lying wholly farther than `reach` outside the view
  // keeps only its end points. Appends the points kept to out and returns how
  // many; the segment's own caches are neither read nor built. params, when
  // given, receives each point's segment parameter as getSegPts's point i
  // has it, i / (count - 1).
  int getViewSegPts(double scale, const ViewBox& view, double reach,
                    std::vector<SimplePoint3D>* out,
                    std::vector<double>* params = nullptr) const;
  // Points of the polyline at a view scale: 4 to 100, from the largest second
  // difference of the control values.
  static int polylineCount(const BezPoint (&p)[4], double scale);
  void getXYFromT(double* x, double* y, double t);
  // Knot parameter of the owner at segment parameter t; -1 without an owner.
  double getBSplineTValue(double t);

  int boundBoxIntersect(double x0, double y0, double x1, double y1);
  int getBoxIntersect(double x0, double y0, double x1, double y1);
  // Whether the infinite line through (x1, y1), (x2, y2) meets the segment for a t
  // in 0..1. roots must hold 3 values; *count receives how many were found.
  // 1 with *count 0: the segment lies on the line (within 1e-7), no roots.
  // 0 with *count 0: a degree other than 3, or two points closer than 1e-7 (no line).
  int getLineIntersectImp(double x1, double y1, double x2, double y2, double* roots, int* count);
  // pre: x0 <= x1 and y0 <= y1. Crossings with the segment's own line whose
  // point lies in the segment's box widened by 1e-7; a curve lying on that line
  // meets the segment when the extents overlap. A segment shorter than 1e-7 takes
  // the diagonal of its widened box as its line.
  int getLineSegmentIntersectImp(double x0, double y0, double x1, double y1, double* roots,
                                 int* count);
  void printInfo();

  // Stroke fitting (bspline_fit.cpp).
  // Fits points first..last with a quadratic through both end points, stored as
  // its exact cubic; -1 when every point is within tol, else the split index.
  int fitToPointListDeg2(SimplePoint3D* pts, int first, int last, double tol);
  // Largest distance between a point and the curve at the point's chord-length
  // parameter params[i - first] * invTotal; *splitIndex receives where to split.
  double getError(SimplePoint3D* pts, int first, int last, double* params, double invTotal,
                  int* splitIndex);

  // Cache builders, run by update().
  void calcPowerBasis();
  void calcNumSegPts(double scale);
  void createSegPts();
  // Makes segPts hold at least segCount slots (new ones at SimplePoint3D's
  // default values, the old ones dropped).
  void ensureSegPts();
  void calcBBox();
};

// Adjusts the join of a's end and b's start (the same joint J, handles a.P2 and
// b.P1). maxJointMove is the largest distance the joint may move; a join that
// would move it further is left as it is (a corner). Returns b, or null when
// nothing was done.
BezCurve* makeContinuous(BezCurve* a, BezCurve* b, Continuity c, double maxJointMove);
