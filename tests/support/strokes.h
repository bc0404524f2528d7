// Test-only generators of drawn strokes: points (x, y, width) as the ink tool
// collects them, in scene units. Shared by the fit tests and the fit benchmark.
#pragma once

#include <cmath>
#include <random>
#include <vector>

#include "geometry/values.h"

namespace strokes {

constexpr double pi = 3.14159265358979323846;

inline SimplePoint3D pt(double x, double y, double width) {
  SimplePoint3D p;
  p.x = x;
  p.y = y;
  p.value = width;
  return p;
}

// n points evenly from (x0, y0) to (x1, y1), width 1.
inline std::vector<SimplePoint3D> line(int n, double x0, double y0, double x1, double y1) {
  std::vector<SimplePoint3D> out;
  for (int i = 0; i < n; ++i) {
    double t = n > 1 ? double(i) / (n - 1) : 0.0;
    out.push_back(pt(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, 1.0));
  }
  return out;
}

// n points over `turns` turns of a circle of the radius about the origin, width 2.
inline std::vector<SimplePoint3D> circle(int n, double radius, double turns = 1.0) {
  std::vector<SimplePoint3D> out;
  for (int i = 0; i < n; ++i) {
    double a = 2.0 * pi * turns * i / n;
    out.push_back(pt(radius * std::cos(a), radius * std::sin(a), 2.0));
  }
  return out;
}

// n points along a zigzag of teeth of the given width and height (sharp corners), width 1.
inline std::vector<SimplePoint3D> zigzag(int n, int teeth, double toothWidth, double height) {
  std::vector<SimplePoint3D> out;
  double length = teeth * toothWidth;
  for (int i = 0; i < n; ++i) {
    double x = length * i / (n - 1);
    double phase = std::fmod(x / toothWidth, 1.0);  // 0..1 within a tooth
    double y = phase < 0.5 ? 2.0 * phase * height : 2.0 * (1.0 - phase) * height;
    out.push_back(pt(x, y, 1.0));
  }
  return out;
}

// n points over `turns` turns of an Archimedean spiral r = r0 + growth a / (2 pi), width 1.5.
inline std::vector<SimplePoint3D> spiral(int n, double r0, double growth, double turns) {
  std::vector<SimplePoint3D> out;
  for (int i = 0; i < n; ++i) {
    double a = 2.0 * pi * turns * i / (n - 1);
    double r = r0 + growth * a / (2.0 * pi);
    out.push_back(pt(r * std::cos(a), r * std::sin(a), 1.5));
  }
  return out;
}

// An L: n points from (0, arm) down to the corner (0, 0), then n - 1 more to (arm, 0).
inline std::vector<SimplePoint3D> lCorner(int n, double arm) {
  std::vector<SimplePoint3D> out = line(n, 0.0, arm, 0.0, 0.0);
  std::vector<SimplePoint3D> second = line(n, 0.0, 0.0, arm, 0.0);
  out.insert(out.end(), second.begin() + 1, second.end());
  return out;
}

// Adds uniform jitter in [-amplitude, amplitude] to x and y (fixed seed).
inline std::vector<SimplePoint3D> jittered(std::vector<SimplePoint3D> pts, double amplitude,
                                           unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> jitter(-amplitude, amplitude);
  for (SimplePoint3D& p : pts) {
    p.x += jitter(rng);
    p.y += jitter(rng);
  }
  return pts;
}

// n points along a gentle arc whose width rises linearly from w0 to w1 (pen pressure).
inline std::vector<SimplePoint3D> pressureRamp(int n, double length, double w0, double w1) {
  std::vector<SimplePoint3D> out;
  for (int i = 0; i < n; ++i) {
    double t = double(i) / (n - 1);
    double x = length * t;
    double y = 0.15 * length * std::sin(pi * t);
    out.push_back(pt(x, y, w0 + (w1 - w0) * t));
  }
  return out;
}

// The same point `times` times.
inline std::vector<SimplePoint3D> repeated(SimplePoint3D p, int times) {
  return std::vector<SimplePoint3D>(times, p);
}

}  // namespace strokes
