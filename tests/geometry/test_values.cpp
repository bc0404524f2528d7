#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "geometry/values.h"

namespace {

TEST(ColorValues, BytesAndDoublesFollowTheirRules) {
  struct Case {
    const char* name;
    std::function<Color()> make;
    unsigned char bytes[4];
    double doubles[4];  // r, g, b, a
  };
  const double b127 = 127.0 / 255.0;
  const Case cases[] = {
      {"default is transparent black", [] { return Color(); }, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"byte constructor", [] { return Color(10, 20, 30, 40); }, {10, 20, 30, 40},
       {10 / 255.0, 20 / 255.0, 30 / 255.0, 40 / 255.0}},
      {"setValuesD 0.5 truncates to 127, keeps the doubles",
       [] {
         Color c;
         c.setValuesD(0.5, 0.5, 0.5, 0.5);
         return c;
       },
       {127, 127, 127, 127},
       {0.5, 0.5, 0.5, 0.5}},
      {"copy recomputes doubles from bytes",
       [] {
         Color c;
         c.setValuesD(0.5, 0.5, 0.5, 0.5);
         Color d(1, 2, 3, 4);
         d.copy(&c);
         return d;
       },
       {127, 127, 127, 127},
       {b127, b127, b127, b127}},
      {"copy constructor recomputes doubles",
       [] {
         Color c;
         c.setValuesD(0.5, 0.5, 0.5, 0.5);
         return Color(c);
       },
       {127, 127, 127, 127},
       {b127, b127, b127, b127}},
      {"assignment recomputes doubles",
       [] {
         Color c;
         c.setValuesD(0.5, 0.5, 0.5, 0.5);
         Color d;
         d = c;
         return d;
       },
       {127, 127, 127, 127},
       {b127, b127, b127, b127}},
      {"setValues(r, g, b) keeps alpha",
       [] {
         Color c(9, 9, 9, 60);
         c.setValues(255, 0, 51);
         return c;
       },
       {255, 0, 51, 60},
       {1.0, 0.0, 0.2, 60 / 255.0}},
      {"setValues(r, g, b, a)",
       [] {
         Color c(9, 9, 9, 60);
         c.setValues(1, 2, 3, 255);
         return c;
       },
       {1, 2, 3, 255},
       {1 / 255.0, 2 / 255.0, 3 / 255.0, 1.0}},
      {"setValuesD in range: 1 -> 255, 0.999 -> 254",
       [] {
         Color c;
         c.setValuesD(1.0, 0.0, 0.999, 0.2);
         return c;
       },
       {255, 0, 254, 51},
       {1.0, 0.0, 0.999, 0.2}},
      {"setValuesD out of range keeps the low 8 bits, no clamping",
       [] {
         Color c;
         // 382.5 -> 382 = 0x17E; 510 -> 0x1FE; -127.5 -> -127 = ...0x81; 256.02 -> 256 = 0x100
         c.setValuesD(1.5, 2.0, -0.5, 1.004);
         return c;
       },
       {126, 254, 129, 0},
       {1.5, 2.0, -0.5, 1.004}},
      {"setValuesD beyond 32 bits still keeps the low 8 bits",
       [] {
         Color c;
         // 2550000000 = ...0x80; 3148148119 = ...0x97; -3148148119 = ...0x69;
         // 1e300 has no 64-bit value and gives 0
         c.setValuesD(1e7, 12345678.9, -12345678.9, 1e300);
         return c;
       },
       {128, 151, 105, 0},
       {1e7, 12345678.9, -12345678.9, 1e300}},
      {"setValuesD of NaN gives byte 0",
       [] {
         Color c(9, 9, 9, 9);
         c.setValuesD(std::nan(""), 0.2, 0.2, 0.2);
         return c;
       },
       {0, 51, 51, 51},
       {std::nan(""), 0.2, 0.2, 0.2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Color got = c.make();
    const unsigned char bytes[4] = {got.red, got.green, got.blue, got.alpha};
    const double doubles[4] = {got.redD, got.greenD, got.blueD, got.alphaD};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(bytes[k], c.bytes[k]) << "component " << k;
      if (std::isnan(c.doubles[k]))
        EXPECT_TRUE(std::isnan(doubles[k])) << "component " << k;
      else
        EXPECT_DOUBLE_EQ(doubles[k], c.doubles[k]) << "component " << k;
    }
  }
}

TEST(PointListAddPoint, GrowsByDoublingAndKeepsOrder) {
  PointList list;
  EXPECT_EQ(list.capacity, 64);
  for (int i = 0; i < 129; ++i) {
    list.addPoint(i, -2.0 * i, 0.5 * i);
    int wantCapacity = list.count <= 64 ? 64 : (list.count <= 128 ? 128 : 256);
    ASSERT_EQ(list.capacity, wantCapacity) << "after point " << list.count;
  }
  ASSERT_EQ(list.count, 129);
  for (int i = 0; i < 129; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.points[i].x, i);
    EXPECT_EQ(list.points[i].y, -2.0 * i);
    EXPECT_EQ(list.points[i].value, 0.5 * i);
  }
  // Slots beyond the count are fresh points 1, 1, 1.
  for (int i = 129; i < 256; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.points[i].x, 1.0);
    EXPECT_EQ(list.points[i].y, 1.0);
    EXPECT_EQ(list.points[i].value, 1.0);
  }
  list.clear();
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(list.capacity, 256);
}

