// Outline of a painted region, rebuilt from its bounding curves.
// - Each curve's polyline at the view scale is one strand: the first runs
//   forwards, each later one backwards when its last control point is nearer
//   the previous strand's end.
// - Corners: for each strand A and the next one B (the last and the first
//   close the ring), the crossing X of A's polyline with B's that lies in the
//   half of A at its end and the half of B at its start, and that minimises
//   cut = (arc length of A after X) + (arc length of B before X), cuts A
//   after X and B before X. Strands that meet end to end (cut 0) or do not
//   cross are joined as drawn, the joint points appearing twice. Parallel
//   steps, and steps along one line within the rounding of their points,
//   have no single crossing.
// - The search runs over blocks of steps with their boxes, the second
//   strand's blocks in a tree of groups, from the joined ends outwards, and
//   stops once no farther step can give a shorter cut. Boxes are tested in
//   scene axes, along the two strands' principal axis (lines scribbled side
//   by side at a slant keep apart there although all their scene boxes
//   overlap) and, for blocks, along each block's own principal axis (so do
//   short stretches of curves scribbled side by side). Two blocks or groups
//   whose steps all run along one direction (zigzags along one line) are
//   passed over as parallel. Only pairs of steps that cannot cross are
//   passed over: the cuts are those of a search of every pair of steps.
// - The cuts are kept with the polylines they were found on: a rebuild over
//   unchanged polylines (every redraw of an unchanged region) does not search.
// - An outline takes at most a fixed number of polyline points, or 4 per span
//   of its curves when more: past that at the view scale, it is built at the
//   largest smaller scale that keeps within it (zigzags a thousand units
//   long per span, thousands of spans, would otherwise keep every point of
//   every span several times over).
// - Cuts are polyline positions (step index + fraction); each strand's share
//   is also kept as Bezier segment places, so that writers of the exact
//   curves trim them the same way.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

#include "flags.h"
#include "region.h"

namespace {

// A cut no longer than this (scene units) leaves the joint as drawn: the two
// polylines only touch at their joined ends.
constexpr double joint_cut_tolerance = 1e-7;
// Slack of the step parameters, so that a crossing on a shared step point is
// found from either step.
constexpr double step_parameter_slack = 1e-9;
// Steps whose cross product is below this fraction of their lengths' product
// are taken as parallel: they have no single crossing.
constexpr double parallel_sine = 1e-12;
// So are steps whose cross product is below noise x (sum of their lengths),
// the noise being this fraction of the largest coordinate or step length:
// moving a step's end by the noise across the other changes the cross
// product by that much, so the two lie along one line within the rounding of
// their points (zigzags along one line, whose short steps at the turns may
// lean by far more than the parallel sine), and any crossing of theirs is
// rounding.
constexpr double parallel_noise = 1e-13;
// Margin of the boxes in a strand pair's own frame, as a fraction of the
// largest coordinate or step length: far above the rounding of the turn and
// the step parameters' slack, far below any gap between two lines.
constexpr double turned_box_margin = 1e-7;
// Polyline points an outline may take whatever its curves (a few MB), and
// per span beyond that: past both, the outline is built at a smaller scale
// than the view's, so that its memory follows the region's curves.
constexpr long long outline_free_points = 1 << 18;
constexpr long long outline_points_per_span = 4;

struct XY {
  double x, y;
};

double squaredDistance(double ax, double ay, double bx, double by) {
  return (ax - bx) * (ax - bx) + (ay - by) * (ay - by);
}

double cross(double ax, double ay, double bx, double by) { return ax * by - ay * bx; }

// One curve's polyline in outline order with its running arc length, and the
// part kept, as positions between 0 and size - 1.
struct Strand {
  int curveId = -1;
  BSpline* curve = nullptr;
  bool reversed = false;
  std::vector<XY> pts;
  std::vector<double> arc;  // arc[i]: length from pts[0] to pts[i]
  double head = 0.0, tail = 0.0;

