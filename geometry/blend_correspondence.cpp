// Knot correspondence of two curves by least work (Sederberg and Greenwood 1992).
//
// - Curves with the same knot vector (a key copied and edited) are already
//   paired span for span and are left as they are.
// - Cutting: every span becomes floor(S / L) + 1 pieces of equal parameter length
//   (S its length, L each curve's share of a length common to both, a 24th of
//   their spread, so that similar curves are cut alike); spans shorter than
//   1e-4 in parameter after a joint are skipped into a double or triple knot.
// - Work of a step between node pairs: stretching wl (LA - LB)^2 / (LA + LB) plus
//   bending along the pieces the step covers, walked together by relative arc
//   position, plus bending at the nodes met.
// - Grid cell (i, j) holds the cheapest path from (0, 0) over five moves
//   (1, 0), (0, 1), (1, 1), (2, 1), (1, 2); ties within rounding go to (1, 1).
//   A cell pairing a joint with the other curve's end is never reached: no knot
//   could partner that joint.
// - Backtrack: straight runs of the path that keep within one span map the joints
//   of each curve linearly onto the other, where they are inserted as knots.
// - Fallback: knots merged by nearest normalised value.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "blend.h"

BlendSettings blendSettings;
BlendWorkspace blendWorkspace;

double& wl = blendSettings.wl;
double& wca = blendSettings.wca;
double& wna = blendSettings.wna;
double& expAngleN = blendSettings.expAngleN;
double& bandWidth = blendSettings.bandWidth;
double& max_seg_length = blendSettings.max_seg_length;
int& nprev = blendSettings.nprev;
int (&peeka)[5] = blendSettings.peeka;
int (&peekb)[5] = blendSettings.peekb;
curveseg (&sega)[blend_max_nodes] = blendWorkspace.sega;
curveseg (&segb)[blend_max_nodes] = blendWorkspace.segb;

