// The movie of a whole scene: curve and region outlines in twips, the size
// estimate, and the frame-by-frame conversion.
// - Curve outline (2n + 2 points from an n-point polyline, widths w): the
//   start point, the right side of the stroke forward, the right side of the
//   way back (so the other side of the stroke), then the start again. The
//   right point of a step p -> q at half width h is p + h (u.y, -u.x), u the
//   unit direction of q - p (the raw difference when shorter than 1e-7).
// - Per frame: the frame's shapes, ShowFrame, then RemoveObject of those
//   shapes, except after the last frame.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "model/io/atomic_file.h"
#include "render/swf/swf_writer.h"

namespace {

constexpr double min_half_width = 1e-7;   // scene units: a zero width still has two sides
constexpr double min_step_length = 1e-7;  // shorter steps are not normalised
constexpr int swf_version = 3;
constexpr double fallback_frame_rate = 8.0;  // for a rate that is not positive

// Frame-rate byte: int(fps) in 1..255; a rate that is not positive plays at 8.
std::uint8_t rateByte(double fps) {
  if (!(fps > 0.0)) fps = fallback_frame_rate;
  return static_cast<std::uint8_t>(std::clamp(fps, 1.0, 255.0));
}

std::string formatted(const char* format, const std::string& text) {
  std::vector<char> out(text.size() + 64);
  std::snprintf(out.data(), out.size(), format, text.c_str());
  return out.data();
}

std::string formatted(const char* format, int a, int b) {
  char out[64];
  std::snprintf(out, sizeof out, format, a, b);
  return out;
}

// Unit direction of p -> q, or the raw difference for a step shorter than
// min_step_length.
void stepDirection(const SimplePoint3D& p, const SimplePoint3D& q, double* ux, double* uy) {
  double dx = q.x - p.x, dy = q.y - p.y;
  double length = std::sqrt(dx * dx + dy * dy);
  if (!(length >= min_step_length)) length = 1.0;
  *ux = dx / length;
  *uy = dy / length;
}

double halfWidth(double width) { return std::max(min_half_width, width / 2.0); }

// Counts what the estimate charges for each curve, whether an element of its
// own or a region's border.
class CurveSizeCounter : public SWFShapeSink {
public:
  explicit CurveSizeCounter(float scale) : scale_(scale) {}
  void curve(BSpline* curve) override {
    if (curve == nullptr || (curve->flags & (flag_hidden | flag_invalid))) return;
    int n = 0;
    curve->getSegPts(scale_, &n);
    bytes += 23 * static_cast<std::size_t>(std::max(n, 0)) + 68;
  }
  void region(BSRegion* region, CurveSource* frame) override {
    if (region == nullptr || frame == nullptr || (region->flags & flag_invalid)) return;
    for (int id : region->curveIds) curve(frame->getCurve(id));
  }
  std::size_t bytes = 0;

private:
  float scale_;
};

}  // namespace

int SWFConvert::addFilledPolygon(const std::vector<std::int32_t>& x,
                                 const std::vector<std::int32_t>& y, const Color& colour) {
  if (x.size() < 2) return 0;
  const auto [xMin, xMax] = std::minmax_element(x.begin(), x.end());
  const auto [yMin, yMax] = std::minmax_element(y.begin(), y.end());
  return addPolygon(x.data(), y.data(), static_cast<int>(x.size()), *xMin - swf_bounds_margin,
                    *xMax + swf_bounds_margin, *yMin - swf_bounds_margin,
                    *yMax + swf_bounds_margin, colour, colour, swf_line_width, swf_polygon_fill);
}

int SWFConvert::addSceneCurvePolygon(BSpline* curve, double h) {
  if (curve == nullptr) return 0;
  int n = 0;
  const SimplePoint3D* p = curve->getSegPts(sampling, &n);
  if (n <= 1) return 0;

  std::vector<std::int32_t> xs, ys;
  xs.reserve(2 * n + 2);
  ys.reserve(2 * n + 2);
  auto put = [&](double x, double y) {
    xs.push_back(swfTwips(x));
    ys.push_back(swfTwips(h - y));
  };
  double ux = 0.0, uy = 0.0, hw = 0.0;
  auto putRight = [&](const SimplePoint3D& at) { put(at.x + uy * hw, at.y - ux * hw); };

  put(p[0].x, p[0].y);
  for (int i = 0; i + 1 < n; i++) {  // forward along the right side
    stepDirection(p[i], p[i + 1], &ux, &uy);
    hw = halfWidth(p[i].value);
    putRight(p[i]);
  }
  putRight(p[n - 1]);
  for (int k = n - 2; k >= 0; k--) {  // back along the other side
    stepDirection(p[k + 1], p[k], &ux, &uy);
    hw = halfWidth(p[k + 1].value);
    putRight(p[k + 1]);
  }
  putRight(p[0]);
  put(p[0].x, p[0].y);
  return addFilledPolygon(xs, ys, curve->lineColor);
}