  double length() const { return arc.back(); }
  XY pointAt(double pos) const {
    const int i = static_cast<int>(pos);
    if (i >= static_cast<int>(pts.size()) - 1) return pts.back();
    const double f = pos - i;
    return XY{pts[i].x + f * (pts[i + 1].x - pts[i].x), pts[i].y + f * (pts[i + 1].y - pts[i].y)};
  }
};

// The curve's polyline at the scale (BSpline::getSegPts: the segments'
// polylines joined, each joint once; without a segment its first control
// point alone), taken from the segments themselves so that the curve keeps
// no joined copy.
Strand makeStrand(int curveId, BSpline* curve, bool reversed, double scale) {
  Strand s;
  s.curveId = curveId;
  s.curve = curve;
  s.reversed = reversed;
  size_t total = 0;
  for (BezCurve* seg = curve->bezList; seg; seg = seg->next) {
    int n = 0;
    seg->getSegPts(scale, &n);
    total += static_cast<size_t>(n);
  }
  s.pts.reserve(total);
  for (BezCurve* seg = curve->bezList; seg; seg = seg->next) {
    int n = 0;
    const SimplePoint3D* pts = seg->getSegPts(scale, &n);
    // The previous segment's last point is this one's first.
    for (int k = s.pts.empty() ? 0 : 1; k < n; ++k) s.pts.push_back(XY{pts[k].x, pts[k].y});
  }
  if (!curve->bezList && curve->numKnots - 2 > 0)
    s.pts.push_back(XY{curve->points[0].x, curve->points[0].y});
  if (reversed) std::reverse(s.pts.begin(), s.pts.end());
  s.arc.reserve(s.pts.size());
  for (size_t k = 0; k < s.pts.size(); ++k) {
    const double dx = k == 0 ? 0.0 : s.pts[k].x - s.pts[k - 1].x;
    const double dy = k == 0 ? 0.0 : s.pts[k].y - s.pts[k - 1].y;
    s.arc.push_back(k == 0 ? 0.0 : s.arc.back() + std::sqrt(dx * dx + dy * dy));
  }
  s.tail = static_cast<double>(s.pts.size()) - 1;
  return s;
}

// Points of the curves' joined polylines at a scale.
long long outlinePoints(const std::vector<BSpline*>& curves, double scale) {
  long long total = 0;
  for (BSpline* curve : curves) {
    long long points = 0;
    for (BezCurve* seg = curve->bezList; seg; seg = seg->next)
      points += BezCurve::polylineCount(seg->points, scale) - (points > 0 ? 1 : 0);
    total += points;
  }
  return total;
}

// The scale the outline is built at: the view scale, unless the polylines
// there would pass the outline's allowance (outline_free_points, or
// outline_points_per_span for each span when more); then the largest scale
// found, by halving steps of its exponent, whose polylines keep within it.
// The fewest points a curve takes, 4 per span less the joints, always do.
double outlineScale(const std::vector<BSpline*>& curves, double scale) {
  long long spans = 0;
  for (BSpline* curve : curves)
    for (BezCurve* seg = curve->bezList; seg; seg = seg->next) ++spans;
  const long long allowed = std::max(outline_free_points, outline_points_per_span * spans);
  // Most regions have too few spans to pass it at any scale: nothing to count.
  if (spans * bez_max_seg_pts <= allowed || outlinePoints(curves, scale) <= allowed) return scale;
  // Within: scale x 2^-high (at most 2^-1100, where every count is 4). Above
  // it: scale x 2^-low.
  double low = 0.0, high = 1100.0;
  for (int k = 0; k < 40; ++k) {
    const double mid = 0.5 * (low + high);
    if (outlinePoints(curves, scale * std::exp2(-mid)) <= allowed)
      high = mid;
    else
      low = mid;
  }
  return scale * std::exp2(-high);
}
// Step parameters (s on p0-p1, u on q0-q1) of the crossing of two steps,
// each in [0, 1]; false for parallel or zero-length steps and for no crossing.
bool stepCrossing(const XY& p0, const XY& p1, const XY& q0, const XY& q1, double noise, double* s,
                  double* u) {
  const double rx = p1.x - p0.x, ry = p1.y - p0.y, dx = q1.x - q0.x, dy = q1.y - q0.y;
  const double denom = cross(rx, ry, dx, dy);
  const double lr = std::hypot(rx, ry), ld = std::hypot(dx, dy);
  // Also false for NaN coordinates: every comparison with NaN fails.
  if (!(std::fabs(denom) > parallel_sine * lr * ld)) return false;
  if (!(std::fabs(denom) > noise * (lr + ld))) return false;
  const double wx = q0.x - p0.x, wy = q0.y - p0.y;
  const double a = cross(wx, wy, dx, dy) / denom, b = cross(wx, wy, rx, ry) / denom;
  const double lo = -step_parameter_slack, hi = 1.0 + step_parameter_slack;
  if (!(a >= lo && a <= hi && b >= lo && b <= hi)) return false;
  *s = std::clamp(a, 0.0, 1.0);
  *u = std::clamp(b, 0.0, 1.0);
  return true;
}

// Axis-aligned boxes are tested twice: in scene axes and in the frame of the
// two strands' principal axis. Long steps that scribble back and forth at a
// slant have wide scene boxes that all overlap; along their own axis the
// boxes of two strands side by side stay apart, so that such pairs are
// passed over without testing their steps.
struct Box {
  double x0, y0, x1, y1;
  void add(const XY& p) {
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  bool apartFrom(const Box& o) const { return x1 < o.x0 || o.x1 < x0 || y1 < o.y0 || o.y1 < y0; }
};
constexpr Box empty_box{DBL_MAX, DBL_MAX, -DBL_MAX, -DBL_MAX};

// Principal axis frame of a set of points: (x, y) -> (c x + s y, -s x + c y),
// (c, s) the direction of greatest spread (the covariance's major axis).
struct Frame {
  double c = 1.0, s = 0.0;
  XY to(const XY& p) const { return XY{c * p.x + s * p.y, -s * p.x + c * p.y}; }
  XY from(const XY& p) const { return XY{c * p.x - s * p.y, s * p.x + c * p.y}; }
};

// Points first .. last of a polyline.
struct Range {
  const std::vector<XY>* pts;
  int first, last;
};

Frame principalFrame(std::initializer_list<Range> ranges) {
  double n = 0, mx = 0, my = 0;
  for (const Range& r : ranges)
    for (int k = r.first; k <= r.last; ++k) {
      n += 1;
      mx += (*r.pts)[k].x;
      my += (*r.pts)[k].y;
    }
  Frame f;
  if (n < 2) return f;
  mx /= n;
  my /= n;
  double sxx = 0, sxy = 0, syy = 0;
  for (const Range& r : ranges)
    for (int k = r.first; k <= r.last; ++k) {
      const double x = (*r.pts)[k].x - mx, y = (*r.pts)[k].y - my;
      sxx += x * x;
      sxy += x * y;
      syy += y * y;
    }
  // Major eigenvector of [sxx sxy; sxy syy]: (sxy, l - sxx) or (l - syy, sxy)
  // for the larger eigenvalue l, whichever is the longer (the other may vanish).
  const double half = 0.5 * (sxx - syy);
  const double l = 0.5 * (sxx + syy) + std::sqrt(half * half + sxy * sxy);
  double vx = sxy, vy = l - sxx;
  if (std::fabs(l - syy) > std::fabs(vy)) {
    vx = l - syy;
    vy = sxy;
  }
  const double length = std::hypot(vx, vy);
  // No spread, or NaN points: the scene axes.
  if (length > 0.0 && std::isfinite(length)) {
    f.c = vx / length;
    f.s = vy / length;
  }
  return f;
}

// Steps are searched in blocks of this many, each with its bounding boxes,
// so that far apart stretches of two polylines are passed over whole; the
// second strand's blocks are grouped by this many, the groups again, up to
// one group of all, each passed over whole in the same way.
constexpr int block_steps = 8;
constexpr int group_blocks = 16;
// Steps of a length outside these bounds (scene units) are never taken as
// parallel in bulk: the step test's products could underflow or overflow.
constexpr double parallel_least_step = 1e-100, parallel_longest_step = 1e100;

// The direction the steps of a block or group run along, either way: a unit
// vector u (zero when it has no step of nonzero length); the largest sine
// between u and any of the steps, the largest extent of a step across u
// (|r x u| for step r) and the longest step (infinite spread when not
// bounded). For steps r, d of two sets, |r x d| is at most
// - |r| |d| (spread + spread' + |u x u'|), and
// - (|r| + |d|) (max(across, across') + |u x u'| min(longest, longest')),
// so the two sets are parallel step for step by the step test when either
// bound is at most half its threshold: its rounding (a few parts in 1e16 of
// |r| |d|) is far below the other half.
struct Direction {
  XY along{0.0, 0.0};
  double spread = 0.0, across = 0.0, longest = 0.0;