namespace {

constexpr int max_pieces = blend_max_nodes - 1;
constexpr double zero_length = 1e-12;       // scene units: below it a length divides nothing
constexpr double min_piece_length = 1e-3;   // scene units: floor of the piece length
constexpr double empty_span = 1e-4;         // knot parameter: a shorter span after a joint is skipped
constexpr double node_offset = 0.001;       // relative position: nodes this close coincide
constexpr double unreached_work = 1e11;     // a cell no finite path reaches
constexpr double no_distance = 2.0;         // above any distance of normalised knots
constexpr double whole_quotient = 1e-9;    // span length / piece length: slack below a whole number
constexpr double same_work = 1e-12;         // per unit of arc length: works this close are equal
constexpr double same_knot = 1e-9;          // of the largest knot magnitude: knots this close are equal
// The common piece length is max_seg_length x spread / spread_pieces (a 24th
// of the spread). Pieces of half the spread pair a long wavy key with its
// redrawn copy only at their span ends, and the knots mapped between them
// slide the in-between off the keys' average by up to a sixth of the shape's
// half-width; a 24th keeps that within a few percent, and spans already
// shorter than that stay one piece each, so the grid grows little.
constexpr double spread_pieces = 12.0;
// A curve is cut into at most this many pieces per control point it holds
// (and never more than 999). Drawn strokes, scribbles and corners included,
// take at most 8 per point; a line drawn forth and back across a wide
// drawing would otherwise take up to 999 pieces for a few dozen points, and
// the grid of a pair grows with the square of the pieces.
constexpr int pieces_per_point = 10;

int spanCount(const BSpline* c) { return c->numKnots - 5; }

// Parameter range covered by spans: knots[2] .. knots[n - 3].
double firstKnot(const BSpline* c) { return c->knots[2]; }
double lastKnot(const BSpline* c) { return c->knots[c->numKnots - 3]; }

// Total of the span lengths (bezLength over each whole span).
double arcLength(BSpline* c) {
  BezCurve seg;
  double total = 0.0;
  for (int i = 0; i < spanCount(c); i++) {
    c->getBezier(i, &seg);
    total += bezLength(&seg, 0.0, 1.0);
  }
  return total;
}

// Total of the spans' Bezier control polygon lengths: an upper bound of
// arcLength that scales exactly with the curve.
double polygonLength(BSpline* c) {
  BezCurve seg;
  double total = 0.0;
  for (int i = 0; i < spanCount(c); i++) {
    c->getBezier(i, &seg);
    const BezPoint* p = seg.points;
    for (int k = 0; k < 3; k++) total += std::hypot(p[k + 1].x - p[k].x, p[k + 1].y - p[k].y);
  }
  return total;
}

void growSpread(const BSpline* c, double* spread) {
  int n = c->numKnots - 2;
  if (n < 1) return;
  double x0 = c->points[0].x, x1 = x0, y0 = c->points[0].y, y1 = y0;
  for (int i = 1; i < n; i++) {
    x0 = std::min(x0, c->points[i].x);
    x1 = std::max(x1, c->points[i].x);
    y0 = std::min(y0, c->points[i].y);
    y1 = std::max(y1, c->points[i].y);
  }
  *spread = std::max({*spread, x1 - x0, y1 - y0});
}

// The most pieces a curve may be cut into: pieces_per_point per control
// point, at most 999.
int pieceCap(const BSpline* c) {
  long long byPoints = pieces_per_point * static_cast<long long>(std::max(c->numKnots - 2, 0));
  return static_cast<int>(std::min<long long>(max_pieces, byPoints));
}

// A curve's piece length: its share of the common length, raised where the
// curve would need more pieces than its cap (its polygon length given).
double ownPieceLength(BSpline* c, double share, double polygon) {
  double length = share;
  // Each span takes floor(S / L) + 1 pieces, so L >= arc / (cap - spans) keeps
  // the curve within its cap; the factor absorbs rounding of the quotient.
  int spans = spanCount(c);
  int cap = pieceCap(c);
  if (spans >= 1 && spans < cap) {
    double room = (cap - spans) / (1.0 + 1e-9);
    // A span's chord sum is at most its control polygon's length, so when the
    // polygons already fit, the 100-chord lengths cannot raise L.
    if (polygon * (1.0 + 1e-12) / room > length)
      length = std::max(length, arcLength(c) / (cap - spans) * (1.0 + 1e-9));
  }
  if (!(length >= min_piece_length)) length = min_piece_length;  // also a NaN spread
  return length;
}

// The piece lengths of a and b (see maxPieceLength). Each curve's share of the
// common length follows its own size, so that a span and its scaled copy in
// the other key are cut alike.
void pieceLengths(BSpline* a, BSpline* b, double* lengthA, double* lengthB) {
  double spread = 0.0;
  growSpread(a, &spread);
  growSpread(b, &spread);
  double common = blendSettings.max_seg_length * spread / spread_pieces;
  double polygonA = polygonLength(a), polygonB = polygonLength(b);
  double most = std::max(polygonA, polygonB);
  double shareA = most > 0.0 ? common * polygonA / most : common;
  double shareB = most > 0.0 ? common * polygonB / most : common;
  *lengthA = ownPieceLength(a, shareA, polygonA);
  *lengthB = ownPieceLength(b, shareB, polygonB);
}

// Node 0: the start of the first span, a joint of kind 1.
void startNode(curveseg* node, double t) {
  *node = curveseg();
  node->t = t;
  node->knotIndex = 2;
  node->isJoint = 1;
  node->kind = 1;
}

// Appends the m pieces of span q (knots[q] .. knots[q + 1]) after node *count;
// spanLength is bezLength(seg, 0, 1), the length of a span cut in one piece.
void addSpanPieces(BSpline* c, BezCurve* seg, int q, int m, double spanLength, curveseg* nodes,
                   int* count) {
  double k0 = c->knots[q], k1 = c->knots[q + 1];
  for (int p = 0; p < m; p++) {
    double u0 = double(p) / m, u1 = double(p + 1) / m;
    curveseg& prev = nodes[*count];
    curveseg& node = nodes[*count + 1];
    node = curveseg();
    node.pieceLength = m == 1 ? spanLength : bezLength(seg, u0, u1);
    node.arcLength = prev.arcLength + node.pieceLength;
    node.pieceAngle = bezAng(seg, u0, u1);
    node.t = k0 + (k1 - k0) * (p + 1) / m;
    node.knotIndex = q + 1;
    ++*count;
  }
}

// Turn at corner point p[1] from p[1] - p[0] to p[2] - p[1] (tangentTurn), with
// the handles in units of their summed length: a handle vanishes when it is
// short against the other, whatever the size of the drawing.
double cornerTurn(const BSRatPoint* p) {
  double size = std::hypot(p[1].x - p[0].x, p[1].y - p[0].y) +
                std::hypot(p[2].x - p[1].x, p[2].y - p[1].y);
  if (!(size > 0.0)) return 0.0;  // three coincident points: no direction
  return tangentTurn(0.0, 0.0, (p[1].x - p[0].x) / size, (p[1].y - p[0].y) / size,
                     (p[2].x - p[0].x) / size, (p[2].y - p[0].y) / size);
}

// The span cut after span q (not the last): the next one, or past a double
// (kind 2) or triple knot (kind 3) whose spans are empty; kind 1 otherwise.
int nextSpan(const double* k, int q, int* kind) {
  *kind = 1;
  if (k[q + 2] - k[q + 1] >= empty_span) return q + 1;
  if (k[q + 3] - k[q + 1] >= empty_span) {
    *kind = 2;
    return q + 2;
  }
  *kind = 3;
  return q + 3;
}

// Marks the node ending span q as a joint; returns the next span to cut.
int markJoint(BSpline* c, int q, curveseg* node) {
  node->isJoint = 1;
  int next = nextSpan(c->knots, q, &node->kind);
  if (node->kind == 3) node->nodeAngle = cornerTurn(c->points + q);
  return next;
}

// The lengths (bezLength over the whole span) of the spans preProcessSegments
// cuts, in order.
std::vector<double> cutSpanLengths(BSpline* c) {
  std::vector<double> lengths;
  if (c->numKnots < 6) return lengths;
  BezCurve seg;
  int last = c->numKnots - 4;
  for (int q = 2; q <= last;) {
    c->getBezier(q - 2, &seg);
    lengths.push_back(bezLength(&seg, 0.0, 1.0));
    if (q == last) break;
    int kind = 0;
    q = nextSpan(c->knots, q, &kind);
  }
  return lengths;
}

// Pieces preProcessSegments makes of spans of these lengths at piece length L;
// max_pieces + 1 when over 999 (or L is not a positive length).
long long pieceCount(const std::vector<double>& lengths, double L) {
  if (!(L > 0.0) || !std::isfinite(L)) return max_pieces + 1;
  double total = 0.0;
  for (double S : lengths) {
    total += std::floor(S / L + whole_quotient) + 1.0;
    if (!(total <= max_pieces)) return max_pieces + 1;  // also a NaN length
  }
  return static_cast<long long>(total);
}

double gridCells(long long nA, long long nB) { return double(nA + 1) * double(nB + 1); }

// The piece lengths of a and b raised by one common factor until their grid
// has at most maxCells cells (the factor keeps similar curves cut alike);
// false when even one piece a span would pass it, or either curve would take
// over 999 pieces.
bool pieceLengthsWithin(BSpline* a, BSpline* b, double maxCells, double* lengthA,
                        double* lengthB) {
  pieceLengths(a, b, lengthA, lengthB);
  if (maxCells >= gridCells(max_pieces, max_pieces)) return true;  // every grid fits
  std::vector<double> spansA = cutSpanLengths(a), spansB = cutSpanLengths(b);
  auto fits = [&](double f) {
    long long nA = pieceCount(spansA, *lengthA * f), nB = pieceCount(spansB, *lengthB * f);
    return nA <= max_pieces && nB <= max_pieces && gridCells(nA, nB) <= maxCells;
  };
  if (fits(1.0)) return true;
  long long spanCountA = static_cast<long long>(spansA.size());
  long long spanCountB = static_cast<long long>(spansB.size());
  if (gridCells(spanCountA, spanCountB) > maxCells) return false;  // one piece a span is too many
  // Past the longest span over the shorter length every span is one piece.
  double longest = 0.0;
  for (double S : spansA) longest = std::max(longest, S);
  for (double S : spansB) longest = std::max(longest, S);
  double high = 2.0 * (longest + 1.0) / std::min(*lengthA, *lengthB);
  if (!std::isfinite(high) || !fits(high)) return false;
  double low = 1.0;  // low never fits, high does
  for (int step = 0; step < 60 && high > low * (1.0 + 1e-12); step++) {
    double mid = std::sqrt(low * high);
    (fits(mid) ? high : low) = mid;
  }
  *lengthA *= high;
  *lengthB *= high;
  return true;
}

// The share of piece `node` covered by a stretch of relative length du of a step
// of length L; a piece of no length is covered whole.
double pieceShare(const curveseg& node, double L, double du) {
  if (!(node.pieceLength > zero_length)) return 1.0;
  return L * du / node.pieceLength;
}

// Relative position of node k within a step from a0 of length L; 1 at its end or
// when the step has no length.
double relativeAt(const curveseg* nodes, int a0, int k, int a1, double L) {
  if (k >= a1 || !(L > zero_length)) return 1.0;
  return (nodes[k].arcLength - nodes[a0].arcLength) / L;
}

// Node bending of a step that advances one curve only: the node angle of the
// still curve against the turn over the moving curve's nodes from + 1 .. to.
double oneSidedNodeWork(const curveseg* still, int at, const curveseg* moving, int from, int to) {
  double turn = 0.0;
  for (int m = from + 1; m <= to; m++) turn += moving[m].pieceAngle + moving[m].nodeAngle;
  return findPlasticBendingCostAtNode(still[at].nodeAngle, turn);
}

// Inserts k into c `times` times. A value at or beyond either end of the curve
// has no place inside it and is skipped; false when an insertion was refused.
bool insertInside(BSpline* c, double k, int times) {
  if (!(k > firstKnot(c)) || !(k < lastKnot(c))) return true;
  for (int r = 0; r < times; r++)
    if (c->insertKnot(k) < 0) return false;
  return true;
}

// from.t + (x - x0) / (x1 - x0) (to.t - from.t): a parameter of one curve mapped
// linearly onto the other over a run; an empty run maps to its start.
double mapParam(double x, double x0, double x1, double y0, double y1) {
  double f = x1 - x0 > 0.0 ? (x - x0) / (x1 - x0) : 0.0;
  return y0 + f * (y1 - y0);
}

bool outsideBand(int i, int j, int nA, int nB) {
  float limit = float(blendSettings.bandWidth / 100.0) * float(std::max(nA, nB)) + 1.0f;
  float diagonal = float(j) * float(nA) / float(nB);
  return limit < std::fabs(float(i) - diagonal);
}

// Whether a step of `work` replaces the best so far (`best`, reached by the
// diagonal move or not): strictly cheaper wins, the first of equals stays,
// except that the diagonal move wins ties within rounding (`noise`). Pieces
// of no length make paths of equal work, and of those only the diagonal keeps
// joints paired with joints.
bool replacesBest(double work, bool diagonal, double best, bool bestDiagonal, double noise) {
  if (diagonal) return work <= best + noise;
  if (bestDiagonal) return work < best - noise;
  return work < best;
}

// Cheapest path to cell (i, j) over the possible moves; the first possible move
// seeds the best, cheaper ones replace it (see replacesBest).
void fillCell(curveseg* A, curveseg* B, element** grid, int i, int j) {
  element& cell = grid[i][j];
  cell = element();
  bool found = false, bestDiagonal = false;
  double noise = same_work * (A[i].arcLength + B[j].arcLength);
  const BlendSettings& settings = blendSettings;
  int moves = std::min(std::max(settings.nprev, 0), 5);
  for (int k = 0; k < moves; k++) {
    int pi = i - settings.peeka[k], pj = j - settings.peekb[k];
    if (pi < 0 || pj < 0 || (pi == i && pj == j)) continue;
    double s = 0.0, cb = 0.0, nb = 0.0;
    const element& from = grid[pi][pj];
    double work = findWorkBetweenTwoNodesOnGraph(A, B, pi, pj, i, j, &s, &cb, &nb) + from.work;
    if (!std::isfinite(work)) work = unreached_work;  // a NaN would never compare
    bool diagonal = i - pi == 1 && j - pj == 1;
    if (found && !replacesBest(work, diagonal, cell.work, bestDiagonal, noise)) continue;
    found = true;
    bestDiagonal = diagonal;
    cell.prevI = int16_t(pi);
    cell.prevJ = int16_t(pj);
    cell.work = work;
    cell.stretchWork = from.stretchWork + s;
    cell.curveBendWork = from.curveBendWork + cb;
    cell.nodeBendWork = from.nodeBendWork + nb;
  }
}

// Whether cell (i, j) pairs an end of one curve with a joint inside the other.
// No knot can partner that joint (an end knot is full), so no path may pass
// through the cell.
bool pairsJointWithEnd(const curveseg* A, const curveseg* B, int i, int j, int nA, int nB) {
  bool endA = i == 0 || i == nA, endB = j == 0 || j == nB;
  bool jointA = i > 0 && i < nA && A[i].isJoint == 1 && A[i].kind > 0;
  bool jointB = j > 0 && j < nB && B[j].isJoint == 1 && B[j].kind > 0;
  return (endA && jointB) || (endB && jointA);
}

void fillGrid(curveseg* A, curveseg* B, int nA, int nB, element** grid) {
  grid[0][0] = element();
  grid[0][0].work = grid[0][0].stretchWork = 0.0;
  grid[0][0].curveBendWork = grid[0][0].nodeBendWork = 0.0;
  for (int i = 0; i <= nA; i++) {
    for (int j = i == 0 ? 1 : 0; j <= nB; j++) {
      if (outsideBand(i, j, nA, nB)) {
        grid[i][j] = element();
        grid[i][j].prevI = int16_t(i - 1);
        grid[i][j].prevJ = int16_t(j - 1);
        continue;
      }
      if (pairsJointWithEnd(A, B, i, j, nA, nB)) {
        grid[i][j] = element();  // unreached: no predecessor, work 1e11
        continue;
      }
      fillCell(A, B, grid, i, j);
    }
  }
}

// Whether the predecessors lead from (nA, nB) back to (0, 0). Every move lowers
// i + j, so the walk ends within nA + nB steps.
bool reachesOrigin(element** grid, int nA, int nB) {
  int i = nA, j = nB;
  while (i > 0 || j > 0) {
    int p = grid[i][j].prevI, q = grid[i][j].prevJ;
    if (p < 0 || q < 0 || p > i || q > j || p + q >= i + j) return false;
    i = p;
    j = q;
  }
  return true;
}

// Whether predecessor (p, q) may join a run ending at (i, j): the run stays within
// one span of one curve while the other crosses at most its next joint.
bool passesSpanTest(const curveseg* A, const curveseg* B, int i, int j, int p, int q) {
  if (A[i].knotIndex == A[p].knotIndex) return true;
  if (A[i].knotIndex - A[p].knotIndex == A[p].kind && A[p].isJoint == 1 &&
      B[j].knotIndex == B[q].knotIndex)
    return true;
  return B[j].knotIndex - B[q].knotIndex == B[q].kind && B[q].isJoint == 1;
}

// Start (i1, j1) of the straight run of the path that ends at (i, j).
// pre: (i, j) has a predecessor.
void gatherRun(const curveseg* A, const curveseg* B, element** grid, int i, int j, int* i1,
               int* j1) {
  *i1 = grid[i][j].prevI;
  *j1 = grid[i][j].prevJ;
  for (;;) {
    int p = grid[*i1][*j1].prevI, q = grid[*i1][*j1].prevJ;
    if (p < 0 || q < 0) return;
    if ((p - *i1) * (*j1 - j) - (*i1 - i) * (q - *j1) != 0) return;
    if (!passesSpanTest(A, B, i, j, p, q)) return;
    *i1 = p;
    *j1 = q;
  }
}

// Knots of one run from (i1, j1) to (i, j): the joints strictly inside each side
// mapped onto the other, and the multiplicities at the run's start made equal.
bool insertRunKnots(curveseg* A, curveseg* B, int i1, int j1, int i, int j, BSpline* curveA,
                    BSpline* curveB) {
  for (int m = i1 + 1; m < i; m++) {
    if (A[m].kind <= 0) continue;
    double k = mapParam(A[m].t, A[i1].t, A[i].t, B[j1].t, B[j].t);
    if (!insertInside(curveB, k, A[m].kind)) return false;
  }
  for (int m = j1 + 1; m < j; m++) {
    if (B[m].kind <= 0) continue;
    double k = mapParam(B[m].t, B[j1].t, B[j].t, A[i1].t, A[i].t);
    if (!insertInside(curveA, k, B[m].kind)) return false;
  }
  curveseg& a = A[i1];
  curveseg& b = B[j1];
  // A start at either curve's end (a border of the grid) pairs nothing: the
  // ends of the two curves pair with each other, and an end knot cannot take a
  // partner, so the other curve must not get one either.
  bool roomA = a.t > firstKnot(curveA) && a.t < lastKnot(curveA);
  bool roomB = b.t > firstKnot(curveB) && b.t < lastKnot(curveB);
  if (!roomA || !roomB) return true;
  if (a.isJoint != 1 && b.isJoint != 1)  // both inside a span: a new knot on each, paired
    return insertInside(curveA, a.t, 1) && insertInside(curveB, b.t, 1);
  bool ok = true;
  if (a.kind < b.kind) ok = insertInside(curveA, a.t, b.kind - a.kind);
  else if (b.kind < a.kind) ok = insertInside(curveB, b.t, a.kind - b.kind);
  a.kind = 0;
  b.kind = 0;
  return ok;
}

}  // namespace

