// Shape blending: two key drawings of one line get the same number of knots at
// corresponding places, and any curve between two such curves is a blend.
//
// - Each curve is cut into short pieces of at most a common length; every node
//   records its arc length, the tangent turn of the piece ending there and, at a
//   corner (triple knot), the corner angle.
// - A dynamic program over the grid of node pairs (i of the first curve, j of the
//   second) finds the cheapest chain of steps turning one chain of pieces into
//   the other; a step's work is stretching plus bending (Sederberg and Greenwood,
//   "A physically based approach to 2-D shape blending", 1992).
// - Along the cheapest path every joint of one curve is mapped linearly onto the
//   other and inserted there as a knot, so knots pair up; insertion keeps shapes.
// - When that fails, knots are merged by nearest normalised value.
// - Two curves with the same knot vector (a key copied and edited) skip all
//   of it: their control points already pair one to one.
// - BSpline::interpolate blends two curves of equal knot counts, linearly in the
//   control points or relative to the bones of a skeleton.
//
// Files: blend_measure.cpp (segment measures), blend_correspondence.cpp (cutting,
// work, dynamic program, merge), blend_interpolate.cpp (BSpline::interpolate).
// None of it is re-entrant: the node arrays (blendWorkspace) and the weights
// (blendSettings) are globals.
#pragma once

#include <cstdint>

#include "bezcurve.h"
#include "bspline.h"

// How a curve is tweened between two key curves.
enum InterpMode : int {
  INTERP_LINEAR = 0,    // control points blended linearly
  INTERP_PLAIN = 1,     // the same
  INTERP_SKELETAL = 2,  // control points placed relative to the bones of a skeleton
};

// One node of a curve cut into pieces: a curve of n pieces has nodes 0 .. n,
// node k closing piece k. Lengths in scene units, angles in radians (signed).
struct curveseg {
  int knotIndex = 2;  // 2 for node 0; else index of the knot ending its span (span index + 3)
  int isJoint = 0;    // 1 for node 0 and the node ending every span but the last
  double t = 0.0;     // knot parameter of the node
  int kind = 0;       // 1 node 0 or a single-knot joint, 2 double knot, 3 triple knot (corner)
  double pieceAngle = 0.0;   // tangent turn over the piece ending here (bezAng)
  double pieceLength = 0.0;  // length of that piece (bezLength)
  double nodeAngle = 0.0;    // corner angle at a triple-knot joint, 0 elsewhere
  double arcLength = 0.0;    // curve length from node 0 to here
};

// One cell (i, j) of the work grid: node i of the first curve matched with node j
// of the second, and the cheapest path found to it.
struct element {
  int16_t prevI = -1, prevJ = -1;  // cell the path came from; -1 for none
  double work = 1e11;              // total: stretching + curve bending + node bending
  double stretchWork = 1e11;
  double curveBendWork = 1e11;
  double nodeBendWork = 1e11;
};

constexpr int blend_max_nodes = 1000;  // per curve, so at most 999 pieces
// Cells of the largest grid (999 pieces against 999): the default bound.
constexpr double blend_max_cells = double(blend_max_nodes) * blend_max_nodes;

// Weights and settings of the correspondence, with their defaults. Every
// sameNumberKnots starts from the defaults: blendSettings = BlendSettings().
struct BlendSettings {
  double wl = 1.0;              // stretching weight
  double wca = 4.0;             // bending weight along a piece
  double wna = 5.0;             // bending weight at a node
  double expAngleN = 2.0;       // exponent of the node-bending difference
  double bandWidth = 100.0;     // percent of the grid searched around the diagonal
  double max_seg_length = 0.5;  // factor of the maximum piece length
  int nprev = 5;                // number of moves
  int peeka[5] = {1, 0, 1, 2, 1};  // pieces of the first curve one move advances
  int peekb[5] = {0, 1, 1, 1, 2};  // pieces of the second curve
};
extern BlendSettings blendSettings;

// The nodes of the first and second curve of the current correspondence: the
// scratch the correspondence owns (about 128 KB, so cutting allocates nothing).
struct BlendWorkspace {
  curveseg sega[blend_max_nodes];
  curveseg segb[blend_max_nodes];
};
extern BlendWorkspace blendWorkspace;

// The settings and node arrays under their own names.
extern double& wl;
extern double& wca;
extern double& wna;
extern double& expAngleN;
extern double& bandWidth;
extern double& max_seg_length;
extern int& nprev;
extern int (&peeka)[5];
extern int (&peekb)[5];
extern curveseg (&sega)[blend_max_nodes];
extern curveseg (&segb)[blend_max_nodes];