  bool parallelTo(const Direction& o, double noise) const {
    const double turn = std::fabs(cross(along.x, along.y, o.along.x, o.along.y));
    // An infinite spread fails both.
    return spread + o.spread + turn <= 0.5 * parallel_sine ||
           std::max(across, o.across) + turn * std::min(longest, o.longest) <= 0.5 * noise;
  }
};

// Of steps first .. end - 1 of a polyline, their differences taken as the
// step test takes them.
Direction stepsDirection(const std::vector<XY>& pts, int first, int end) {
  Direction d;
  for (int i = first; i < end; ++i) {
    const double rx = pts[i + 1].x - pts[i].x, ry = pts[i + 1].y - pts[i].y;
    // Squares of lengths within the bounds below neither overflow nor underflow.
    const double length = std::sqrt(rx * rx + ry * ry);
    if (length == 0.0 && rx == 0.0 && ry == 0.0) continue;  // never crosses: cross product 0
    if (!(length >= parallel_least_step && length <= parallel_longest_step)) {
      d.spread = d.across = std::numeric_limits<double>::infinity();
      return d;
    }
    if (length > d.longest) {
      d.longest = length;
      d.along = XY{rx / length, ry / length};
    }
  }
  for (int i = first; i < end; ++i) {
    const double rx = pts[i + 1].x - pts[i].x, ry = pts[i + 1].y - pts[i].y;
    const double length = std::sqrt(rx * rx + ry * ry);
    if (length == 0.0) continue;
    const double extent = std::fabs(cross(rx, ry, d.along.x, d.along.y));
    d.spread = std::max(d.spread, extent / length);
    d.across = std::max(d.across, extent);
  }
  return d;
}

// Of a group, along the first member's direction that has one: a member's
// step r leans from it by at most its sine to the member's direction plus
// the sine of the two directions, and reaches across it by at most its
// extent across the member's direction plus |r| times that sine.
Direction unionDirection(const Direction* members, int count) {
  Direction d;
  for (int k = 0; k < count && d.along.x == 0.0 && d.along.y == 0.0; ++k) d.along = members[k].along;
  // Directions are finite (a step of NaN or infinite length gives infinite
  // spreads), so no figure here is NaN.
  for (int k = 0; k < count; ++k) {
    const Direction& m = members[k];
    const double turn = std::fabs(cross(m.along.x, m.along.y, d.along.x, d.along.y));
    d.spread = std::max(d.spread, m.spread + turn);
    d.across = std::max(d.across, m.across + turn * m.longest);
    d.longest = std::max(d.longest, m.longest);
  }
  return d;
}

// Steps first .. end - 1 of a strand (a group: members first .. end - 1 of
// the level below, from step `from` on) and the boxes of their points, in
// scene axes, in the pair's frame and (blocks, not groups) in the block's own
// principal frame, where a short stretch of a curve is a thin box; that one
// is made when the other two do not keep two blocks apart.
struct Block {
  int first = 0, end = 0, from = 0;
  Box scene = empty_box, turned = empty_box;
  Direction direction;
  const Strand* strand = nullptr;  // null for a group of blocks
  double margin = 0.0;
  mutable bool oriented = false;
  mutable Frame own;
  mutable Box ownBox = empty_box;
  mutable XY corners[4] = {};  // of ownBox, in scene coordinates