double findStretchingCostArc3(double a, double b) {
  double sum = a + b;
  if (std::fabs(sum) < zero_length) return 0.0;  // nothing stretched
  double cost = blendSettings.wl * (a - b) * (a - b) / sum;
  if (cost < 0.0) fprintf(stderr, "cost<0:%lf %lf \n", a, b);
  return cost;
}

double findBendingCostOnCurve3(double la, double lb, double aa, double ab) {
  double sum = la + lb;
  if (std::fabs(sum) < zero_length) return 0.0;  // no length to bend over
  double cost = blendSettings.wca * (aa - ab) * (aa - ab) / sum;
  if (cost < 0.0) fprintf(stderr, "cost<0:%lf %lf %lf %lf\n", la, lb, aa, ab);
  return cost;
}

double findPlasticBendingCostAtNode(double a, double b) {
  double d = std::fabs(a - b);
  double exponent = blendSettings.expAngleN;
  return blendSettings.wna * (exponent == 2.0 ? d * d : std::pow(d, exponent));
}

double maxPieceLength(BSpline* curve, BSpline* other) {
  double length = 0.0, unused = 0.0;
  pieceLengths(curve, other, &length, &unused);
  return length;
}

int preProcessSegments(BSpline* curve, curveseg* nodes, int* count, double maxLength) {
  *count = 0;
  if (curve == nullptr || curve->numKnots < 6) return 0;  // no span to cut
  if (!(maxLength > 0.0) || !std::isfinite(maxLength)) return 0;
  startNode(&nodes[0], curve->knots[2]);
  BezCurve seg;
  int last = curve->numKnots - 4;
  for (int q = 2; q <= last;) {
    curve->getBezier(q - 2, &seg);
    double spanLength = bezLength(&seg, 0.0, 1.0);
    // A quotient a rounding below a whole number counts as whole, so that a span
    // and its scaled copy, cut by lengths in the same proportion, agree.
    double pieces = std::floor(spanLength / maxLength + whole_quotient) + 1.0;
    if (!(pieces <= max_pieces - *count)) return 0;  // too many pieces (or a NaN length)
    addSpanPieces(curve, &seg, q, int(pieces), spanLength, nodes, count);
    if (q == last) break;
    q = markJoint(curve, q, &nodes[*count]);
  }
  // The end of the curve, whether its last span was cut or skipped.
  curveseg& end = nodes[*count];
  end.t = curve->knots[curve->numKnots - 1];
  end.isJoint = 0;
  end.kind = 0;
  end.nodeAngle = 0.0;
  return 1;
}

