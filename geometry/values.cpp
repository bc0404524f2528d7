#include "values.h"

#include <cmath>

namespace {

constexpr double byte_scale = 255.0;

// Scene units: two line points closer than this give no line.
constexpr double min_line_length = 1e-7;
// |det| of two lines below this: parallel, no meeting point.
constexpr double min_intersect_det = 1e-7;

// |product| below 2^63 = 9223372036854775808 converts to a 64-bit integer
// exactly (after truncation), so its low eight bits are defined.
constexpr double int64_limit = 9223372036854775808.0;

// value x 255 truncated towards zero; values outside 0..1 keep the low eight
// bits of the truncated product (converted through a 64-bit integer, never
// directly to a byte, which would be undefined outside 0..255).
unsigned char truncatedByte(double value) {
  double product = value * byte_scale;
  if (!(std::fabs(product) < int64_limit)) return 0;  // NaN or beyond 64 bits: no defined bits
  return static_cast<unsigned char>(static_cast<long long>(product) & 0xFF);
}

}  // namespace

Color::Color(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  setValues(r, g, b, a);
}

Color::Color(const Color& other) { copy(&other); }

Color& Color::operator=(const Color& other) {
  copy(&other);
  return *this;
}

void Color::copy(const Color* other) {
  setValues(other->red, other->green, other->blue, other->alpha);
}

void Color::setValues(unsigned char r, unsigned char g, unsigned char b, unsigned char a) {
  setValues(r, g, b);
  alpha = a;
  alphaD = a / byte_scale;
}

void Color::setValues(unsigned char r, unsigned char g, unsigned char b) {
  red = r;
  green = g;
  blue = b;
  redD = r / byte_scale;
  greenD = g / byte_scale;
  blueD = b / byte_scale;
}

void Color::setValuesD(double r, double g, double b, double a) {
  redD = r;
  greenD = g;
  blueD = b;
  alphaD = a;
  red = truncatedByte(r);
  green = truncatedByte(g);
  blue = truncatedByte(b);
  alpha = truncatedByte(a);
}

Matrix::Matrix() {
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

PointList::PointList() : points(new SimplePoint3D[64]) {}

PointList::~PointList() { delete[] points; }

void PointList::clear() { count = 0; }

void PointList::addPoint(double x, double y, double value) {
  if (count >= capacity) {
    SimplePoint3D* grown = new SimplePoint3D[capacity * 2];
    for (int i = 0; i < count; ++i) grown[i] = points[i];
    delete[] points;
    points = grown;
    capacity *= 2;
  }
  if (count == 0) {
    minX = maxX = x;
    minY = maxY = y;
  } else {
    if (x > maxX) maxX = x;
    else if (x < minX) minX = x;
    if (y > maxY) maxY = y;
    else if (y < minY) minY = y;
  }
  points[count].x = x;
  points[count].y = y;
  points[count].value = value;
  ++count;
}

const Color gcolor_black(0, 0, 0, 255);
const Color gcolor_blue(32, 32, 240, 255);
const Color gcolor_green(32, 200, 32, 255);
const Color gcolor_half_green(32, 200, 32, 96);
const Color gcolor_pink(200, 128, 128, 255);
const Color gcolor_purple(100, 100, 200, 255);
const Color gcolor_red(200, 32, 32, 255);
const Color gcolor_yellow(150, 150, 32, 255);
const Color gcolor_select(255, 255, 0, 255);
const Color gcolor_highlight(0, 0, 255, 255);
const Color gcolor_white(255, 255, 255, 255);

double getDot3D(ZVPoint a, ZVPoint b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

double getCrossArea3D(ZVPoint a, ZVPoint b, ZVPoint* out) {
  out->x = a.y * b.z - b.y * a.z;
  out->y = -(a.x * b.z - b.x * a.z);
  out->z = a.x * b.y - b.x * a.y;
  return std::sqrt(out->x * out->x + out->y * out->y + out->z * out->z);
}

double getDistP2L2D(double px, double py, double x1, double y1, double x2, double y2) {
  double length = std::hypot(x2 - x1, y2 - y1);
  // A line needs two distinct points; a degenerate one is its point P1.
  if (length < min_line_length) return std::hypot(px - x1, py - y1);
  return ((y1 - y2) * px + (x2 - x1) * py + x1 * y2 - y1 * x2) / length;
}

double getDistP2LSeg2D(double px, double py, double x1, double y1, double x2, double y2) {
  double length = std::hypot(x2 - x1, y2 - y1);
  if (length < min_line_length) return std::hypot(px - x1, py - y1);
  // h: position of P's foot along the segment, in scene units from P1.
  double h = ((px - x1) * (x2 - x1) + (py - y1) * (y2 - y1)) / length;
  if (h >= 0.0 && h <= length)
    return std::fabs((y1 - y2) * px + (x2 - x1) * py + x1 * y2 - x2 * y1) / length;
  return std::fmin(std::hypot(px - x1, py - y1), std::hypot(px - x2, py - y2));
}

int lineLineIntersect(double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4, double* x, double* y) {
  double a = x1 * y2 - y1 * x2;
  double b = x3 * y4 - y3 * x4;
  double det = (y1 - y2) * (x4 - x3) - (x2 - x1) * (y3 - y4);
  if (det > -min_intersect_det && det < min_intersect_det) return 0;
  *x = ((x2 - x1) * b - a * (x4 - x3)) / det;
  *y = (a * (y3 - y4) - b * (y1 - y2)) / det;
  return 1;
}