  void orient() const {
    if (oriented) return;
    oriented = true;
    own = principalFrame({Range{&strand->pts, first, end}});
    for (int i = first; i <= end; ++i) ownBox.add(own.to(strand->pts[i]));
    ownBox.x0 -= margin;
    ownBox.y0 -= margin;
    ownBox.x1 += margin;
    ownBox.y1 += margin;
    corners[0] = own.from(XY{ownBox.x0, ownBox.y0});
    corners[1] = own.from(XY{ownBox.x1, ownBox.y0});
    corners[2] = own.from(XY{ownBox.x1, ownBox.y1});
    corners[3] = own.from(XY{ownBox.x0, ownBox.y1});
  }
  // Whether the axes of this block's own frame separate o's own box.
  bool separates(const Block& o) const {
    Box other = empty_box;
    for (const XY& corner : o.corners) other.add(own.to(corner));
    return ownBox.apartFrom(other);
  }
  // Whether no step of this block crosses one of o: their boxes are apart or
  // their steps parallel.
  bool cannotCross(const Block& o, double noise) const {
    if (scene.apartFrom(o.scene) || turned.apartFrom(o.turned)) return true;
    if (direction.parallelTo(o.direction, noise)) return true;
    if (!strand || !o.strand) return false;
    orient();
    o.orient();
    return separates(o) || o.separates(*this);
  }
};

// One strand's points in the pair's frame, and the margin its boxes there
// get: a crossing the step test accepts (within its parameter slack) lies in
// both steps' boxes in either frame, whatever the rounding of the turn.
struct Turned {
  std::vector<XY> pts;
  double size = 0.0;  // largest coordinate or step length
  double margin = 0.0;
};

// Points first .. last of a strand in the frame (the others are not used).
Turned turnedPoints(const Strand& s, const Frame& f, int first, int last) {
  Turned t;
  t.pts.resize(s.pts.size());
  double size = 0.0;
  for (int k = first; k <= last; ++k) {
    t.pts[k] = f.to(s.pts[k]);
    size = std::max({size, std::fabs(s.pts[k].x), std::fabs(s.pts[k].y)});
    if (k > first) size = std::max(size, s.arc[k] - s.arc[k - 1]);
  }
  t.size = size;
  t.margin = turned_box_margin * (size + 1.0);
  return t;
}

Box stepBox(const std::vector<XY>& pts, int i, double margin) {
  Box b = empty_box;
  b.add(pts[i]);
  b.add(pts[i + 1]);
  b.x0 -= margin;
  b.y0 -= margin;
  b.x1 += margin;
  b.y1 += margin;
  return b;
}

std::vector<Block> blocksOf(const Strand& s, const Turned& t, int first, int end) {
  std::vector<Block> blocks;
  blocks.reserve(end > first ? (end - first) / block_steps + 1 : 0);
  for (int b = first; b < end; b += block_steps) {
    Block k;
    k.first = k.from = b;
    k.end = std::min(b + block_steps, end);
    k.direction = stepsDirection(s.pts, k.first, k.end);
    for (int i = k.first; i <= k.end; ++i) {
      k.scene.add(s.pts[i]);
      k.turned.add(t.pts[i]);
    }
    k.turned.x0 -= t.margin;
    k.turned.y0 -= t.margin;
    k.turned.x1 += t.margin;
    k.turned.y1 += t.margin;
    k.strand = &s;
    k.margin = t.margin;
    blocks.push_back(k);
  }
  return blocks;
}

// Groups of group_blocks members of a level (blocks or groups), each with
// the union of their boxes and their direction.
std::vector<Block> groupsOf(const std::vector<Block>& members) {
  std::vector<Block> groups;
  std::vector<Direction> directions;
  for (size_t g = 0; g < members.size(); g += group_blocks) {
    Block k;
    k.first = static_cast<int>(g);
    k.end = static_cast<int>(std::min<size_t>(g + group_blocks, members.size()));
    k.from = members[g].from;
    directions.clear();
    for (int b = k.first; b < k.end; ++b) {
      k.scene.add(XY{members[b].scene.x0, members[b].scene.y0});
      k.scene.add(XY{members[b].scene.x1, members[b].scene.y1});
      k.turned.add(XY{members[b].turned.x0, members[b].turned.y0});
      k.turned.add(XY{members[b].turned.x1, members[b].turned.y1});
      directions.push_back(members[b].direction);
    }
    k.direction = unionDirection(directions.data(), static_cast<int>(directions.size()));
    groups.push_back(k);
  }
  return groups;
}

// A strand's blocks (level 0) and their groups, level by level, up to one
// group of all (none when there is no block).
using BlockTree = std::vector<std::vector<Block>>;
BlockTree treeOf(std::vector<Block> blocks) {
  BlockTree tree;
  tree.push_back(std::move(blocks));
  while (tree.back().size() > 1) tree.push_back(groupsOf(tree.back()));
  return tree;
}

struct Corner {
  double posA = 0.0, posB = 0.0;
  double cut = std::numeric_limits<double>::infinity();
};

// Two strands searched for their corner: a's end half, b's start half in a
// tree of blocks, their points in the pair's frame, and the step test's
// noise (of the larger of the two).
struct CornerSearch {
  const Strand& a;
  const Strand& b;
  Turned ta, tb;
  BlockTree bTree;
  double noise = 0.0;
  Corner best;

