// Rough pencil strokes of one key frame: every point of every stroke in three flat
// lists, strokes as index ranges with a colour and a width range each.
// - Points are numbered across the whole brush; stroke s runs from
//   strokeEnds[s - 1] + 1 (0 for s = 0) to strokeEnds[s]. Points after the last
//   stroke end belong to the stroke being drawn (the open stroke).
// - An erased point has x = y = the lowest double and pressure -1 until cleanUp
//   removes it.
// - Gap filling adds points about h = int((large + small) / 2) apart wherever two
//   consecutive points of a stroke lie more than the stroke's large width apart.
#pragma once

#include <limits>
#include <vector>

class Color;

class ZVBrush {
public:
  // x and y of an erased point.
  static constexpr double erased_coord = std::numeric_limits<double>::lowest();
  // Pressure of an erased point.
  static constexpr double erased_pressure = -1.0;
  // Most points one gap may receive; a longer gap (coordinates far apart, e.g.
  // from a file) stays unfilled so that a fill is bounded in time and memory.
  static constexpr int max_gap_points = 10000;

  std::vector<double> xs;         // scene units
  std::vector<double> ys;         // scene units
  std::vector<double> pressures;  // 0..1, erased_pressure when erased
  std::vector<int> strokeEnds;    // index of each stroke's last point
  std::vector<unsigned> strokeColors;  // red << 24 | green << 16 | blue << 8 | alpha
  std::vector<int> strokeMaxWidths;    // width at full pressure
  std::vector<int> strokeMinWidths;    // width at no pressure

  // Appends a point to the open stroke.
  void addPoint(double x, double y, double pressure);
  // Closes the open stroke with the hub's pencil colour and widths (the model
  // host), then fills the gaps of the whole brush.
  void endPoint();
  // Closes the open stroke with the given colour and widths (truncated to int),
  // then fills the gaps of the whole brush.
  // Nothing when there is no open stroke (no point after the last stroke end).
  void endPoint(unsigned color, double widthLarge, double widthSmall);
  // For each closed stroke and each pair of consecutive points i, j with
  // d = |P_j - P_i| > M (the stroke's large width): n = d / h, and the points
  // P_i + (P_j - P_i) k / n (pressure alike) for k = 1 .. int(n) - 1 go between.
  // Nothing is added when h <= 0, when either point is erased, or when the gap
  // would need more than max_gap_points. Points of the open stroke stay as they are.
  void fillGaps();
  // Marks as erased every point closer than D / 2 to (x, y), the eraser diameter
  // D = small + (large - small) x pressure, from the hub's pencil widths (the
  // model host) or the given ones; a diameter <= 0 erases nothing.
  void erasePoint(double x, double y, double pressure);
  void erasePoint(double x, double y, double pressure, double widthSmall, double widthLarge);
  // Removes the erased points: a stroke erased in the middle becomes two strokes
  // with its colour and widths, a stroke erased completely disappears.
  // Points of the open stroke that are not erased stay open.
  void cleanUp();
  // Replaces every list by a copy of the source's; nothing for null.
  void copy(const ZVBrush* source);

  int getNumPoints() const { return static_cast<int>(xs.size()); }
  int getNumStrokes() const { return static_cast<int>(strokeEnds.size()); }
  bool isErased(int index) const { return xs[index] == erased_coord; }
};

// red << 24 | green << 16 | blue << 8 | alpha.
unsigned packStrokeColor(const Color& color);