TEST(PointListAddPoint, TracksBoundingBox) {
  struct Step {
    bool clear;
    double x, y;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    double minX, maxX, minY, maxY;
  };
  const Case cases[] = {
      {"one point", {{false, 3, -4}}, 3, 3, -4, -4},
      {"spread in every direction",
       {{false, 0, 0}, {false, 5, -3}, {false, -2, 4}, {false, 3, 1}},
       -2, 5, -3, 4},
      {"decreasing only", {{false, 5, 5}, {false, 4, 4}, {false, -1, -7}}, -1, 5, -7, 5},
      {"after clear the next point alone sets the box",
       {{false, -1000, -1000}, {false, 1000, 1000}, {true, 0, 0}, {false, 7, 8}},
       7, 7, 8, 8},
      {"after clear, box grows again from the new point",
       {{false, -1000, 1000}, {true, 0, 0}, {false, 1, 1}, {false, 2, -1}},
       1, 2, -1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PointList list;
    for (const Step& s : c.steps) {
      if (s.clear)
        list.clear();
      else
        list.addPoint(s.x, s.y, 1.0);
    }
    EXPECT_EQ(list.minX, c.minX);
    EXPECT_EQ(list.maxX, c.maxX);
    EXPECT_EQ(list.minY, c.minY);
    EXPECT_EQ(list.maxY, c.maxY);
  }
}

TEST(GeometryFunctions, KnownValues) {
  struct Case {
    const char* name;
    std::function<double()> compute;
    double want;
  };
  auto intersect = [](double x1, double y1, double x2, double y2, double x3, double y3,
                      double x4, double y4, int part) {
    double x = 7.0, y = 7.0;  // must stay 7 when no intersection is reported
    int status = lineLineIntersect(x1, y1, x2, y2, x3, y3, x4, y4, &x, &y);
    return part == 0 ? status : (part == 1 ? x : y);
  };
  auto cross = [](ZVPoint a, ZVPoint b, int part) {
    ZVPoint out;
    double area = getCrossArea3D(a, b, &out);
    const double parts[] = {area, out.x, out.y, out.z};
    return parts[part];
  };
  const ZVPoint a{1, 2, 3}, b{4, 5, 6};  // a x b = (-3, 6, -3)
  const Case cases[] = {
      {"P2L left of x axis is +1", [] { return getDistP2L2D(0, 1, 0, 0, 1, 0); }, 1.0},
      {"P2L right of x axis is -1", [] { return getDistP2L2D(0, -1, 0, 0, 1, 0); }, -1.0},
      {"P2L left of reversed line", [] { return getDistP2L2D(0, -1, 1, 0, 0, 0); }, 1.0},
      {"P2L slanted line", [] { return getDistP2L2D(0, 2, 0, 0, 2, 2); }, std::sqrt(2.0)},
      {"P2L coincident ends: distance to P1", [] { return getDistP2L2D(3, 4, 0, 0, 0, 0); },
       5.0},
      {"segment: foot inside", [] { return getDistP2LSeg2D(1, 2, 0, 0, 3, 0); }, 2.0},
      {"segment: foot on the end", [] { return getDistP2LSeg2D(3, -2, 0, 0, 3, 0); }, 2.0},
      {"segment: beyond P2", [] { return getDistP2LSeg2D(5, 1, 0, 0, 3, 0); }, std::sqrt(5.0)},
      {"segment: before P1", [] { return getDistP2LSeg2D(-3, -4, 0, 0, 3, 0); }, 5.0},
      {"segment shorter than 1e-7 is P1",
       [] { return getDistP2LSeg2D(3, 4, 0, 0, 1e-8, 0); }, 5.0},
      {"intersect diagonals: status", [=] { return intersect(0, 0, 2, 2, 0, 2, 2, 0, 0); }, 1},
      {"intersect diagonals: x", [=] { return intersect(0, 0, 2, 2, 0, 2, 2, 0, 1); }, 1.0},
      {"intersect diagonals: y", [=] { return intersect(0, 0, 2, 2, 0, 2, 2, 0, 2); }, 1.0},
      {"intersect off origin: x", [=] { return intersect(1, 0, 1, 5, 0, 3, 4, 3, 1); }, 1.0},
      {"intersect off origin: y", [=] { return intersect(1, 0, 1, 5, 0, 3, 4, 3, 2); }, 3.0},
      {"parallel: status", [=] { return intersect(0, 0, 1, 0, 0, 1, 1, 1, 0); }, 0},
      {"near parallel (det 1e-8): status",
       [=] { return intersect(0, 0, 1, 0, 0, 1, 1, 1 + 1e-8, 0); }, 0},
      {"near parallel: x untouched", [=] { return intersect(0, 0, 1, 0, 0, 1, 1, 1 + 1e-8, 1); },
       7.0},
      {"cross area", [=] { return cross(a, b, 0); }, std::sqrt(54.0)},
      {"cross x", [=] { return cross(a, b, 1); }, -3.0},
      {"cross y", [=] { return cross(a, b, 2); }, 6.0},
      {"cross z", [=] { return cross(a, b, 3); }, -3.0},
      {"cross of parallel vectors", [=] { return cross(a, ZVPoint{2, 4, 6}, 0); }, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.compute(), c.want, 1e-12);
  }
}

}  // namespace
