// Pencil strokes: closing a stroke, gap filling, erasing and removing erased points.
// - Strokes are walked with a cursor, so each point belongs to at most one stroke
//   even when the stroke ends are out of order or past the point count (file data).
// - Gap filling and clean-up build new lists and swap them in; the stroke attribute
//   lists change only in clean-up, where strokes split or disappear.
#include "model/brush.h"

#include <cmath>

#include "geometry/values.h"
#include "model/model_host.h"

namespace {

// Points start..end (inclusive) of one stroke; empty when end < start.
struct StrokeRange {
  int start, end;
};

// Range of stroke s given the first point not yet taken by an earlier stroke.
// post: end <= count - 1; cursor moves past the range when it is not empty.
StrokeRange nextStroke(const ZVBrush& brush, int s, int* cursor) {
  StrokeRange r{*cursor, brush.strokeEnds[s]};
  if (r.end > brush.getNumPoints() - 1) r.end = brush.getNumPoints() - 1;
  if (r.end >= r.start) *cursor = r.end + 1;
  return r;
}

// Truncates a width to int; values an int cannot hold (NaN, huge) would make the
// conversion undefined and become 0.
int truncWidth(double w) {
  return (w > -1e9 && w < 1e9) ? static_cast<int>(w) : 0;
}

// Attribute of stroke s, 0 when a malformed brush has a shorter attribute list.
template <typename T>
T attrOf(const std::vector<T>& list, int s) {
  return s < static_cast<int>(list.size()) ? list[s] : T(0);
}

struct PointLists {
  std::vector<double> xs, ys, pressures;

  void push(double x, double y, double p) {
    xs.push_back(x);
    ys.push_back(y);
    pressures.push_back(p);
  }
  void pushFrom(const ZVBrush& b, int i) { push(b.xs[i], b.ys[i], b.pressures[i]); }
  int lastIndex() const { return static_cast<int>(xs.size()) - 1; }
  void swapInto(ZVBrush* b) {
    b->xs.swap(xs);
    b->ys.swap(ys);
    b->pressures.swap(pressures);
  }
};

// Adds the in-between points of the gap from point i to point j (not the ends).
// M: the stroke's large width; h: the spacing. n = d / h; points at k / n, k < int(n).
void fillGap(const ZVBrush& b, int i, int j, int M, int h, PointLists* out) {
  if (h <= 0) return;  // n = d / 0 has no count; "no spacing" adds nothing
  if (b.isErased(i) || b.isErased(j)) return;  // no line runs to an erased point
  double dx = b.xs[j] - b.xs[i], dy = b.ys[j] - b.ys[i], dp = b.pressures[j] - b.pressures[i];
  double d = std::hypot(dx, dy);
  if (!(d > M)) return;  // short enough, or NaN
  double n = d / h;
  if (!(n <= ZVBrush::max_gap_points)) return;  // unbounded count (huge or infinite d)
  int count = static_cast<int>(n);
  for (int k = 1; k < count; ++k) {
    double t = k / n;
    out->push(b.xs[i] + dx * t, b.ys[i] + dy * t, b.pressures[i] + dp * t);
  }
}

}  // namespace

unsigned packStrokeColor(const Color& color) {
  return (unsigned(color.red) << 24) | (unsigned(color.green) << 16) |
         (unsigned(color.blue) << 8) | unsigned(color.alpha);
}

void ZVBrush::addPoint(double x, double y, double pressure) {
  xs.push_back(x);
  ys.push_back(y);
  pressures.push_back(pressure);
}

void ZVBrush::endPoint() {
  ModelHost& host = modelHost();
  endPoint(packStrokeColor(host.pencilColor()), host.pencilWidthLarge(), host.pencilWidthSmall());
}

void ZVBrush::endPoint(unsigned color, double widthLarge, double widthSmall) {
  int last = getNumPoints() - 1;
  // An empty stroke would make its attributes point at the previous stroke's end.
  if (last < 0 || (!strokeEnds.empty() && last <= strokeEnds.back())) return;
  strokeEnds.push_back(last);
  strokeColors.push_back(color);
  strokeMaxWidths.push_back(truncWidth(widthLarge));
  strokeMinWidths.push_back(truncWidth(widthSmall));
  fillGaps();
}

