// Generated drawings of the drawing and export benchmarks: wavy
// variable-width curves and painted regions bounded by four lines, each from
// a seeded generator so a figure always measures the same picture.
#pragma once

#include <algorithm>
#include <cmath>
#include <random>

#include "model/character_frame.h"

// A wavy curve of 8 control points whose width swells and thins along it.
inline BSpline* wavyCurve(std::mt19937& rng, double x, double y, double length) {
  std::uniform_real_distribution<double> u(-1, 1);
  auto* c = new BSpline(3, 10);
  for (int i = 0; i < 10; i++) c->knots[i] = std::clamp(i - 2, 0, 5);
  double angle = u(rng) * M_PI;
  for (int i = 0; i < 8; i++) {
    double s = length * i / 7;
    double px = x + std::cos(angle) * s + u(rng) * 15;
    double py = y + std::sin(angle) * s + u(rng) * 15;
    c->setPoint(i, px, py, 0, 1, 1 + 5 * std::sin(M_PI * i / 7));
  }
  c->fullWidth = 6;
  c->endWidth = 1;
  c->lineColor = Color(20, 20, 20, 255);
  return c;
}

// A closed region of four straight curves around a box of about side x side,
// in a random opaque colour; the curves are added to the frame too.
inline void addRegion(ZVCharacterFrame* frame, std::mt19937& rng, double x, double y,
                      double side) {
  std::uniform_int_distribution<int> shade(60, 250);
  const double p[5][2] = {{x, y}, {x + side, y + 10}, {x + side - 5, y + side},
                          {x + 8, y + side - 6}, {x, y}};
  auto* region = new BSRegion(-1, 0, 0, shade(rng), shade(rng), shade(rng), 255);
  for (int i = 0; i < 4; i++) {
    auto* c = new BSpline();
    c->makeLine(p[i][0], p[i][1], p[i + 1][0], p[i + 1][1]);
    for (int k = 0; k < 4; k++) c->points[k].width = 2;
    frame->addCurve(c, true);
    region->addCurve(c->id);
  }
  frame->addRegion(region);
}