int SWFConvert::addSceneRegion(BSRegion* region, CurveSource* frame, double h) {
  if (region == nullptr) return 0;
  const int count = region->updateSegPts(sampling, frame, 0.0, 0.0);
  if (count + 1 <= 2) return 0;  // with the closing point, still no area

  std::vector<std::int32_t> xs, ys;
  xs.reserve(count + 1);
  ys.reserve(count + 1);
  for (int i = 0; i <= count; i++) {
    const SimplePoint3D& p = region->outline[i < count ? i : 0];
    xs.push_back(swfTwips(p.x));
    ys.push_back(swfTwips(h - p.y));
  }
  const int id = addFilledPolygon(xs, ys, region->fillColor);
  if (id == 0) return 0;
  for (int curveId : region->curveIds) {
    BSpline* boundary = frame ? frame->getCurve(curveId) : nullptr;
    if (boundary == nullptr || (boundary->flags & (flag_hidden | flag_invalid))) continue;
    addSceneCurvePolygon(boundary, h);
  }
  return id;
}

void SWFConvert::curve(BSpline* curve) {
  if (curve == nullptr || (curve->flags & (flag_hidden | flag_invalid))) return;
  addSceneCurvePolygon(curve, sceneHeight_);
}

void SWFConvert::region(BSRegion* region, CurveSource* frame) {
  if (region == nullptr || (region->flags & flag_invalid)) return;
  addSceneRegion(region, frame, sceneHeight_);
}

std::size_t SWFConvert::estimateSize(SWFMovieSource* source) {
  if (source == nullptr) return 0;
  const int n = std::max(0, source->frameCount());
  std::size_t bytes = 2 * static_cast<std::size_t>(n) + 37;
  CurveSizeCounter counter(swf_convert_sampling);
  for (int f = 0; f < n; f++) source->walkFrame(f, &counter);
  return bytes + counter.bytes + 22;
}

bool SWFConvert::convertMovie(SWFMovieSource* source) {
  buffer.clear();
  finished = false;
  fileLength = 0;
  capacity = 0;
  lastId = 0;
  limitReached = false;
  if (source == nullptr) return false;

  const int n = std::max(0, source->frameCount());
  if (n > swf_max_frame_count) {
    source->showMessage("Error", "Too many frames for an SWF movie.");
    return false;
  }
  sampling = swf_convert_sampling;
  sceneHeight_ = source->height();
  capacity = estimateSize(source);
  buffer.reserve(capacity);

  addHeader(swf_version, static_cast<std::uint32_t>(std::min<std::size_t>(capacity, UINT32_MAX)),
            source->width(), source->height(), rateByte(source->frameRate()),
            static_cast<std::uint16_t>(n));
  setBGColor(255, 255, 255);
  source->progressStart(formatted("Exporting %s in SWF v1.0 format", source->fileName()),
                        "Saving SWF file...", n);
  for (int f = 0; f < n && !limitReached; f++) {
    const std::uint16_t before = lastId;
    source->walkFrame(f, this);
    if (limitReached) break;
    showFrame();
    if (f + 1 < n) {
      for (int id = before + 1; id <= lastId; id++) removeShape(static_cast<std::uint16_t>(id));
    }
    source->progressUpdate(f, formatted("Saving frame %d of %d.", f + 1, n));
  }
  source->progressStop();
  sampling = swf_idle_sampling;

  const char* failure = nullptr;
  if (limitReached) {
    failure = "Too many shapes for an SWF movie.";
  } else {
    endMovie();
    if (writePosition() > UINT32_MAX) failure = "The SWF movie is too large.";
  }
  if (failure != nullptr) {
    buffer.clear();
    buffer.shrink_to_fit();
    source->showMessage("Error", failure);
    return false;
  }
  fileLength = writePosition();
  replaceU32(4, static_cast<std::uint32_t>(fileLength));
  finished = true;
  return true;
}

bool SWFConvert::writeFile(const char* path, int* outError) {
  if (outError) *outError = 0;
  if (!finished || path == nullptr) return false;
  // Whole or not at all: a failed or killed write leaves no cut-off movie
  // under the name. No sync: an export, not a document.
  return AtomicFile::writeWhole(
      path, false,
      [this](std::FILE* file) {
        return std::fwrite(buffer.data(), 1, fileLength, file) == fileLength;
      },
      outError);
}
