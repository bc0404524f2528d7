// Painted regions (the outline itself is built in region_outline.cpp).
// - Box selection on a byte raster: the box is painted 255, the outline's
//   edges drawn 128 (a 255 met on the way is a crossing), the outside flooded
//   128 from the margin corner; a 255 left means the box lies inside.
// - The raster covers the outline's box plus 8 pixels on each side at one
//   pixel per scene unit, scaled by s = (max - 16) / extent when larger, so
//   memory is bounded: pixel = floor((p - min) s) + 8.
#include "region.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <unordered_set>

#include "flags.h"
#include "names.h"

namespace {

constexpr int mask_margin = 8;
constexpr unsigned char mask_box = 255;
constexpr unsigned char mask_outline = 128;

// Raster coordinate of scene value v: (v - lo) x scale + margin, held inside
// [-1, limit] (NaN at -1) so the int conversion is defined.
int toRaster(double v, double lo, double scale, int limit) {
  const double p = std::floor((v - lo) * scale) + mask_margin;
  if (!(p > -1.0)) return -1;
  return p > limit ? limit : static_cast<int>(p);
}

}  // namespace

BSRegion::BSRegion(int id, unsigned flags, unsigned depth, unsigned char r, unsigned char g,
                   unsigned char b, unsigned char a)
    : fillColor(r, g, b, a), depth(depth), flags(flags), id(id) {}

BSRegion::BSRegion(BSRegion* other) { copy(other); }

BSRegion::~BSRegion() { delete[] outline; }

void BSRegion::copy(BSRegion* other) {
  if (!other || other == this) return;  // nothing to take
  curveIds = other->curveIds;
  flags = other->flags;
  id = other->id;
  depth = other->depth;
  fillColor = other->fillColor;
  relOutline.clear();
  pieces.clear();
  cornerMemo = RegionCornerMemo();
  delete[] outline;
  outline = nullptr;
  minX = maxX = minY = maxY = 0.0;
}

void BSRegion::addCurve(int curveId) {
  if (!findCurve(curveId)) curveIds.push_back(curveId);
}

void BSRegion::addCurves(const std::vector<int>& ids) {
  // A short list is searched as it is; a long one through a set of its ids.
  constexpr size_t short_list = 32;
  if (curveIds.size() + ids.size() <= short_list) {
    for (int curveId : ids) addCurve(curveId);
    return;
  }
  std::unordered_set<int> listed(curveIds.begin(), curveIds.end());
  for (int curveId : ids)
    if (listed.insert(curveId).second) curveIds.push_back(curveId);
}

int BSRegion::findCurve(int curveId) {
  return std::find(curveIds.begin(), curveIds.end(), curveId) != curveIds.end() ? 1 : 0;
}

void BSRegion::getBoundingBox(double* outMinX, double* outMinY, double* outMaxX,
                              double* outMaxY, CurveSource* frame) {
  if (!frame) return;  // no curves to measure
  double x0 = DBL_MAX, y0 = DBL_MAX, x1 = -DBL_MAX, y1 = -DBL_MAX;
  for (int curveId : curveIds) {
    BSpline* curve = frame->getCurve(curveId);
    if (!curve || (curve->flags & (flag_locked | flag_invalid))) continue;
    curve->calcBBox();
    x0 = std::min(x0, curve->minX);
    y0 = std::min(y0, curve->minY);
    x1 = std::max(x1, curve->maxX);
    y1 = std::max(y1, curve->maxY);
  }
  if (outMinX) *outMinX = x0;
  if (outMinY) *outMinY = y0;
  if (outMaxX) *outMaxX = x1;
  if (outMaxY) *outMaxY = y1;
}

int BSRegion::boundBoxIntersect(double x0, double y0, double x1, double y1) {
  return !(x0 > maxX || y0 > maxY || x1 < minX || y1 < minY);
}

int BSRegion::boxSelect(double x0, double y0, double x1, double y1, unsigned word, int* index) {
  if (index) *index = -1;
  const int count = static_cast<int>(relOutline.size());
  if (count == 0 || !outline || !boundBoxIntersect(x0, y0, x1, y1)) return 0;
  const double extent = std::max(maxX - minX, maxY - minY);
  if (!(extent >= 0.0) || !std::isfinite(extent)) return 0;  // corrupt outline: no raster
  constexpr int usable = region_mask_max_side - 2 * mask_margin;
  const double scale = extent > usable ? usable / extent : 1.0;
  const int width = static_cast<int>((maxX - minX) * scale) + 2 * mask_margin;
  const int height = static_cast<int>((maxY - minY) * scale) + 2 * mask_margin;
  std::vector<unsigned char> raster(static_cast<size_t>(width) * height, 0);
  drawFilledBox(toRaster(x0, minX, scale, width), toRaster(y0, minY, scale, height),
                toRaster(x1, minX, scale, width), toRaster(y1, minY, scale, height),
                raster.data(), width, height, mask_box);
  // Outline points already in raster pixels (every one inside the margins).
  std::vector<SimplePoint3D> pixels(count);
  for (int k = 0; k < count; ++k) {
    pixels[k].x = toRaster(outline[k].x, minX, scale, width);
    pixels[k].y = toRaster(outline[k].y, minY, scale, height);
    pixels[k].value = 0.0;
  }
  if (!polyIsMasked(raster.data(), width, height, mask_outline, mask_box, pixels.data(), count,
                    0, 0))
    return 0;
  flags = applySelectWord(flags, word);
  if (index) *index = id;
  return static_cast<int>(kind_regions);
}

void BSRegion::transform(double, double, double, double, unsigned, CurveSource*) {}