double findWorkBetweenTwoNodesOnGraph(curveseg* A, curveseg* B, int a0, int b0, int a1, int b1,
                                      double* s, double* cb, double* nb) {
  double LA = A[a1].arcLength - A[a0].arcLength;
  double LB = B[b1].arcLength - B[b0].arcLength;
  *s = findStretchingCostArc3(LA, LB);
  *cb = 0.0;
  *nb = 0.0;
  if (a1 == a0) {
    *nb = oneSidedNodeWork(A, a1, B, b0, b1);
    return *s + *nb;
  }
  if (b1 == b0) {
    *nb = oneSidedNodeWork(B, b1, A, a0, a1);
    return *s + *nb;
  }
  double u = 0.0;
  int ia = a0 + 1, ib = b0 + 1;
  bool metEndB = false;  // B's end node met early, beside an inner node of A
  while (u < 1.0) {
    double uA = relativeAt(A, a0, ia, a1, LA);
    double testA = ia < a1 ? uA - node_offset : 1.0 - node_offset;
    double uB = relativeAt(B, b0, ib, b1, LB);
    bool advanceA = false, advanceB = false;
    double end = 0.0;
    if (testA <= uB) {
      if (!metEndB && uB - node_offset <= uA) {
        *nb += findPlasticBendingCostAtNode(B[ib].nodeAngle, A[ia].nodeAngle);
        advanceB = true;
      } else {
        *nb += findPlasticBendingCostAtNode(0.0, A[ia].nodeAngle);
      }
      advanceA = true;
      end = uA;
    } else {
      *nb += findPlasticBendingCostAtNode(0.0, B[ib].nodeAngle);
      advanceB = true;
      end = uB;
    }
    double fA = pieceShare(A[ia], LA, end - u);
    double fB = pieceShare(B[ib], LB, end - u);
    *cb += findBendingCostOnCurve3(A[ia].pieceLength * fA, B[ib].pieceLength * fB,
                                   fA * A[ia].pieceAngle, fB * B[ib].pieceAngle);
    if (advanceA) ia++;
    // ib never passes the step's end: the nodes after b1 belong to other steps.
    if (advanceB && ib < b1) ib++;
    else if (advanceB) metEndB = true;
    u = end;
  }
  return *s + *cb + *nb;
}