void ZVBrush::fillGaps() {
  PointLists out;
  out.xs.reserve(xs.size());
  out.ys.reserve(xs.size());
  out.pressures.reserve(xs.size());
  int cursor = 0;
  for (int s = 0; s < getNumStrokes(); ++s) {
    StrokeRange r = nextStroke(*this, s, &cursor);
    int M = attrOf(strokeMaxWidths, s);
    // h = int((M + m) / 2), summed wide: widths read from a file may be near INT_MAX
    int h = static_cast<int>((static_cast<long long>(M) + attrOf(strokeMinWidths, s)) / 2);
    for (int i = r.start; i < r.end; ++i) {
      out.pushFrom(*this, i);
      fillGap(*this, i, i + 1, M, h, &out);
    }
    if (r.end >= r.start) out.pushFrom(*this, r.end);
    strokeEnds[s] = out.lastIndex();
  }
  for (int i = cursor; i < getNumPoints(); ++i) out.pushFrom(*this, i);
  out.swapInto(this);
}

void ZVBrush::erasePoint(double x, double y, double pressure) {
  ModelHost& host = modelHost();
  erasePoint(x, y, pressure, host.pencilWidthSmall(), host.pencilWidthLarge());
}

void ZVBrush::erasePoint(double x, double y, double pressure, double widthSmall,
                         double widthLarge) {
  double radius = (widthSmall + (widthLarge - widthSmall) * pressure) / 2.0;
  for (int i = 0; i < getNumPoints(); ++i) {
    if (std::hypot(xs[i] - x, ys[i] - y) < radius) {
      xs[i] = ys[i] = erased_coord;
      pressures[i] = erased_pressure;
    }
  }
}

void ZVBrush::cleanUp() {
  PointLists out;
  std::vector<int> ends;
  std::vector<unsigned> colors;
  std::vector<int> maxWidths, minWidths;
  auto cut = [&](int s, int* run) {
    if (*run == 0) return;
    ends.push_back(out.lastIndex());
    colors.push_back(attrOf(strokeColors, s));
    maxWidths.push_back(attrOf(strokeMaxWidths, s));
    minWidths.push_back(attrOf(strokeMinWidths, s));
    *run = 0;
  };
  int cursor = 0;
  for (int s = 0; s < getNumStrokes(); ++s) {
    StrokeRange r = nextStroke(*this, s, &cursor);
    int run = 0;  // kept points since the last cut
    for (int i = r.start; i <= r.end; ++i) {
      if (isErased(i)) {
        cut(s, &run);
      } else {
        out.pushFrom(*this, i);
        ++run;
      }
    }
    cut(s, &run);
  }
  for (int i = cursor; i < getNumPoints(); ++i)
    if (!isErased(i)) out.pushFrom(*this, i);
  out.swapInto(this);
  strokeEnds.swap(ends);
  strokeColors.swap(colors);
  strokeMaxWidths.swap(maxWidths);
  strokeMinWidths.swap(minWidths);
}

void ZVBrush::copy(const ZVBrush* source) {
  if (!source || source == this) return;
  // Every list copied aside first: a copy that runs out of memory half way
  // must not leave lists of different lengths (points without strokes).
  std::vector<double> newXs = source->xs, newYs = source->ys, newPressures = source->pressures;
  std::vector<int> newEnds = source->strokeEnds;
  std::vector<unsigned> newColors = source->strokeColors;
  std::vector<int> newMaxWidths = source->strokeMaxWidths, newMinWidths = source->strokeMinWidths;
  xs.swap(newXs);
  ys.swap(newYs);
  pressures.swap(newPressures);
  strokeEnds.swap(newEnds);
  strokeColors.swap(newColors);
  strokeMaxWidths.swap(newMaxWidths);
  strokeMinWidths.swap(newMinWidths);
}
