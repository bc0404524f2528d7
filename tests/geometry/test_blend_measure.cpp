// Segment measures of the correspondence: chord length, tangent turn and the
// two angle functions.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves.h"

namespace {

// The cubic closest to a quarter of the unit circle, counterclockwise from (r, 0).
void quarterCircle(BezCurve* seg, double r) {
  const double k = 0.5522847498 * r;
  seg->degree = 3;
  seg->setPoint(0, r, 0, 0, 1);
  seg->setPoint(1, r, k, 0, 1);
  seg->setPoint(2, k, r, 0, 1);
  seg->setPoint(3, 0, r, 0, 1);
}

}  // namespace

TEST(BlendBezLength, ChordSumOfLineAndArc) {
  BezCurve line, arc;
  line.makeLine(0, 0, 30, 40);
  quarterCircle(&arc, 100.0);
  EXPECT_NEAR(bezLength(&line, 0.0, 1.0), 50.0, 1e-12);
  EXPECT_NEAR(bezLength(&arc, 0.0, 1.0), M_PI * 50.0, 0.05);
  EXPECT_NEAR(bezLength(&arc, 0.0, 0.5) + bezLength(&arc, 0.5, 1.0), bezLength(&arc, 0.0, 1.0),
              1e-2);
  EXPECT_EQ(bezLength(&line, 0.3, 0.3), 0.0);
}

TEST(BlendBezAng, SignedTurnOfTheTangent) {
  BezCurve arc, line;
  quarterCircle(&arc, 100.0);
  line.makeLine(0, 0, 30, 40);
  EXPECT_NEAR(bezAng(&arc, 0.0, 1.0), M_PI / 2, 1e-9);
  EXPECT_NEAR(bezAng(&arc, 1.0, 0.0), -M_PI / 2, 1e-9);
  EXPECT_NEAR(bezAng(&arc, 0.0, 0.5), M_PI / 4, 1e-9);
  EXPECT_NEAR(bezAng(&line, 0.0, 1.0), 0.0, 1e-12);
  BezCurve point;
  point.makeLine(5, 5, 5, 5);
  EXPECT_EQ(bezAng(&point, 0.0, 1.0), 0.0) << "no tangent, no turn";
}

// A hook turning by pi + atan(10 / 110): one principal angle between its end
// tangents would read about -175 degrees, and a tiny drawing's tangents would
// count as vanishing. The turn must be whole, and the same at every size and
// orientation, mirrored with the drawing.
TEST(BlendBezAng, WholeTurnOfAHookAtEverySizeAndOrientation) {
  const double want = M_PI + std::atan(10.0 / 110.0);
  struct Case {
    const char* name;
    double scale, angle, mirror;
  };
  const Case cases[] = {{"as drawn", 1.0, 0.0, 1.0},     {"tiny", 1e-4, 0.0, 1.0},
                        {"huge, turned", 1e4, 0.3, 1.0}, {"turned", 1.0, -2.0, 1.0},
                        {"mirrored", 1.0, 0.0, -1.0},    {"tiny, mirrored, turned", 1e-3, 1.0, -1.0}};
  const double hook[4][2] = {{0, 0}, {100, 0}, {100, 100}, {-10, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BezCurve seg;
    seg.degree = 3;
    for (int k = 0; k < 4; k++) {
      double x = hook[k][0] * c.scale, y = hook[k][1] * c.scale * c.mirror;
      seg.setPoint(k, x * std::cos(c.angle) - y * std::sin(c.angle) + 50.0,
                   x * std::sin(c.angle) + y * std::cos(c.angle) - 20.0, 0, 1);
    }
    EXPECT_NEAR(bezAng(&seg, 0.0, 1.0), c.mirror * want, 1e-9);
    EXPECT_NEAR(bezAng(&seg, 1.0, 0.0), -c.mirror * want, 1e-9);
  }
}

TEST(BlendFindAngleAndTangentTurn, AngleAtTheMiddlePointAndTurnThere) {
  struct Case {
    const char* name;
    double x1, y1, x2, y2, x3, y3;
    double angle, turn;
  };
  const Case cases[] = {
      {"straight on", 0, 0, 1, 0, 2, 0, M_PI, 0.0},
      {"left quarter turn", 0, 0, 1, 0, 1, 1, -M_PI / 2, M_PI / 2},
      {"right quarter turn", 0, 0, 1, 0, 1, -1, M_PI / 2, -M_PI / 2},
      {"coincident points", 1, 1, 1, 1, 2, 2, 0.0, 0.0},
      {"below the threshold", 0, 0, 0.001, 0, 0.002, 0.0005, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Angles as directions: pi and -pi are the same straight angle.
    double angle = findAngle(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3);
    EXPECT_NEAR(std::remainder(angle - c.angle, 2.0 * M_PI), 0.0, 1e-12) << angle;
    EXPECT_NEAR(tangentTurn(c.x1, c.y1, c.x2, c.y2, c.x3, c.y3), c.turn, 1e-12);
  }
}