  // Tries the crossing of step i of a with step j of b.
  void tryCrossing(int i, int j) {
    if (stepBox(a.pts, i, 0.0).apartFrom(stepBox(b.pts, j, 0.0))) return;
    if (stepBox(ta.pts, i, ta.margin).apartFrom(stepBox(tb.pts, j, tb.margin))) return;
    double s = 0.0, u = 0.0;
    if (!stepCrossing(a.pts[i], a.pts[i + 1], b.pts[j], b.pts[j + 1], noise, &s, &u)) return;
    const double arcA = a.arc[i] + s * (a.arc[i + 1] - a.arc[i]);
    const double arcB = b.arc[j] + u * (b.arc[j + 1] - b.arc[j]);
    const double la = a.length(), lb = b.length();
    if (arcA * 2.0 < la || arcB * 2.0 > lb) return;  // not in the halves at the joint
    const double cut = (la - arcA) + arcB;
    if (cut < best.cut) best = Corner{i + s, j + u, cut};
  }

  // Tries every step of block ka of a with every step of block kb of b,
  // from the joined ends outwards.
  void searchSteps(const Block& ka, const Block& kb) {
    const double la = a.length();
    for (int i = ka.end - 1; i >= ka.first; --i) {
      const double tailAtLeast = la - a.arc[i + 1];
      for (int j = kb.first; j < kb.end && tailAtLeast + b.arc[j] < best.cut; ++j)
        tryCrossing(i, j);
    }
  }

