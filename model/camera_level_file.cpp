// The camera level block in scene and level files: per key frame one line
// "<x> <y> <rotation> <zoom>" (centre in scene units, degrees, zoom factor).
#include "model/camera_level.h"
#include "model/io/level_io.h"

#include <algorithm>

namespace {

// Smallest zoom a level block holds: the numbers are written with six decimals.
constexpr double camera_file_min_zoom = 1e-6;

}  // namespace

int ZVCameraObject::saveTypeCamera(FILE* file) {
  TextWriter out(file);
  writeLevelHead(out, *this);
  writeTimeline(out, *this);
  for (ZVBaseFrame* f : keyFrames) {
    ZVCameraFrame* frame = dynamic_cast<ZVCameraFrame*>(f);
    if (!frame) return reportNullKeyFrame();
    writeKeyHead(out, *frame);
    out.fixed(frame->x).put(' ').fixed(frame->y).put(' ');
    // "%f" keeps six decimals: a smaller zoom would be written as 0, which no
    // load accepts.
    out.fixed(frame->rotation).put(' ').fixed(std::max(frame->zoom, camera_file_min_zoom)).put('\n');
  }
  return out.ok() ? 1 : 0;
}

int ZVCameraObject::loadTypeCamera(FILE* file) {
  TextReader in(file);
  if (readLevelKind(in) != kind) return 0;
  return readCameraBlock(in, *this) ? 1 : 0;
}

bool readCameraBlock(TextReader& in, ZVCameraObject& level) {
  clearKeys(level);
  int keyCount;
  bool ok = readNameAndFlags(in, level) && readTimeline(in, level, &keyCount);
  for (int k = 0; ok && k < keyCount; k++) {
    ZVCameraFrame* frame = static_cast<ZVCameraFrame*>(level.getNewFrame());
    level.keyFrames.push_back(frame);
    ok = readKeyHead(in, *frame) && in.real(frame->x) && in.real(frame->y) &&
         in.real(frame->rotation) && in.real(frame->zoom);
    // The camera view divides by the zoom, and the file cannot hold less.
    if (ok && !(frame->zoom >= camera_file_min_zoom)) ok = in.fail();
  }
  ok = ok && checkKeys(in, level);
  if (!ok) clearKeys(level);
  return ok;
}