// Segment measures (blend_measure.cpp). The cubic is evaluated from the raw
// control points (weights ignored).
// Sum of the 100 chords between the points at t0 + (i / 100)(t1 - t0), i = 0 .. 100.
double bezLength(BezCurve* seg, double t0, double t1);
// Signed turn (radians) of the tangent direction
// T(t) = (P1 - P0)(1 - t)^2 + 2t(1 - t)(P2 - P1) + t^2 (P3 - P2) from t0 to t1:
// the sum of findAngle over 4 equal sub-ranges (a turn beyond pi is measured
// whole), with T in units of the control polygon's length (a direction vanishes
// relative to the segment's size). 0 for a segment no longer than rounding
// (a polygon below 1e-9 of its largest coordinate).
double bezAng(BezCurve* seg, double t0, double t1);
// Angle at P2 between P1 - P2 and P3 - P2: atan2(cross, dot); 0 when
// cross^2 + dot^2 < 1e-6 (a vanishing direction has no angle).
double findAngle(double x1, double y1, double x2, double y2, double x3, double y3);
// Turn at P2 from P2 - P1 to P3 - P2: atan2(cross, dot); 0 when cross^2 + dot^2 < 1e-6,
// the cut-off of directions given in units of a segment's size (tangents, handles).
double tangentTurn(double x1, double y1, double x2, double y2, double x3, double y3);

// Cost terms (blend_correspondence.cpp); a vanishing denominator gives 0.
// wl (a - b)^2 / (a + b), a and b the lengths covered on the two curves.
double findStretchingCostArc3(double a, double b);
// wca (aa - ab)^2 / (la + lb), la, lb the lengths and aa, ab the tangent turns.
double findBendingCostOnCurve3(double la, double lb, double aa, double ab);
// wna |a - b|^expAngleN.
double findPlasticBendingCostAtNode(double a, double b);

// The maximum piece length of `curve` matched with `other` (scene units, always
// > 0): max_seg_length / 12 x the largest x or y spread of both curves' control
// points (a 24th of it with the default 0.5), times the curve's share of size
// (its control polygon's length over the longer of the two), so that similar
// curves are cut alike; never below a share of its arc length that keeps it
// within 10 pieces per control point and 999 in all (one piece per span at
// least), nor below 1e-3.
double maxPieceLength(BSpline* curve, BSpline* other);
// Cuts a curve into pieces of parameter-equal length, at most maxLength long per
// span (floor(S / maxLength) + 1 pieces, a quotient within 1e-9 below a whole
// number counting as whole), into nodes[0 .. *count].
// Returns 1; 0 when the curve has no span, maxLength is not a positive finite
// length, or the curve would need more than blend_max_nodes - 1 pieces.
int preProcessSegments(BSpline* curve, curveseg* nodes, int* count, double maxLength);
// Work of one step from node pair (a0, b0) to (a1, b1), a0 <= a1, b0 <= b1, not
// both equal; the stretching, curve-bending and node-bending parts go to s, cb, nb.
double findWorkBetweenTwoNodesOnGraph(curveseg* A, curveseg* B, int a0, int b0, int a1, int b1,
                                      double* s, double* cb, double* nb);
// pre: grid has nA + 1 rows of nB + 1 cells, 1 <= nA, nB < blend_max_nodes.
// Fills the grid, then inserts knots along the cheapest path into curveA and
// curveB. No path passes a cell pairing a joint inside one curve with an end of
// the other (no knot could partner the joint); among paths of equal work
// (within rounding) a cell keeps the diagonal move. Returns the work of the
// path (in single precision), or -1 when a knot insertion was refused or no
// path reaches cell (0, 0); the curves may then hold some inserted knots.
double discreteArc3(curveseg* A, curveseg* B, int nA, int nB, element** grid, BSpline* curveA,
                    BSpline* curveB);
// The steps of sameNumberKnots before its fallback: piece length, cutting into
// sega and segb, grid and dynamic program. Returns the path's work (>= 0), or -1
// ("Allocation Error\n" on stderr when the grid cannot be allocated); after -1
// the curves may hold some inserted knots. A grid over maxCells cells is not
// filled: both piece lengths grow by one factor until it fits, and when even
// one piece per span does not, the call returns -1 with the curves untouched.
double correspondKnots(BSpline* a, BSpline* b, double maxCells = blend_max_cells);
// Cells of the grid correspondKnots(a, b) fills unbounded: 0 when it fills
// none (same knots, a curve without spans, a curve over 999 pieces).
double correspondenceCells(BSpline* a, BSpline* b);
// Fallback: the curve with fewer knots receives the inner knots of the other
// that no knot of its own claimed (nearest normalised value). Nothing when the
// counts are equal, either curve has no span, or a last knot is not positive.
void mergeBSplines(BSpline* a, BSpline* b);
// Whether a and b have the same knot vector: the same count and every knot
// equal within rounding (1e-9 of the largest knot magnitude, at least 1e-9).
bool hasSameKnots(const BSpline* a, const BSpline* b);
// Gives both curves the same knot count in place, shapes unchanged. Curves with
// the same knot vector (a key copied and edited) stay paired one to one,
// control point for control point, untouched. Others try the correspondence,
// then the merge (both curves restored first); false when the counts still
// differ. maxCells bounds the correspondence's grid (see correspondKnots).
bool sameNumberKnots(BSpline* a, BSpline* b, double maxCells = blend_max_cells);