double discreteArc3(curveseg* A, curveseg* B, int nA, int nB, element** grid, BSpline* curveA,
                    BSpline* curveB) {
  if (nA < 1 || nB < 1 || nA >= blend_max_nodes || nB >= blend_max_nodes) return -1.0;
  fillGrid(A, B, nA, nB, grid);
  // Only a path of finite work avoids every cell that no knots can realise.
  if (!(grid[nA][nB].work < unreached_work) || !reachesOrigin(grid, nA, nB)) return -1.0;
  int i = nA, j = nB;
  while (i > 0 || j > 0) {
    int i1 = 0, j1 = 0;
    gatherRun(A, B, grid, i, j, &i1, &j1);
    if (!insertRunKnots(A, B, i1, j1, i, j, curveA, curveB)) return -1.0;
    i = i1;
    j = j1;
  }
  return double(float(grid[nA][nB].work));
}

double correspondKnots(BSpline* a, BSpline* b, double maxCells) {
  if (a == nullptr || b == nullptr) return -1.0;
  int nA = 0, nB = 0;
  double lengthA = 0.0, lengthB = 0.0;
  if (!pieceLengthsWithin(a, b, maxCells, &lengthA, &lengthB)) return -1.0;
  if (!preProcessSegments(a, blendWorkspace.sega, &nA, lengthA) ||
      !preProcessSegments(b, blendWorkspace.segb, &nB, lengthB))
    return -1.0;
  if (nA + 1 > blend_max_nodes || nB + 1 > blend_max_nodes) return -1.0;  // grid over 1000 x 1000
  size_t cells = size_t(nA + 1) * size_t(nB + 1);
  std::unique_ptr<element[]> block(new (std::nothrow) element[cells]);
  std::unique_ptr<element*[]> rows(new (std::nothrow) element*[nA + 1]);
  if (!block || !rows) {
    fprintf(stderr, "Allocation Error\n");
    return -1.0;
  }
  for (int i = 0; i <= nA; i++) rows[i] = block.get() + size_t(i) * size_t(nB + 1);
  return discreteArc3(blendWorkspace.sega, blendWorkspace.segb, nA, nB, rows.get(), a, b);
}

