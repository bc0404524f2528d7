// Small dense linear algebra of the skeleton fitter.
// - solveMatrix: Gaussian elimination on copies, taking as pivot the first row (in the
//   current row order) whose entry exceeds 1e-7 in magnitude, then back substitution.
// - invert3x3Matrix: the adjugate by cross products of the rows, divided by the determinant.

#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "solver.h"
#include "values.h"

namespace {

constexpr double min_pivot = 1e-7;        // smaller pivots count as zero (singular system)
constexpr double min_determinant = 1e-7;  // smaller 3 x 3 determinants are reported

// Forward elimination of a (row order perm) and rhs (held in that order).
// Returns 0 when some column i < n - 1 has no usable pivot.
int eliminate(std::vector<double>& a, std::vector<int>& perm, double* rhs, int n) {
  for (int i = 0; i < n - 1; ++i) {
    int p = i;
    while (p < n && !(std::fabs(a[perm[p] * n + i]) > min_pivot)) ++p;
    if (p == n) return 0;
    std::swap(perm[i], perm[p]);
    std::swap(rhs[i], rhs[p]);
    const double* pivotRow = &a[perm[i] * n];
    for (int k = i + 1; k < n; ++k) {
      double* row = &a[perm[k] * n];
      double factor = row[i] / pivotRow[i];
      for (int c = i + 1; c < n; ++c) row[c] -= factor * pivotRow[c];
      row[i] = 0.0;
      rhs[k] -= factor * rhs[i];
    }
  }
  return 1;
}

}  // namespace

int solveMatrix(double* A, double* b, double* x, int n) {
  if (n <= 0) {
    printf("Dimension = %d. Matrix must have posative dimensions greater than zero\n", n);
    return 0;
  }
  std::vector<double> a(A, A + n * n);
  std::vector<int> perm(n);
  for (int i = 0; i < n; ++i) {
    perm[i] = i;
    x[i] = b[i];
  }
  if (!eliminate(a, perm, x, n)) {
    printf("Error1: No unique solution exists\n");
    return 0;
  }
  // Back substitution; x[j] holds the right-hand side of row perm[j] until it is solved.
  double lastPivot = a[perm[n - 1] * n + n - 1];
  if (std::fabs(lastPivot) < min_pivot) {
    printf("Error2: No unique solution exists\n");
    return 0;
  }
  x[n - 1] /= lastPivot;
  for (int j = n - 2; j >= 0; --j) {
    const double* row = &a[perm[j] * n];
    double sum = x[j];
    for (int k = j + 1; k < n; ++k) sum -= row[k] * x[k];
    x[j] = sum / row[j];
  }
  return 1;
}

int invert3x3Matrix(double* m) {
  // M^-1 has the columns r1 x r2, r2 x r0, r0 x r1 over det = r0 . (r1 x r2), r_i the rows.
  ZVPoint r0{m[0], m[1], m[2]}, r1{m[3], m[4], m[5]}, r2{m[6], m[7], m[8]};
  ZVPoint c0, c1, c2;
  getCrossArea3D(r1, r2, &c0);
  getCrossArea3D(r2, r0, &c1);
  getCrossArea3D(r0, r1, &c2);
  double det = getDot3D(r0, c0);
  int status = 1;
  if (std::fabs(det) < min_determinant) {
    printf("ERROR in invert3x3Matrix(). Determinant was too close to zero.\n");
    status = 0;
    // No inverse at all: dividing would fill m with infinities and NaNs.
    if (det == 0.0) return status;
  }
  const ZVPoint* columns[3] = {&c0, &c1, &c2};
  for (int j = 0; j < 3; ++j) {
    m[j] = columns[j]->x / det;
    m[3 + j] = columns[j]->y / det;
    m[6 + j] = columns[j]->z / det;
  }
  return status;
}

void multVectorAndMatrix(double* v, double* M, double* out, int n) {
  for (int i = 0; i < n; ++i) {
    double sum = 0.0;
    for (int j = 0; j < n; ++j) sum += M[i * n + j] * v[j];
    out[i] = sum;
  }
}
