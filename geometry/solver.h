// Polynomial root finder (Muller iterations on a deflated copy, each root
// polished by Newton iterations on the undeflated polynomial) and the small
// dense linear solvers of the skeleton fitter.
#pragma once

constexpr int MAXCOEFF = 16;  // coefficients per array: degree at most 15

// What Solver::solve writes in place of a root that is not real.
constexpr double not_real_root = -999999999.0;

struct DCOMPLEX {
  double r = 0.0, i = 0.0;
};

DCOMPLEX Cdiv(DCOMPLEX a, DCOMPLEX b);
double Cabs(DCOMPLEX a);
DCOMPLEX Csqrt(DCOMPLEX a);

class Solver {
public:
  Solver() {}
  ~Solver() {}

  // Real roots of c[0] + c[1] x + ... + c[n] x^n, n = *degree <= 15.
  // 0: *degree = true degree, roots[0 .. *degree - 1] filled (a root whose
  // imaginary part is below 1e-7 as its real part, any other as not_real_root).
  // 1: negative degree, all zero, non-zero constant, or degree above 15; nothing written.
  int solve(double* coeffs, int* degree, double* roots);
  // The complex solver behind it: 0, or 1 (negative degree or degree above 15;
  // nothing written), 2 (all zero), 3 (only the constant non-zero).
  int solve(DCOMPLEX* coeffs, DCOMPLEX* work, int* degree, DCOMPLEX* roots, double* maxError,
            unsigned char complexCoefficients);

  // Working state, rebuilt by every solve.
  DCOMPLEX coef[MAXCOEFF], workCoef[MAXCOEFF], rootBuf[MAXCOEFF];
  DCOMPLEX *coefPtr = coef, *workPtr = workCoef, *rootPtr = rootBuf;
  DCOMPLEX x0, x1, x2;
  DCOMPLEX f0, f1, f2;
  DCOMPLEX h2, q2;
  int iter = 0;

private:
  // State of one Muller search besides the iterates above.
  struct MullerRun {
    DCOMPLEX best;                  // iterate with the smallest residual so far
    double bestResidual = 0.0;      // its squared residual |p(best)|^2
    double residual = 0.0;          // squared residual at x2
    double previousResidual = 0.0;  // squared residual at x1
    int noise = 0;                  // iterations that moved the best iterate only by rounding
    bool found = false;
  };

  // A root of the working polynomial a[0 .. d], d >= 3, by Muller's method.
  DCOMPLEX muller(const DCOMPLEX* a, int d);
  // iter, noise and found reset; f0, f1, f2 evaluated at x0, x1, x2.
  void mullerStart(const DCOMPLEX* a, int d, MullerRun* run);
  // New q2 from the parabola, shift of the iterates, x2 moved by h2 = h2 q2.
  void mullerStep(MullerRun* run);
  // f2 and the squared residual at x2, with the overflow and divergence guards.
  void mullerEvaluate(const DCOMPLEX* a, int d, MullerRun* run);
  // Stagnation handling, best iterate, convergence and noise tests.
  void mullerProgress(MullerRun* run);
  bool mullerNeedsRestart(const DCOMPLEX* a, int d, const MullerRun& run) const;
};

extern Solver solver;

// Solves A x = b for an n x n matrix stored row by row; 1 on success, 0 otherwise.
// A and b are not changed.
int solveMatrix(double* A, double* b, double* x, int n);
// Replaces the 3 x 3 matrix m (row by row) by its inverse. Returns 1, or 0 with a
// diagnostic when |det| < 1e-7 (m is still divided when det != 0, untouched when det == 0).
int invert3x3Matrix(double* m);
// out[i] = sum_j M[i][j] v[j], M n x n row by row.
void multVectorAndMatrix(double* v, double* M, double* out, int n);