void mergeBSplines(BSpline* a, BSpline* b) {
  if (a == nullptr || b == nullptr || a->numKnots == b->numKnots) return;
  BSpline* M = a->numKnots > b->numKnots ? a : b;
  BSpline* F = M == a ? b : a;
  if (F->numKnots < 6) return;  // no span to receive knots
  double lastM = M->knots[M->numKnots - 1], lastF = F->knots[F->numKnots - 1];
  if (!(lastM > 0.0) || !(lastF > 0.0)) return;  // cannot be normalised to 0 .. 1
  // Normalised inner knots of M; a used one turns negative.
  std::vector<double> candidates;
  for (int i = 3; i <= M->numKnots - 4; i++) candidates.push_back(M->knots[i] / lastM);
  for (int i = 0; i < F->numKnots; i++) F->knots[i] /= lastF;
  for (int i = 3; i <= F->numKnots - 4; i++) {
    int best = -1;
    double bestDist = no_distance;
    for (size_t c = 0; c < candidates.size(); c++) {
      double d = std::fabs(candidates[c] - F->knots[i]);
      if (candidates[c] > 0.0 && d < bestDist) {
        best = int(c);
        bestDist = d;
      }
    }
    if (best >= 0) candidates[best] = -candidates[best];
  }
  for (double k : candidates)
    if (k > 0.0 && k < 1.0) F->insertKnot(k);  // 1 is the end: no room inside
  for (int i = 0; i < F->numKnots; i++) F->knots[i] *= lastF;
  F->dirty = 1;
}