  // Searches block ka of a against node `index` of b's tree at `level` and,
  // in order, its members; false once neither this node nor any later one of
  // b can give a cut shorter than the best. The blocks of a group are
  // searched in its own loop (most nodes visited are blocks).
  bool searchNode(const Block& ka, size_t level, int index) {
    const Block& node = bTree[level][index];
    const double aTail = a.length() - a.arc[ka.end];
    if (aTail + b.arc[node.from] >= best.cut) return false;
    if (node.cannotCross(ka, noise)) return true;
    if (level == 0) {
      searchSteps(ka, node);
    } else if (level == 1) {
      for (int k = node.first; k < node.end; ++k) {
        const Block& kb = bTree[0][k];
        if (aTail + b.arc[kb.from] >= best.cut) return false;
        if (!kb.cannotCross(ka, noise)) searchSteps(ka, kb);
      }
    } else {
      for (int k = node.first; k < node.end; ++k)
        if (!searchNode(ka, level - 1, k)) return false;
    }
    return true;
  }
};

// The crossing of a's end half with b's start half of least cut. Blocks and
// steps are visited from the joined ends outwards, so the search stops as
// soon as no farther step can give a shorter cut; of equal cuts the first
// met is kept.
Corner findCorner(const Strand& a, const Strand& b) {
  const int na = static_cast<int>(a.pts.size()), nb = static_cast<int>(b.pts.size());
  if (na < 2 || nb < 2) return Corner{};  // a single point has no step to cross
  const double la = a.length(), lb = b.length();
  // a's steps that reach into its end half; b's that start in its start half.
  const int aFirst = std::max<int>(
      0, static_cast<int>(std::lower_bound(a.arc.begin(), a.arc.end(), la / 2) - a.arc.begin()) - 1);
  const int bEnd = std::min<int>(
      nb - 1, static_cast<int>(std::upper_bound(b.arc.begin(), b.arc.end(), lb / 2) - b.arc.begin()));
  const Frame frame = principalFrame({Range{&a.pts, aFirst, na - 1}, Range{&b.pts, 0, bEnd}});
  CornerSearch search{a, b, turnedPoints(a, frame, aFirst, na - 1), turnedPoints(b, frame, 0, bEnd),
                      {}, 0.0, Corner{}};
  search.noise = parallel_noise * (std::max(search.ta.size, search.tb.size) + 1.0);
  const std::vector<Block> aBlocks = blocksOf(a, search.ta, aFirst, na - 1);
  search.bTree = treeOf(blocksOf(b, search.tb, 0, bEnd));
  if (search.bTree[0].empty()) return search.best;
  const size_t top = search.bTree.size() - 1;
  for (auto ka = aBlocks.rbegin(); ka != aBlocks.rend(); ++ka) {
    if (la - a.arc[ka->end] >= search.best.cut) break;
    search.searchNode(*ka, top, 0);
  }
  return search.best;
}

// Whether a strand's polyline is, bit for bit, the one kept.
bool samePolyline(const Strand& s, const std::vector<double>& kept) {
  if (kept.size() != 2 * s.pts.size()) return false;
  for (size_t k = 0; k < s.pts.size(); ++k)
    if (std::memcmp(&s.pts[k].x, &kept[2 * k], sizeof(double)) != 0 ||
        std::memcmp(&s.pts[k].y, &kept[2 * k + 1], sizeof(double)) != 0)
      return false;
  return true;
}

// Cuts every pair of neighbouring strands at their corner crossing. The
// halves keep a strand's start cut before its end cut. A corner between two
// strands whose polylines are those of the memo's rebuild takes the memo's
// cut (the search depends on nothing else); the memo then keeps this one.
void cutCorners(std::vector<Strand>& strands, RegionCornerMemo* memo) {
  const size_t m = strands.size();
  std::vector<bool> same(m, false);
  if (memo->polylines.size() == m && memo->cuts.size() == (m < 2 ? 0 : m))
    for (size_t k = 0; k < m; ++k) same[k] = samePolyline(strands[k], memo->polylines[k]);
  std::vector<RegionCornerMemo::Cut> cuts(m < 2 ? 0 : m);  // a single curve has no neighbour
  for (size_t k = 0; k < cuts.size(); ++k) {
    Strand& a = strands[k];
    Strand& b = strands[(k + 1) % m];
    RegionCornerMemo::Cut& cut = cuts[k];
    if (same[k] && same[(k + 1) % m]) {
      cut = memo->cuts[k];
    } else {
      const Corner c = findCorner(a, b);
      cut.cut = c.cut > joint_cut_tolerance && std::isfinite(c.cut);
      cut.tail = c.posA;
      cut.head = c.posB;
    }
    if (!cut.cut) continue;
    a.tail = cut.tail;
    b.head = cut.head;
  }
  // The memo is not valid while its polylines are replaced (no cuts match m
  // strands): an update that runs out of memory half way must not pair new
  // polylines with the old cuts.
  memo->cuts.clear();
  memo->polylines.resize(m);
  for (size_t k = 0; k < m; ++k) {
    if (same[k]) continue;
    std::vector<double>& kept = memo->polylines[k];
    kept.resize(2 * strands[k].pts.size());
    for (size_t i = 0; i < strands[k].pts.size(); ++i) {
      kept[2 * i] = strands[k].pts[i].x;
      kept[2 * i + 1] = strands[k].pts[i].y;
    }
  }
  memo->cuts.swap(cuts);
}

// The Bezier place of a position on the curve's own polyline at the scale:
// each segment's polyline is uniform in its parameter, and neighbouring
// segments share their joint point.
CurvePlace placeOf(BSpline* curve, double pos, double scale) {
  CurvePlace place;
  double base = 0.0;
  int index = 0;
  for (BezCurve* seg = curve->bezList; seg; seg = seg->next, ++index) {
    int n = 0;
    seg->getSegPts(scale, &n);
    const double last = base + (n - 1);
    place.segment = index;
    if (n < 2) {  // no steps of its own: the place is its only point
      place.t = 0.0;
    } else {
      place.t = std::clamp((pos - base) / (n - 1), 0.0, 1.0);
    }
    if (pos <= last || !seg->next) return place;
    base = last;
  }
  return place;
}

RegionPiece pieceOf(const Strand& s, double scale) {
  RegionPiece piece;
  piece.curveId = s.curveId;
  piece.reversed = s.reversed;
  const double last = static_cast<double>(s.pts.size() - 1);
  const double from = s.reversed ? last - s.tail : s.head;
  const double to = s.reversed ? last - s.head : s.tail;
  piece.from = placeOf(s.curve, from, scale);
  piece.to = placeOf(s.curve, to, scale);
  return piece;
}

}  // namespace

int BSRegion::updateSegPts(double scale, CurveSource* frame, double dx, double dy) {
  // The outline is built aside (in the old storage) and handed over only once
  // the outline buffer can hold it: a rebuild that runs out of memory leaves
  // an empty outline, never relOutline longer than the buffer.
  const size_t oldCount = relOutline.size();  // the buffer holds at least this many
  std::vector<_Real3> rebuilt;
  std::vector<RegionPiece> rebuiltPieces;
  rebuilt.swap(relOutline);
  rebuiltPieces.swap(pieces);
  rebuilt.clear();
  rebuiltPieces.clear();
  std::vector<BSpline*> curves;
  std::vector<int> ids;
  for (int curveId : curveIds) {
    BSpline* curve = frame ? frame->getCurve(curveId) : nullptr;
    if (!curve || (curve->flags & flag_invalid)) continue;
    if (curve->numKnots - 3 < 0) continue;  // no control point: nothing to join
    curve->updateBez(0);
    curves.push_back(curve);
    ids.push_back(curveId);
  }
  scale = outlineScale(curves, scale);
  std::vector<Strand> strands;
  double endX = 0.0, endY = 0.0;
  for (size_t k = 0; k < curves.size(); ++k) {
    BSpline* curve = curves[k];
    const BSRatPoint& head = curve->points[0];
    const BSRatPoint& tail = curve->points[curve->numKnots - 3];
    const bool backwards = !strands.empty() && squaredDistance(head.x, head.y, endX, endY) >
                                                   squaredDistance(tail.x, tail.y, endX, endY);
    Strand strand = makeStrand(ids[k], curve, backwards, scale);
    if (strand.pts.empty()) continue;
    strands.push_back(std::move(strand));
    endX = backwards ? head.x : tail.x;
    endY = backwards ? head.y : tail.y;
  }
  cutCorners(strands, &cornerMemo);
  size_t total = 0;
  for (const Strand& s : strands) total += s.pts.size();
  rebuilt.reserve(total);
  for (const Strand& s : strands) {
    const XY first = s.pointAt(s.head);
    rebuilt.push_back(_Real3{first.x - dx, first.y - dy, 0.0});
    for (int i = static_cast<int>(std::floor(s.head)) + 1; i < s.tail; ++i)
      rebuilt.push_back(_Real3{s.pts[i].x - dx, s.pts[i].y - dy, 0.0});
    if (s.pts.size() > 1) {
      const XY end = s.pointAt(s.tail);
      rebuilt.push_back(_Real3{end.x - dx, end.y - dy, 0.0});
    }
    rebuiltPieces.push_back(pieceOf(s, scale));
  }
  if (rebuilt.empty()) {
    minX = maxX = minY = maxY = 0.0;
    return 0;
  }
  if (rebuilt.size() > oldCount || !outline) {
    // The new buffer first: when it cannot be had, the old one stays owned
    // instead of being freed twice (here and by the next rebuild).
    SimplePoint3D* grown = new SimplePoint3D[rebuilt.size()];
    delete[] outline;
    outline = grown;
  }
  relOutline.swap(rebuilt);
  pieces.swap(rebuiltPieces);
  minX = minY = DBL_MAX;
  maxX = maxY = -DBL_MAX;
  for (size_t k = 0; k < relOutline.size(); ++k) {
    SimplePoint3D& p = outline[k];
    p.x = dx + relOutline[k].x;
    p.y = dy + relOutline[k].y;
    p.value = 0.0;
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return static_cast<int>(relOutline.size());
}
