#include "render/draw/curve_strips.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

struct StripKey {
  const BSpline* curve;
  double widthFactor;
  double alpha;
  bool operator==(const StripKey& o) const {
    return curve == o.curve && std::memcmp(&widthFactor, &o.widthFactor, sizeof(double)) == 0 &&
           std::memcmp(&alpha, &o.alpha, sizeof(double)) == 0;
  }
};

struct StripKeyHash {
  size_t operator()(const StripKey& k) const {
    size_t h = std::hash<const void*>()(k.curve);
    uint64_t bits[2];
    std::memcpy(&bits[0], &k.widthFactor, sizeof(double));
    std::memcpy(&bits[1], &k.alpha, sizeof(double));
    for (uint64_t b : bits)
      h ^= std::hash<uint64_t>()(b) + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
  }
};

struct KeptStrip {
  stripcache::Entry entry;
  unsigned long lastFrame = 0;
};

std::unordered_map<StripKey, KeptStrip, StripKeyHash> kept_strips;
unsigned long strip_frame = 0;
constexpr unsigned long keep_frames = 1;     // entries unused for longer go
constexpr size_t most_kept_strips = 1 << 18;  // beyond this (drawing with no frames) start anew

// Kept vectors live on: they hold no more than a quarter beyond their size.
template <typename T>
void fitCapacity(std::vector<T>* v) {
  if (v->capacity() > v->size() + v->size() / 4) v->shrink_to_fit();
}

// Empties v with room for n elements and not much more.
template <typename T>
void emptyWithRoom(std::vector<T>* v, size_t n) {
  v->clear();
  if (v->capacity() > n + n / 4) std::vector<T>().swap(*v);
  v->reserve(n);
}

// Compares a run of values with the stored copy from the start and, from the
// first difference on, stores them instead: one pass tells whether the inputs
// changed and leaves the new ones in place. Bits are compared, so a NaN
// matches itself.
class InputCopy {
public:
  explicit InputCopy(std::vector<double>* stored) : stored_(stored) {}
  // count doubles from values (an array of doubles or of structs of them).
  void put(const void* values, size_t count) {
    size_t bytes = count * sizeof(double);
    if (same_ && at_ + count <= stored_->size() &&
        std::memcmp(stored_->data() + at_, values, bytes) == 0) {
      at_ += count;
      return;
    }
    if (same_) {
      same_ = false;
      stored_->resize(at_);
    }
    stored_->resize(at_ + count);
    std::memcpy(stored_->data() + at_, values, bytes);
    at_ += count;
  }
  void put(double value) { put(&value, 1); }
  // Whether every value equalled the stored one (and no more were stored).
  bool finish() {
    if (at_ != stored_->size()) {
      same_ = false;
      stored_->resize(at_);
    }
    if (!same_) fitCapacity(stored_);
    return same_;
  }

private:
  std::vector<double>* stored_;
  size_t at_ = 0;
  bool same_ = true;
};

void putColour(InputCopy& in, const Color& c) {
  const double values[4] = {c.redD, c.greenD, c.blueD, c.alphaD};
  in.put(values, 4);
}

// Every input of the strip build of draw_curves.cpp but the width factor and
// alpha, which are part of the key.
// outPairs: the side pairs of the strip (each segment's points but its last,
// and the closing pair).
bool sameInputs(BSpline* curve, const ViewPolyline& poly, const StripParams& p,
                const MeshTransform& t, std::vector<double>* stored, size_t* outPairs) {
  *outPairs = 0;
  InputCopy in(stored);
  const double view[5] = {static_cast<double>(p.panX), static_cast<double>(p.panY), p.zoom,
                          p.selected ? 1.0 : 0.0, t.invertible ? 1.0 : 0.0};
  in.put(view, 5);
  in.put(t.toWindow, 4);
  in.put(t.toUnits, 4);
  putColour(in, p.colour);
  putColour(in, p.selected ? gcolor_select : curve->fadeColor);
  const double fade[3] = {curve->fadeFactor, curve->fullWidth, curve->endWidth};
  in.put(fade, 3);
  static_assert(sizeof(SimplePoint3D) == 3 * sizeof(double), "polyline points are 3 doubles");
  size_t at = 0;
  for (size_t k = 0; k < poly.counts.size(); ++k) {
    const int n = poly.counts[k];
    in.put(static_cast<double>(n));
    if (n > 0) in.put(poly.pts.data() + at, static_cast<size_t>(n) * 3);
    at += static_cast<size_t>(n);
    if (n > 1) *outPairs += static_cast<size_t>(n) - 1;
    if (k + 1 == poly.counts.size()) {
      in.put(poly.closingWidth);  // the closing pair's width
      if (n > 0) *outPairs += 1;
    }
  }
  return in.finish();
}

}  // namespace

namespace stripcache {

Entry& lookUp(BSpline* curve, const ViewPolyline& poly, const StripParams& params,
              const MeshTransform& transform, bool* outValid) {
  if (kept_strips.size() >= most_kept_strips) kept_strips.clear();
  double alpha = params.selected ? 1.0 : params.colour.alphaD;
  KeptStrip& kept = kept_strips[StripKey{curve, params.widthFactor, alpha}];
  kept.lastFrame = strip_frame;
  size_t pairs = 0;
  *outValid = sameInputs(curve, poly, params, transform, &kept.entry.inputs, &pairs);
  if (!*outValid) emptyWithRoom(&kept.entry.strip, 2 * pairs);
  return kept.entry;
}

}  // namespace stripcache

void ageCurveStrips() {
  ++strip_frame;
  for (auto it = kept_strips.begin(); it != kept_strips.end();) {
    if (strip_frame - it->second.lastFrame > keep_frames) it = kept_strips.erase(it);
    else ++it;
  }
}

size_t keptCurveStripCount() { return kept_strips.size(); }

void dropCurveStrips() { kept_strips.clear(); }

void viewPolyline(BSpline* curve, double zoom, double widthFactor, int panX, int panY,
                  const MeshTransform& transform, ViewPolyline* poly) {
  poly->pts.clear();
  poly->counts.clear();
  poly->closingWidth = 0;
  // The view in scene units; a strip reaches half its width beyond the
  // polyline, and the soft edge one window pixel more (two, and one more for
  // the rounding of the pixel grid, to be safe).
  const ViewBox& v = transform.view;
  const ViewBox view{v.x0 + panX, v.y0 + panY, v.x1 + panX, v.y1 + panY};
  constexpr double edge_pixels = 3.0;
  for (BezCurve* seg = curve->bezList; seg; seg = seg->next) {
    double widest = 0;
    for (const BezPoint& p : seg->points) widest = std::fmax(widest, std::fabs(p.width));
    const double reach = std::fmax(1e-7, std::fabs(widthFactor) * widest / 2) +
                         edge_pixels * transform.pixel;
    poly->counts.push_back(seg->getViewSegPts(zoom, view, reach, &poly->pts));
    if (!seg->next) poly->closingWidth = seg->points[3].width;
  }
}
