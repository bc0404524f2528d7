#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "geometry/solver.h"

namespace {

using Dense = std::vector<double>;  // n x n, row by row

// Test oracle: Gaussian elimination with partial pivoting (largest entry) on copies.
std::vector<double> referenceSolve(Dense a, std::vector<double> b) {
  int n = static_cast<int>(b.size());
  for (int i = 0; i < n; ++i) {
    int p = i;
    for (int k = i + 1; k < n; ++k)
      if (std::fabs(a[k * n + i]) > std::fabs(a[p * n + i])) p = k;
    for (int c = 0; c < n; ++c) std::swap(a[i * n + c], a[p * n + c]);
    std::swap(b[i], b[p]);
    for (int k = i + 1; k < n; ++k) {
      double f = a[k * n + i] / a[i * n + i];
      for (int c = i; c < n; ++c) a[k * n + c] -= f * a[i * n + c];
      b[k] -= f * b[i];
    }
  }
  std::vector<double> x(n);
  for (int i = n - 1; i >= 0; --i) {
    double s = b[i];
    for (int c = i + 1; c < n; ++c) s -= a[i * n + c] * x[c];
    x[i] = s / a[i * n + i];
  }
  return x;
}

double residualMax(const Dense& a, const std::vector<double>& x, const std::vector<double>& b) {
  int n = static_cast<int>(b.size());
  double worst = 0.0;
  for (int i = 0; i < n; ++i) {
    double s = -b[i];
    for (int j = 0; j < n; ++j) s += a[i * n + j] * x[j];
    worst = std::max(worst, std::fabs(s));
  }
  return worst;
}

// Random diagonally dominant matrix with its rows shuffled, so that the first
// pivot is often small or off the diagonal (row swaps happen).
Dense randomWellConditioned(int n, std::mt19937& rng) {
  std::uniform_real_distribution<double> entry(-1.0, 1.0);
  Dense a(n * n);
  for (double& v : a) v = entry(rng);
  for (int i = 0; i < n; ++i) a[i * n + i] += (a[i * n + i] < 0 ? -1.0 : 1.0) * n;
  std::vector<int> order(n);
  for (int i = 0; i < n; ++i) order[i] = i;
  std::shuffle(order.begin(), order.end(), rng);
  Dense shuffled(n * n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) shuffled[i * n + j] = a[order[i] * n + j];
  return shuffled;
}

std::string describe(const Dense& a) {
  std::string s;
  for (double v : a) s += std::to_string(v) + " ";
  return s;
}

TEST(SolveMatrix, AgreesWithReferenceOnRandomSystems) {
  const unsigned seed = 77;
  std::printf("seed %u\n", seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> rhs(-10.0, 10.0);
  for (int n : {3, 6}) {
    for (int sample = 0; sample < 300; ++sample) {
      Dense a = randomWellConditioned(n, rng);
      std::vector<double> b(n);
      for (double& v : b) v = rhs(rng);
      SCOPED_TRACE("seed " + std::to_string(seed) + " n " + std::to_string(n) + " sample " +
                   std::to_string(sample) + " A " + describe(a));
      Dense aIn = a;
      std::vector<double> bIn = b;
      std::vector<double> x(n, 0.0);
      ASSERT_EQ(solveMatrix(aIn.data(), bIn.data(), x.data(), n), 1);
      EXPECT_EQ(aIn, a);
      EXPECT_EQ(bIn, b);
      std::vector<double> want = referenceSolve(a, b);
      for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], want[i], 1e-10);
      EXPECT_LT(residualMax(a, x, b), 1e-10);
    }
  }
}

