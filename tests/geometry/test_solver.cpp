#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <sstream>
#include <vector>

#include "geometry/solver.h"

namespace {

constexpr double not_real = -999999999.0;
constexpr double root_tolerance = 1e-8;

std::string describe(const std::vector<double>& values) {
  std::ostringstream out;
  out.precision(17);
  for (double v : values) out << v << ' ';
  return out.str();
}

// Coefficients c0 first of lead * prod (x - roots[k]).
std::vector<double> expandRoots(double lead, const std::vector<double>& roots) {
  std::vector<double> c{lead};
  for (double r : roots) {
    std::vector<double> next(c.size() + 1, 0.0);
    for (size_t k = 0; k < c.size(); ++k) {
      next[k + 1] += c[k];
      next[k] -= r * c[k];
    }
    c = next;
  }
  return c;
}

// Runs the real entry on a copy of coeffs; roots come back sorted ascending.
struct RealSolve {
  int status;
  int degree;
  std::vector<double> roots;
};

RealSolve solveReal(std::vector<double> coeffs, int degree) {
  std::vector<double> roots(MAXCOEFF, 42.0);
  RealSolve result{0, degree, {}};
  result.status = solver.solve(coeffs.data(), &result.degree, roots.data());
  if (result.status == 0) {
    result.roots.assign(roots.begin(), roots.begin() + result.degree);
    std::sort(result.roots.begin(), result.roots.end());
  }
  return result;
}

TEST(ComplexArithmetic, MatchesDefinitionsWithoutOverflow) {
  struct Case {
    const char* name;
    DCOMPLEX got;
    DCOMPLEX want;
  };
  const double huge = 1e300;
  const Case cases[] = {
      {"Cdiv |re| >= |im|", Cdiv({1, 2}, {3, 1}), {0.5, 0.5}},
      {"Cdiv |re| < |im|", Cdiv({1, 2}, {1, 3}), {0.7, -0.1}},
      {"Cdiv huge divisor", Cdiv({huge, huge}, {huge, huge}), {1, 0}},
      {"Cabs 3,4", {Cabs({3, -4}), 0}, {5, 0}},
      {"Cabs pure imaginary", {Cabs({0, -2}), 0}, {2, 0}},
      {"Cabs huge", {Cabs({3e300, 4e300}) / 1e300, 0}, {5, 0}},
      {"Csqrt 0", Csqrt({0, 0}), {0, 0}},
      {"Csqrt 4", Csqrt({4, 0}), {2, 0}},
      {"Csqrt -4", Csqrt({-4, 0}), {0, 2}},
      {"Csqrt 3+4i", Csqrt({3, 4}), {2, 1}},
      {"Csqrt -3+4i", Csqrt({-3, 4}), {1, 2}},
      {"Csqrt -3-4i", Csqrt({-3, -4}), {1, -2}},
      {"Csqrt 2i (|im| > |re|)", Csqrt({0, 2}), {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.got.r, c.want.r, 1e-15);
    EXPECT_NEAR(c.got.i, c.want.i, 1e-15);
  }
}

TEST(SolverSolve, KnownPolynomials) {
  struct Case {
    const char* name;
    std::vector<double> coeffs;  // c0 first
    int degree;
    int wantDegree;
    std::vector<double> wantRoots;  // ascending, not-real markers first
  };
  const Case cases[] = {
      {"x^3 - x (one zero root)", {0, -1, 0, 1}, 3, 3, {-1, 0, 1}},
      {"(x-1)(x-2)(x-3)", {-6, 11, -6, 1}, 3, 3, {1, 2, 3}},
      {"x^2 + 1", {1, 0, 1}, 2, 2, {not_real, not_real}},
      {"2 + 3x given as degree 3", {2, 3, 0, 0}, 3, 1, {-2.0 / 3.0}},
      {"4x - 2", {-2, 4}, 1, 1, {0.5}},
      {"x^2 - 5x + 6", {6, -5, 1}, 2, 2, {2, 3}},
      {"3x^2 - 6x (zero root)", {0, -6, 3}, 2, 2, {0, 2}},
      {"5x^3 (three zero roots)", {0, 0, 0, 5}, 3, 3, {0, 0, 0}},
      {"x^3 + 1", {1, 0, 0, 1}, 3, 3, {not_real, not_real, -1}},
      {"x^4 - 1", {-1, 0, 0, 0, 1}, 4, 4, {not_real, not_real, -1, 1}},
      {"roots 0.1, 0.25, 0.9 scaled by 1e-3",
       expandRoots(1e-3, {0.1, 0.25, 0.9}), 3, 3, {0.1, 0.25, 0.9}},
      {"quintic -2, -1, 0.5, 1, 3", expandRoots(-2.0, {-2, -1, 0.5, 1, 3}), 5, 5,
       {-2, -1, 0.5, 1, 3}},
      {"x^2 (x^2 + 1)", {0, 0, 1, 0, 1}, 4, 4,
       {not_real, not_real, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RealSolve got = solveReal(c.coeffs, c.degree);
    ASSERT_EQ(got.status, 0);
    ASSERT_EQ(got.degree, c.wantDegree);
    SCOPED_TRACE("roots " + describe(got.roots));
    for (int k = 0; k < c.wantDegree; ++k) {
      if (c.wantRoots[k] == not_real)
        EXPECT_EQ(got.roots[k], not_real);
      else
        EXPECT_NEAR(got.roots[k], c.wantRoots[k], root_tolerance);
    }
  }
}

TEST(SolverSolve, DegenerateInputReturnsOneAndWritesNothing) {
  struct Case {
    const char* name;
    std::vector<double> coeffs;
    int degree;
  };
  const Case cases[] = {
      {"all zero", {0, 0, 0, 0}, 3},
      {"non-zero constant", {5, 0, 0, 0}, 3},
      {"constant of degree 0", {5}, 0},
      {"negative degree", {1, 1}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> coeffs = c.coeffs;
    double roots[MAXCOEFF];
    std::fill(roots, roots + MAXCOEFF, 42.0);
    int degree = c.degree;
    testing::internal::CaptureStdout();
    EXPECT_EQ(solver.solve(coeffs.data(), &degree, roots), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(degree, c.degree);
    for (double r : roots) EXPECT_EQ(r, 42.0);
  }
}

TEST(SolverSolve, DegreeAboveFifteenIsRefusedUntouched) {
  // Leave known state in the solver, then check the refused call changes none of it.
  std::vector<double> cubic{-6, 11, -6, 1};
  int cubicDegree = 3;
  double cubicRoots[3];
  ASSERT_EQ(solver.solve(cubic.data(), &cubicDegree, cubicRoots), 0);
  struct Arrays {
    DCOMPLEX coef[MAXCOEFF], work[MAXCOEFF], roots[MAXCOEFF];
  } before;
  std::memcpy(before.coef, solver.coef, sizeof before.coef);
  std::memcpy(before.work, solver.workCoef, sizeof before.work);
  std::memcpy(before.roots, solver.rootBuf, sizeof before.roots);

  std::vector<double> coeffs(17, 1.0);
  double roots[17];
  std::fill(roots, roots + 17, 42.0);
  int degree = 16;
  testing::internal::CaptureStdout();
  EXPECT_EQ(solver.solve(coeffs.data(), &degree, roots), 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "Error in Sovler::solve(). degree 16 excedes the maximum allowed coefs "
            "(max_degree+1): 16\nSo, make MAXCOEFF bigger.\n");
  EXPECT_EQ(degree, 16);
  for (double r : roots) EXPECT_EQ(r, 42.0);
  EXPECT_EQ(std::memcmp(before.coef, solver.coef, sizeof before.coef), 0);
  EXPECT_EQ(std::memcmp(before.work, solver.workCoef, sizeof before.work), 0);
  EXPECT_EQ(std::memcmp(before.roots, solver.rootBuf, sizeof before.roots), 0);
}

TEST(SolverSolve, DegreeFifteenIsSolved) {
  // x^15 - 1: the fifteenth roots of unity, of which only 1 is real.
  std::vector<double> coeffs(16, 0.0);
  coeffs[0] = -1.0;
  coeffs[15] = 1.0;
  RealSolve got = solveReal(coeffs, 15);
  ASSERT_EQ(got.status, 0);
  ASSERT_EQ(got.degree, 15);
  SCOPED_TRACE("roots " + describe(got.roots));
  EXPECT_EQ(std::count(got.roots.begin(), got.roots.end(), not_real), 14);
  EXPECT_NEAR(got.roots.back(), 1.0, root_tolerance);
}

// The quadratic formula (-a1 +- s) / (2 a2) cancels in one root when |4 a0 a2| is
// tiny against a1^2: with a2 = 1e-15 (a cubic's leftover rounding) the root near
// 0.5 came out as 0.444. Roots are checked in their slots: roots[0] is the
// (s - a1) / (2 a2) root and roots[1] the (-a1 - s) / (2 a2) one.
TEST(SolverSolve, TinyLeadingCoefficientKeepsItsSmallRoot) {
  struct Case {
    const char* name;
    std::vector<double> coeffs;  // c0 first
    int degree;
    std::vector<double> want;  // in slot order
  };
  const Case cases[] = {
      {"x^2 - 5x + 6", {6, -5, 1}, 2, {3, 2}},
      {"x^2 + 5x + 6", {6, 5, 1}, 2, {-2, -3}},
      // 1e-15 x^2 + x - 0.5: roots 0.4999999999999998 and -1e15 - 0.5
      {"1e-15 x^2 + x - 0.5", {-0.5, 1, 1e-15}, 2, {0.49999999999999975, -1.0000000000000005e15}},
      {"1e-15 x^2 - x - 0.5", {-0.5, -1, 1e-15}, 2, {1.0000000000000005e15, -0.49999999999999975}},
      // 4 a0 a2 underflows to 0, so s = a1 = 0: the formula's double root 0, no division by q = 0
      {"1e-10 x^2 + 1e-320", {1e-320, 0, 1e-10}, 2, {0, 0}},
      // The complex pair near +-1e8 i is not reported; the real root stays 0.5.
      {"1e-16 x^3 + 1e-15 x^2 + x - 0.5", {-0.5, 1, 1e-15, 1e-16}, 3,
       {not_real, not_real, 0.49999999999999975}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> coeffs = c.coeffs;
    double roots[MAXCOEFF];
    int degree = c.degree;
    ASSERT_EQ(solver.solve(coeffs.data(), &degree, roots), 0);
    ASSERT_EQ(degree, c.degree);
    std::vector<double> got(roots, roots + degree);
    if (c.degree == 3) std::sort(got.begin(), got.end());
    SCOPED_TRACE("roots " + describe(got));
    for (int k = 0; k < degree; ++k) {
      if (c.want[k] == not_real)
        EXPECT_EQ(got[k], not_real);
      else
        EXPECT_NEAR(got[k], c.want[k], 1e-14 * std::fmax(1.0, std::fabs(c.want[k])));
    }
  }
}

TEST(SolverSolve, CubicsWithThreeRealRoots) {
  const unsigned seed = 1021;
  std::printf("seed %u\n", seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> rootDist(-1.5, 2.5);
  std::uniform_real_distribution<double> leadDist(0.2, 5.0);
  for (int sample = 0; sample < 400; ++sample) {
    std::vector<double> want(3);
    do {
      for (double& r : want) r = rootDist(rng);
      std::sort(want.begin(), want.end());
    } while (want[1] - want[0] < 0.02 || want[2] - want[1] < 0.02);  // simple roots only
    double lead = (sample % 2 ? -1.0 : 1.0) * leadDist(rng);
    SCOPED_TRACE("seed " + std::to_string(seed) + " sample " + std::to_string(sample) +
                 " lead " + std::to_string(lead) + " roots " + describe(want));
    RealSolve got = solveReal(expandRoots(lead, want), 3);
    ASSERT_EQ(got.status, 0);
    ASSERT_EQ(got.degree, 3);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(got.roots[k], want[k], root_tolerance);
  }
}

TEST(SolverSolve, CubicsWithOneRealRootAndAComplexPair) {
  const unsigned seed = 2048;
  std::printf("seed %u\n", seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> realDist(-1.5, 2.5);
  std::uniform_real_distribution<double> imagDist(0.01, 2.0);
  std::uniform_real_distribution<double> leadDist(0.2, 5.0);
  for (int sample = 0; sample < 400; ++sample) {
    double root = realDist(rng);
    double re = realDist(rng);
    double im = imagDist(rng);
    double lead = (sample % 2 ? -1.0 : 1.0) * leadDist(rng);
    // lead (x - root)(x^2 - 2 re x + re^2 + im^2)
    std::vector<double> quadratic{re * re + im * im, -2.0 * re, 1.0};
    std::vector<double> coeffs(4, 0.0);
    for (int k = 0; k < 3; ++k) {
      coeffs[k + 1] += lead * quadratic[k];
      coeffs[k] -= lead * root * quadratic[k];
    }
    SCOPED_TRACE("seed " + std::to_string(seed) + " sample " + std::to_string(sample) +
                 " root " + std::to_string(root) + " pair " + std::to_string(re) + " +- " +
                 std::to_string(im) + "i");
    RealSolve got = solveReal(coeffs, 3);
    ASSERT_EQ(got.status, 0);
    ASSERT_EQ(got.degree, 3);
    EXPECT_EQ(got.roots[0], not_real);
    EXPECT_EQ(got.roots[1], not_real);
    EXPECT_NEAR(got.roots[2], root, root_tolerance);
  }
}

TEST(SolverSolveComplex, StatusCodesAndClosedFormError) {
  struct Case {
    const char* name;
    std::vector<DCOMPLEX> coeffs;
    int degree;
    int wantStatus;
    int wantDegree;
  };
  const Case cases[] = {
      {"negative degree", {{1, 0}}, -1, 1, -1},
      {"all zero", {{0, 0}, {0, 0}, {0, 0}}, 2, 2, 2},
      {"constant only", {{0, 2}, {0, 0}, {0, 0}}, 2, 3, 2},
      {"3x^3, all roots zero", {{0, 0}, {0, 0}, {0, 0}, {3, 0}}, 3, 0, 3},
      {"i x + 1", {{1, 0}, {0, 1}}, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<DCOMPLEX> coeffs = c.coeffs;
    DCOMPLEX work[MAXCOEFF], roots[MAXCOEFF];
    double maxError = -1.0;
    int degree = c.degree;
    EXPECT_EQ(solver.solve(coeffs.data(), work, &degree, roots, &maxError, 1), c.wantStatus);
    EXPECT_EQ(degree, c.wantDegree);
    if (c.wantStatus == 0) {
      EXPECT_EQ(maxError, DBL_EPSILON);
    }
  }
}

// The working arrays hold 16 coefficients: a direct caller asking for degree 16
// is refused before anything is read or written.
TEST(SolverSolveComplex, DegreeAboveFifteenIsRefusedUntouched) {
  DCOMPLEX coeffs[MAXCOEFF + 1], work[MAXCOEFF + 1], roots[MAXCOEFF + 1];
  for (int k = 0; k <= MAXCOEFF; ++k) {
    coeffs[k] = DCOMPLEX{1.0, 0.0};
    work[k] = roots[k] = DCOMPLEX{42.0, 42.0};
  }
  double maxError = -1.0;
  int degree = MAXCOEFF;
  testing::internal::CaptureStdout();
  int status = solver.solve(coeffs, work, &degree, roots, &maxError, 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(status, 1);
  EXPECT_EQ(degree, MAXCOEFF);
  EXPECT_EQ(maxError, -1.0);
  for (int k = 0; k <= MAXCOEFF; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(coeffs[k].r, 1.0);
    EXPECT_EQ(work[k].r, 42.0);
    EXPECT_EQ(roots[k].r, 42.0);
    EXPECT_EQ(roots[k].i, 42.0);
  }
}

TEST(SolverSolveComplex, RootsOfComplexCubic) {
  // (x - i)(x - 2)(x + 1 + i) = x^3 - x^2 + (-1 - i) x + (-2 + 2i)
  std::vector<DCOMPLEX> coeffs{{-2, 2}, {-1, -1}, {-1, 0}, {1, 0}};
  DCOMPLEX work[MAXCOEFF], roots[MAXCOEFF];
  double maxError = -1.0;
  int degree = 3;
  ASSERT_EQ(solver.solve(coeffs.data(), work, &degree, roots, &maxError, 1), 0);
  ASSERT_EQ(degree, 3);
  EXPECT_GE(maxError, 0.0);
  EXPECT_LT(maxError, 1e-8);
  const DCOMPLEX want[] = {{0, 1}, {2, 0}, {-1, -1}};
  for (const DCOMPLEX& w : want) {
    SCOPED_TRACE(std::to_string(w.r) + " + " + std::to_string(w.i) + "i");
    int matches = 0;
    for (int k = 0; k < 3; ++k)
      if (std::hypot(roots[k].r - w.r, roots[k].i - w.i) < root_tolerance) ++matches;
    EXPECT_EQ(matches, 1);
  }
}

}  // namespace
