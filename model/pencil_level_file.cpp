// The pencil level block in scene and level files, per key frame:
//   <S> <P>
//   S stroke ends, S pairs (largest, smallest width), S packed colours
//   P triples (x, y, pressure) with two decimals
// Stroke ends are indices of each stroke's last point, strictly increasing
// below P; points after the last end form the open stroke.
#include <climits>

#include "model/io/level_io.h"
#include "model/pencil_level.h"

namespace {

template <class T>
T at(const std::vector<T>& list, size_t i) {
  return i < list.size() ? list[i] : T();
}

void writeBrush(TextWriter& out, const ZVBrush& brush) {
  const size_t strokes = brush.strokeEnds.size();
  const size_t points = brush.xs.size();
  out.integer(static_cast<int>(strokes)).put(' ').integer(static_cast<int>(points)).put('\n');
  for (size_t s = 0; s < strokes; s++) out.integer(brush.strokeEnds[s]).put(' ');
  for (size_t s = 0; s < strokes; s++) {
    out.integer(at(brush.strokeMaxWidths, s)).put(' ');
    out.integer(at(brush.strokeMinWidths, s)).put(' ');
  }
  for (size_t s = 0; s < strokes; s++) out.unsignedInt(at(brush.strokeColors, s)).put(' ');
  out.put('\n');
  for (size_t i = 0; i < points; i++) {
    out.fixed(brush.xs[i], 2).put(' ').fixed(at(brush.ys, i), 2).put(' ');
    out.fixed(at(brush.pressures, i), 2).put(' ');
  }
  out.put('\n');
}

// A point's x or y: within the file's bound, or the mark of an erased point.
bool readCoord(TextReader& in, double& out) {
  if (!in.real(out, ZVBrush::erased_coord, file_max_magnitude)) return false;
  return out >= -file_max_magnitude || out == ZVBrush::erased_coord || in.fail();
}

bool readBrush(TextReader& in, ZVBrush& brush) {
  int strokes, points;
  // As many strokes and points as drawing made: only the file's size bounds them.
  if (!in.count(strokes, 0, INT_MAX) || !in.count(points, 0, INT_MAX) ||
      !in.holds(4LL * strokes + 3LL * points) ||
      !in.charge(strokes * 4LL * sizeof(int) + points * 3LL * sizeof(double)))
    return false;
  brush = ZVBrush();
  int previous = -1;
  for (int s = 0; s < strokes; s++) {
    int end;
    if (!in.integer(end)) return false;
    // Each stroke holds at least one point, and every end names a point.
    if (end <= previous || end >= points) return in.fail();
    brush.strokeEnds.push_back(previous = end);
  }
  for (int s = 0; s < strokes; s++) {
    int large, small;
    if (!in.integer(large) || !in.integer(small)) return false;
    brush.strokeMaxWidths.push_back(large);
    brush.strokeMinWidths.push_back(small);
  }
  for (int s = 0; s < strokes; s++) {
    unsigned color;
    if (!in.unsignedInt(color)) return false;
    brush.strokeColors.push_back(color);
  }
  for (int i = 0; i < points; i++) {
    double x, y, pressure;
    if (!readCoord(in, x) || !readCoord(in, y) || !in.real(pressure)) return false;
    brush.xs.push_back(x);
    brush.ys.push_back(y);
    brush.pressures.push_back(pressure);
  }
  return true;
}

}  // namespace

int ZVPencilObject::saveTypePencil(FILE* file) {
  TextWriter out(file);
  writeLevelHead(out, *this);
  writeTimeline(out, *this);
  for (ZVBaseFrame* f : keyFrames) {
    ZVPencilFrame* frame = dynamic_cast<ZVPencilFrame*>(f);
    if (!frame) return reportNullKeyFrame();
    writeKeyHead(out, *frame);
    writeBrush(out, *frame->brush);
  }
  return out.ok() ? 1 : 0;
}

int ZVPencilObject::loadTypePencil(FILE* file) {
  TextReader in(file);
  if (readLevelKind(in) != kind) return 0;
  return readPencilBlock(in, *this) ? 1 : 0;
}

bool readPencilBlock(TextReader& in, ZVPencilObject& level) {
  clearKeys(level);
  int keyCount;
  bool ok = readNameAndFlags(in, level) && readTimeline(in, level, &keyCount);
  for (int k = 0; ok && k < keyCount; k++) {
    ZVPencilFrame* frame = static_cast<ZVPencilFrame*>(level.getNewFrame());
    level.keyFrames.push_back(frame);
    ok = readKeyHead(in, *frame) && readBrush(in, *frame->brush);
  }
  ok = ok && checkKeys(in, level);
  if (!ok) clearKeys(level);
  return ok;
}
