// Tween spacing window geometry: ticks, ease handles and what dragging stores.
#include "editor/tween_spacing/tween_spacing.h"

#include <algorithm>
#include <cmath>

#include "model/levels.h"

int tweenAlong(int extent, int value, int scale) {
  if (scale <= 0) return 0;  // a damaged scale: every tick at the start
  return static_cast<int>(static_cast<long long>(extent) * value / scale);
}

int tweenValueAt(int along, int extent, int scale) {
  if (extent <= 0 || scale < 2) return -1;  // a collapsed window or no room for in-betweens
  long long v = static_cast<long long>(along) * scale / extent;
  return static_cast<int>(std::clamp<long long>(v, 1, scale - 1));
}

int easeHandleAt(int along, int across, int extent, double c1, double c2) {
  if (across > tween_ease_handle_size) return -1;
  const double c[] = {c1, c2};
  for (int h = 0; h < 2; h++) {
    int start = static_cast<int>(extent * c[h]) - tween_ease_handle_size / 2;
    if (along >= start && along < start + tween_ease_handle_size) return h + 1;
  }
  return -1;
}

int tweenTickAt(int along, int extent, const std::vector<int>& values, int scale) {
  for (size_t i = 0; i < values.size(); i++) {
    int a = tweenAlong(extent, values[i], scale);
    if (along >= a - tween_tick_half_width && along < a + tween_tick_half_width)
      return static_cast<int>(i);
  }
  return -1;
}

double easeEndWeight(int handle, double e) {
  double base = handle == 1 ? 1.5 * (1.0 - e) : 1.5 * e;
  return std::pow(base, 12);
}

bool dragEaseHandle(ZVBaseObject* level, ZVBaseFrame* key, int handle, int along, int extent) {
  if ((handle != 1 && handle != 2) || !level || !key || extent <= 0) return false;
  double e = std::clamp(static_cast<double>(along) / extent, 0.0, 1.0);
  BezCurve& timing = key->timing;
  if (handle == 1) {
    timing.setPoint(1, e, e, e, 1.0);
    timing.setPoint(0, 0.0, 0.0, timing.points[0].z, easeEndWeight(1, e));
  } else {
    timing.setPoint(2, e, e, e, 1.0);
    timing.setPoint(3, 1.0, 1.0, timing.points[3].z, easeEndWeight(2, e));
  }
  level->setTimingFromCurve(key);
  return true;
}