TEST(SolveMatrix, SmallPivotsAreSwappedAway) {
  struct Case {
    const char* name;
    Dense a;
    std::vector<double> b;
  };
  const Case cases[] = {
      {"2 x 2, zero first pivot", {0, 1, 1, 0}, {2, 3}},
      {"3 x 3, zero first pivot", {0, 2, 1, 1, 1, 1, 2, 0, 3}, {3, 6, 9}},
      {"3 x 3, zero second pivot after elimination", {1, 1, 1, 2, 2, 5, 4, 6, 8}, {1, 2, 3}},
      {"2 x 2, first pivot 1e-8 (below 1e-7)", {1e-8, 1, 1, 1}, {1, 2}},
      {"1 x 1", {4}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = static_cast<int>(c.b.size());
    Dense a = c.a;
    std::vector<double> b = c.b;
    std::vector<double> x(n, 0.0);
    testing::internal::CaptureStdout();
    ASSERT_EQ(solveMatrix(a.data(), b.data(), x.data(), n), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    std::vector<double> want = referenceSolve(c.a, c.b);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(x[i], want[i], 1e-12);
  }
}

TEST(SolveMatrix, FailuresPrintOneLineAndReturnZero) {
  struct Case {
    const char* name;
    Dense a;
    std::vector<double> b;
    int n;
    const char* message;
  };
  const Case cases[] = {
      {"zero column", {0, 1, 2, 0, 3, 4, 0, 5, 7}, {1, 2, 3}, 3,
       "Error1: No unique solution exists\n"},
      {"column below 1e-7", {1e-8, 1, -1e-8, 2}, {1, 2}, 2, "Error1: No unique solution exists\n"},
      {"dependent rows", {1, 2, 3, 2, 4, 6.5, 1, 2, 3}, {1, 2, 3}, 3,
       "Error1: No unique solution exists\n"},
      {"last pivot zero", {1, 2, 2, 4}, {1, 2}, 2, "Error2: No unique solution exists\n"},
      {"1 x 1 zero", {0}, {1}, 1, "Error2: No unique solution exists\n"},
      {"n = 0", {}, {}, 0,
       "Dimension = 0. Matrix must have posative dimensions greater than zero\n"},
      {"n = -2", {}, {}, -2,
       "Dimension = -2. Matrix must have posative dimensions greater than zero\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dense a = c.a;
    std::vector<double> b = c.b;
    std::vector<double> x(b.size() + 1, 0.0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(solveMatrix(a.data(), b.data(), x.data(), c.n), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
}

TEST(Invert3x3Matrix, AgreesWithReferenceOnRandomMatrices) {
  const unsigned seed = 4242;
  std::printf("seed %u\n", seed);
  std::mt19937 rng(seed);
  for (int sample = 0; sample < 300; ++sample) {
    Dense a = randomWellConditioned(3, rng);
    SCOPED_TRACE("seed " + std::to_string(seed) + " sample " + std::to_string(sample) + " A " +
                 describe(a));
    Dense inv = a;
    testing::internal::CaptureStdout();
    ASSERT_EQ(invert3x3Matrix(inv.data()), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    for (int j = 0; j < 3; ++j) {
      std::vector<double> unit(3, 0.0);
      unit[j] = 1.0;
      std::vector<double> column = referenceSolve(a, unit);
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(inv[i * 3 + j], column[i], 1e-12);
    }
  }
}

TEST(Invert3x3Matrix, ReportsNearSingularMatrices) {
  const char* message = "ERROR in invert3x3Matrix(). Determinant was too close to zero.\n";
  struct Case {
    const char* name;
    Dense m;
    int wantStatus;
    Dense want;
    const char* wantOutput;
  };
  const Case cases[] = {
      {"identity", {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1, {1, 0, 0, 0, 1, 0, 0, 0, 1}, ""},
      {"permutation", {0, 1, 0, 0, 0, 1, 1, 0, 0}, 1, {0, 0, 1, 1, 0, 0, 0, 1, 0}, ""},
      {"det 1e-8 still inverted", {1, 0, 0, 0, 1, 0, 0, 0, 1e-8}, 0, {1, 0, 0, 0, 1, 0, 0, 0, 1e8},
       message},
      {"det 0 left untouched", {1, 2, 3, 0, 0, 0, 4, 5, 6}, 0, {1, 2, 3, 0, 0, 0, 4, 5, 6},
       message},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dense m = c.m;
    testing::internal::CaptureStdout();
    EXPECT_EQ(invert3x3Matrix(m.data()), c.wantStatus);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.wantOutput);
    for (int k = 0; k < 9; ++k) {
      ASSERT_TRUE(std::isfinite(m[k]));
      EXPECT_NEAR(m[k], c.want[k], 1e-9 * std::max(1.0, std::fabs(c.want[k])));
    }
  }
}

TEST(MultVectorAndMatrix, RowTimesVector) {
  double m[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  double v[] = {1, 10, 100};
  double out[3];
  multVectorAndMatrix(v, m, out, 3);  // the transpose would give 741, 852, 963
  EXPECT_EQ(out[0], 321.0);
  EXPECT_EQ(out[1], 654.0);
  EXPECT_EQ(out[2], 987.0);
}

}  // namespace