bool hasSameKnots(const BSpline* a, const BSpline* b) {
  if (a == nullptr || b == nullptr || a->numKnots != b->numKnots || a->numKnots < 1) return false;
  double largest = 1.0;
  for (int i = 0; i < a->numKnots; i++)
    largest = std::max({largest, std::fabs(a->knots[i]), std::fabs(b->knots[i])});
  double slack = same_knot * largest;
  for (int i = 0; i < a->numKnots; i++)
    if (!(std::fabs(a->knots[i] - b->knots[i]) <= slack)) return false;  // a NaN is never the same
  return true;
}

double correspondenceCells(BSpline* a, BSpline* b) {
  if (a == nullptr || b == nullptr || hasSameKnots(a, b)) return 0.0;
  if (a->numKnots < 6 || b->numKnots < 6) return 0.0;
  double lengthA = 0.0, lengthB = 0.0;
  pieceLengths(a, b, &lengthA, &lengthB);
  long long nA = pieceCount(cutSpanLengths(a), lengthA);
  long long nB = pieceCount(cutSpanLengths(b), lengthB);
  if (nA > max_pieces || nB > max_pieces) return 0.0;
  return gridCells(nA, nB);
}

bool sameNumberKnots(BSpline* a, BSpline* b, double maxCells) {
  if (a == nullptr || b == nullptr) return false;
  // A key copied and edited: its spans already pair up one to one, and the
  // in-between is the blend of the control points the edit moved. Matching the
  // pieces anew would re-pair them by shape and shift knots.
  if (hasSameKnots(a, b)) return true;
  BSpline keepA(a), keepB(b);
  blendSettings = BlendSettings();
  if (correspondKnots(a, b, maxCells) < 0.0) {
    a->copy(&keepA);
    b->copy(&keepB);
    mergeBSplines(a, b);
  }
  if (a->numKnots == b->numKnots) return true;
  printf("ERROR IN Sederberg's sameNumberKnots() %d != %d\n", a->numKnots, b->numKnots);
  a->copy(&keepA);
  b->copy(&keepB);
  mergeBSplines(a, b);
  if (a->numKnots == b->numKnots) return true;
  printf("Fatal Error in Brask's mergeBSplines() in sameNumberKnots(). Number of Knots: %d != "
         "%d\n\n\n\n\n",
         a->numKnots, b->numKnots);
  return false;
}
