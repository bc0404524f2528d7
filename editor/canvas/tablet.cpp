// The pen pressure record shared by the window-system glue and the canvas.
#include "editor/canvas/tablet.h"

#include <cmath>

std::uint16_t tabPressure = 0;
bool tabInfoAvailable = false;

std::uint16_t tabletPressureWord(double p) {
  if (!(p > 0.0)) return 0;  // also NaN
  if (p > 1.0) p = 1.0;
  return static_cast<std::uint16_t>(std::lround(p * 65535.0));
}

void tabletRecord(bool available, double pressure) {
  tabInfoAvailable = available;
  if (available) tabPressure = tabletPressureWord(pressure);
}

void tabletSetForTest(bool available, std::uint16_t pressure) {
  tabInfoAvailable = available;
  if (available) tabPressure = pressure;
}
