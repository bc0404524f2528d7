// Painted region of a clean-up key frame: the ordered ids of the frame's curves
// that bound it, a fill colour and a cached outline polygon rebuilt from those
// curves' polylines, cut where neighbouring curves cross near their joined ends.
#pragma once

#include <vector>

#include "bspline.h"
#include "values.h"

// Where a region finds its curves by id: the key frame that owns it.
class CurveSource {
public:
  virtual ~CurveSource() {}
  // The curve of a slot; null for an empty slot or one outside the list.
  virtual BSpline* getCurve(int slot) = 0;
};

// A place on a curve: a Bezier segment (index in its bezList chain) and the
// segment parameter t in [0, 1].
struct CurvePlace {
  int segment = 0;
  double t = 0.0;
};

// One bounding curve's share of the cached outline: the part from `from` to
// `to`, both along the curve's own direction (from never after to). The
// outline runs it from `to` back to `from` when reversed. A curve that is not
// cut keeps {0, 0} to {last segment, 1}.
struct RegionPiece {
  int curveId = -1;
  bool reversed = false;
  CurvePlace from, to;
};

// The corner cuts of a region's last outline rebuild and the polylines they
// were found on (region_outline.cpp): a rebuild over the same polylines, as
// every redraw of an unchanged region is, takes the cuts again instead of
// searching for them.
struct RegionCornerMemo {
  // The polyline of each curve taken into the outline, in outline order (a
  // curve run backwards reversed): x0, y0, x1, y1, ...
  std::vector<std::vector<double>> polylines;
  // Per corner k (curve k's end with curve k + 1's start, the last with the
  // first): whether it is cut, and where, as positions on the two polylines.
  struct Cut {
    bool cut = false;
    double tail = 0.0, head = 0.0;
  };
  std::vector<Cut> cuts;
};

class BSRegion {
public:
  std::vector<int> curveIds;       // bounding curves in outline order, each once
  std::vector<_Real3> relOutline;  // outline relative to the last rebuild's offset (z = 0)
  Color fillColor;
  unsigned depth = 0;  // elevation index
  unsigned flags = 0;  // 0x4000 selected
  int id = -1;         // slot in the key frame's region list; -1 until added
  double minX = 0.0, maxX = 0.0, minY = 0.0, maxY = 0.0;  // of the outline, no margin
  // owned: the outline in scene coordinates (value 0); at least relOutline.size() slots
  SimplePoint3D* outline = nullptr;
  // The curves' shares of the outline, in outline order, as of the last
  // updateSegPts: writers of exact curves trim them the same way.
  std::vector<RegionPiece> pieces;
  RegionCornerMemo cornerMemo;  // emptied by copy

  // An empty region: no curves, no outline, bounding box 0.
  BSRegion(int id, unsigned flags, unsigned depth, unsigned char r, unsigned char g,
           unsigned char b, unsigned char a);
  explicit BSRegion(BSRegion* other);
  ~BSRegion();
  BSRegion(const BSRegion&) = delete;
  BSRegion& operator=(const BSRegion&) = delete;

  // Takes curve ids, flags, id, depth and colour; the outline is emptied and
  // the bounding box zeroed until the next updateSegPts.
  void copy(BSRegion* other);
  void addCurve(int id);  // appended unless already listed
  // Each id appended unless already listed, in order: addCurve for a whole
  // list, in time linear in the list's and the region's lengths.
  void addCurves(const std::vector<int>& ids);
  int findCurve(int id);  // 1 when listed

  // Rebuilds the outline from frame's curves at a view scale: missing curves
  // and curves flagged 0x40000 are skipped; each curve after the first runs
  // backwards when its last control point is nearer the previous end. Where a
  // curve and the next one (the last and the first close the ring) cross near
  // their joined ends, both are cut at the crossing, so that tails beyond it
  // are left out; curves that meet end to end or do not cross are joined as
  // drawn (region_outline.cpp). An outline whose polylines at the scale
  // would pass its allowance of points is built at a smaller scale
  // (region_outline.cpp). relOutline gets (x - dx, y - dy, 0). Returns the
  // point count, 0 when empty.
  int updateSegPts(double scale, CurveSource* frame, double dx, double dy);
  // Union of the bounding boxes of the listed curves (recomputed), skipping
  // missing ones and those flagged 0x20000 or 0x40000. With no curve taken the
  // box is min = DBL_MAX, max = -DBL_MAX. A null frame writes nothing.
  void getBoundingBox(double* outMinX, double* outMinY, double* outMaxX, double* outMaxY,
                      CurveSource* frame);
  // 1 when the box (minimum and maximum corners) meets the cached bounding box.
  int boundBoxIntersect(double x0, double y0, double x1, double y1);
  // Hit when the outline (as of the last updateSegPts) crosses the box or the
  // box lies inside it, judged on a byte raster of the outline's bounding box
  // plus an 8-pixel margin, scaled down so no side exceeds region_mask_max_side
  // pixels. A hit ORs the word into the flags (XORs it with 0x100000), sets
  // *index = id and returns 0x20; otherwise 0 and *index = -1.
  int boxSelect(double x0, double y0, double x1, double y1, unsigned word, int* index);
  // Does nothing: a region follows its curves.
  void transform(double a, double b, double c, double d, unsigned word, CurveSource* frame);
};

// Largest side of the box-selection raster in pixels (margins included):
// bounds its memory to about 4 MB whatever the region's size.
constexpr int region_mask_max_side = 2048;
