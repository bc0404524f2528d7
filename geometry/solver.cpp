// Roots of c[0] + c[1] x + ... + c[n] x^n, n <= 15, in complex arithmetic.
// - Zero roots are stripped from the low end; degrees 1 and 2 are solved in closed form
//   (the quadratic in the cancellation-free form q = -(a1 +- s) / 2, roots q / a2, a0 / q).
// - Above degree 2 the polynomial is scaled by 1 / |c[n]| and each root is found by
//   Muller's method (the parabola through the last three iterates; D. E. Muller 1956) on a
//   deflated copy, started from 0 and +-(1 + i) / sqrt(2), restarted once from 1, -1, 0
//   when the relative residual |p| / (|p'| |x|) of the result stays above 1e-5.
// - Each root is polished by Newton's method on the undeflated scaled polynomial, then
//   divided out: by (x - r), or, for real coefficients and a non-real r, by
//   x^2 - 2 Re(r) x + |r|^2, which also yields the conjugate root.

#include "solver.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

Solver solver;

namespace {

constexpr double muller_epsilon = 5.0 * DBL_EPSILON;
constexpr double large_residual = 1e36;
constexpr double max_step_growth = 1000.0;  // a step over 1000 x the last is cut to modulus 1000
constexpr double overflow_bound = 1.3407807929942596e150;  // sqrt(DBL_MAX) / 1e4
constexpr double divergence_factor = 100.0;
constexpr double stagnation_low = 0.99;
constexpr double stagnation_high = 1.01;
constexpr double small_step = 0.01;
constexpr double noise_threshold = 100.0 * DBL_EPSILON;
constexpr int noise_limit = 5;
constexpr int muller_max_iterations = 20;
constexpr int max_overflow_halvings = 1000;
constexpr double restart_relative_residual = 1e-5;
constexpr int newton_max_iterations = 20;
constexpr double newton_real_test = 1.4901161193847656e-8;  // 2^-26
constexpr double reported_real_test = 1e-7;

DCOMPLEX operator+(DCOMPLEX a, DCOMPLEX b) { return {a.r + b.r, a.i + b.i}; }
DCOMPLEX operator-(DCOMPLEX a, DCOMPLEX b) { return {a.r - b.r, a.i - b.i}; }
DCOMPLEX operator*(DCOMPLEX a, DCOMPLEX b) {
  return {a.r * b.r - a.i * b.i, a.r * b.i + a.i * b.r};
}
DCOMPLEX operator*(double s, DCOMPLEX a) { return {s * a.r, s * a.i}; }

bool isZero(DCOMPLEX a) { return a.r == 0.0 && a.i == 0.0; }

// p(x) = sum_k a[k] x^k and, when derivativeOut is given, p'(x); Horner's scheme.
DCOMPLEX evaluate(const DCOMPLEX* a, int d, DCOMPLEX x, DCOMPLEX* derivativeOut = nullptr) {
  DCOMPLEX p = a[d];
  DCOMPLEX dp;
  for (int k = d - 1; k >= 0; --k) {
    dp = dp * x + p;
    p = p * x + a[k];
  }
  if (derivativeOut) *derivativeOut = dp;
  return p;
}

// Roots of a[0] + a[1] x (+ a[2] x^2) into roots[0] (and roots[1]).
// pre: d is 1 or 2 and a[d] != 0.
void solveClosedForm(const DCOMPLEX* a, int d, DCOMPLEX* roots) {
  if (d == 1) {
    roots[0] = Cdiv(DCOMPLEX{-a[0].r, -a[0].i}, a[1]);
    return;
  }
  // x = (-a1 +- s) / (2 a2), s = sqrt(a1^2 - 4 a0 a2). The root whose numerator
  // is a difference of nearly equal terms (|a1| ~ |s| when |a0 a2| << a1^2, e.g. a
  // leading coefficient that is only rounding) loses its digits in that form; it
  // is taken from the product of the roots, a0 / a2, instead:
  //   q = -(a1 + sgn s) / 2 with sgn = +-1 making |a1 + sgn s| the larger,
  //   roots q / a2 and a0 / q.
  // roots[0] stays the (s - a1) / (2 a2) root and roots[1] the (-a1 - s) / (2 a2) one.
  DCOMPLEX s = Csqrt(a[1] * a[1] - 4.0 * (a[0] * a[2]));
  DCOMPLEX plus = a[1] + s;
  DCOMPLEX minus = a[1] - s;
  bool usePlus = Cabs(plus) >= Cabs(minus);
  DCOMPLEX q = -0.5 * (usePlus ? plus : minus);
  if (isZero(q)) {
    // a1 = s = 0 (a0 a2 is 0 or underflows): the formula's double root -a1 / (2 a2) = 0;
    // a0 / q has no value.
    roots[0] = roots[1] = Cdiv(DCOMPLEX{-a[1].r, -a[1].i}, 2.0 * a[2]);
    return;
  }
  DCOMPLEX large = Cdiv(q, a[2]);  // the root whose numerator is -(a1 + sgn s)
  DCOMPLEX small = Cdiv(a[0], q);
  // sgn = +1: q / a2 = (-a1 - s) / (2 a2), the roots[1] root;
  // sgn = -1: q / a2 = (s - a1) / (2 a2), the roots[0] root.
  roots[0] = usePlus ? small : large;
  roots[1] = usePlus ? large : small;
}

// Newton's method from x on p = a[0 .. m]; returns the iterate of smallest |p|.
// post: *errorOut = |last step| / |root| (|last step| when the root is 0).
DCOMPLEX newtonPolish(const DCOMPLEX* a, int m, DCOMPLEX x, bool realCoefficients,
                      double* errorOut) {
  DCOMPLEX best = x;
  double bestResidual = large_residual;
  int noise = 0;
  DCOMPLEX dx{1.0, 0.0};
  double stepSize = 1.0;
  for (int it = 0; it < newton_max_iterations; ++it) {
    DCOMPLEX dp;
    DCOMPLEX p = evaluate(a, m, x, &dp);
    if (Cabs(p) < bestResidual) {
      best = x;
      bestResidual = Cabs(p);
      noise = 0;
    }
    // A step more than 5 times the last one is a jump to another root: the last step is kept.
    if (!isZero(dp) && Cabs(Cdiv(p, dp)) < 5.0 * stepSize) {
      dx = Cdiv(p, dp);
      stepSize = Cabs(dx);
    }
    if (!isZero(best) && (stepSize / Cabs(best) < DBL_EPSILON || noise >= noise_limit)) break;
    ++noise;
    x = x - dx;
  }
  // A real polynomial's root this close to the axis is real; rounding gave the imaginary part.
  if (realCoefficients && std::fabs(best.i) < newton_real_test) best.i = 0.0;
  *errorOut = isZero(best) ? stepSize : stepSize / Cabs(best);
  return best;
}

// a[0 .. d] / (x - r), quotient left in a[1 .. d] (remainder in a[0]).
void deflateLinear(DCOMPLEX* a, int d, DCOMPLEX r, bool realCoefficients) {
  for (int k = d - 1; k >= 0; --k) {
    if (realCoefficients)
      a[k].r += r.r * a[k + 1].r;
    else
      a[k] = a[k] + r * a[k + 1];
  }
}

// Real a[0 .. d] / (x^2 + p x + q) with p = -2 Re(r), q = |r|^2; quotient left in a[2 .. d].
void deflateQuadratic(DCOMPLEX* a, int d, DCOMPLEX r) {
  double p = -2.0 * r.r;
  double q = Cabs(r) * Cabs(r);
  for (int k = d - 1; k >= 2; --k) {
    a[k].r -= p * a[k + 1].r;
    if (k + 2 <= d) a[k].r -= q * a[k + 2].r;
  }
}

}  // namespace

DCOMPLEX Cdiv(DCOMPLEX a, DCOMPLEX b) {
  // (a.r + i a.i) / (c + i d), scaled by the larger of |c|, |d| against overflow.
  if (std::fabs(b.r) >= std::fabs(b.i)) {
    double r = b.i / b.r;
    double den = b.r + b.i * r;
    return {(a.r + a.i * r) / den, (a.i - a.r * r) / den};
  }
  double r = b.r / b.i;
  double den = b.r * r + b.i;
  return {(a.r * r + a.i) / den, (a.i * r - a.r) / den};
}

double Cabs(DCOMPLEX a) {
  // sqrt(x^2 + y^2) without squaring the larger part (no overflow).
  double x = std::fabs(a.r);
  double y = std::fabs(a.i);
  if (x == 0.0) return y;
  if (y == 0.0) return x;
  if (x > y) return x * std::sqrt(1.0 + (y / x) * (y / x));
  return y * std::sqrt(1.0 + (x / y) * (x / y));
}

DCOMPLEX Csqrt(DCOMPLEX a) {
  // Principal square root (real part >= 0), with w = sqrt((|a.r| + |a|) / 2) formed
  // from ratios against overflow.
  if (isZero(a)) return {};
  double x = std::fabs(a.r);
  double y = std::fabs(a.i);
  double w;
  if (x >= y) {
    double t = y / x;
    w = std::sqrt(x) * std::sqrt(0.5 * (1.0 + std::sqrt(1.0 + t * t)));
  } else {
    double t = x / y;
    w = std::sqrt(y) * std::sqrt(0.5 * (t + std::sqrt(1.0 + t * t)));
  }
  if (a.r >= 0.0) return {w, a.i / (2.0 * w)};
  double wi = (a.i >= 0.0) ? w : -w;
  return {a.i / (2.0 * wi), wi};
}

int Solver::solve(double* coeffs, int* degree, double* roots) {
  if (*degree > MAXCOEFF - 1) {
    // The working arrays hold MAXCOEFF coefficients; nothing is copied or written.
    printf("Error in Sovler::solve(). degree %d excedes the maximum allowed coefs "
           "(max_degree+1): %d\n",
           *degree, MAXCOEFF);
    printf("So, make MAXCOEFF bigger.\n");
    return 1;
  }
  if (*degree < 0) return 1;
  for (int k = 0; k <= *degree; ++k) coef[k] = DCOMPLEX{coeffs[k], 0.0};
  int n = *degree;
  double maxError = 0.0;
  if (solve(coefPtr, workPtr, &n, rootPtr, &maxError, 0) != 0) return 1;
  *degree = n;
  for (int k = 0; k < n; ++k)
    roots[k] = std::fabs(rootPtr[k].i) < reported_real_test ? rootPtr[k].r : not_real_root;
  return 0;
}

int Solver::solve(DCOMPLEX* coeffs, DCOMPLEX* work, int* degree, DCOMPLEX* roots,
                  double* maxError, unsigned char complexCoefficients) {
  // A negative degree has no polynomial; one above 15 would overrun the
  // MAXCOEFF-entry arrays. Nothing is written in either case.
  if (*degree < 0 || *degree > MAXCOEFF - 1) return 1;
  int n = *degree;
  while (n >= 0 && isZero(coeffs[n])) --n;
  if (n < 0) return 2;
  if (n == 0) return 3;
  *degree = n;

  // x^i divides the polynomial: i roots 0 at the top of roots, the rest has degree m.
  int zeroCount = 0;
  while (isZero(coeffs[zeroCount])) ++zeroCount;  // ends by coeffs[n] != 0
  for (int k = n - zeroCount; k < n; ++k) roots[k] = DCOMPLEX{};
  DCOMPLEX* a = coeffs + zeroCount;
  int m = n - zeroCount;
  *maxError = DBL_EPSILON;
  if (m <= 2) {
    if (m > 0) solveClosedForm(a, m, roots);
    return 0;
  }

  // Leading coefficient of modulus 1 keeps the residuals of every root comparable.
  double scale = 1.0 / Cabs(a[m]);
  for (int k = 0; k <= m; ++k) {
    if (scale != 1.0) a[k] = scale * a[k];
    work[k] = a[k];
  }

  bool realCoefficients = complexCoefficients == 0;
  double error = 0.0;
  *maxError = 0.0;
  DCOMPLEX* w = work;
  int d = m;
  while (d > 2) {
    DCOMPLEX r = newtonPolish(a, m, muller(w, d), realCoefficients, &error);
    roots[d - 1] = r;
    *maxError = std::fmax(*maxError, error);
    if (realCoefficients && r.i != 0.0) {
      roots[d - 2] = DCOMPLEX{r.r, -r.i};
      deflateQuadratic(w, d, r);
      w += 2;
      d -= 2;
    } else {
      deflateLinear(w, d, r, realCoefficients);
      w += 1;
      d -= 1;
    }
  }
  solveClosedForm(w, d, roots);
  for (int k = d - 1; k >= 0; --k) {
    roots[k] = newtonPolish(a, m, roots[k], realCoefficients, &error);
    *maxError = std::fmax(*maxError, error);
  }
  *degree = n;
  return 0;
}

DCOMPLEX Solver::muller(const DCOMPLEX* a, int d) {
  MullerRun run;
  run.bestResidual = large_residual;
  run.residual = large_residual;
  const double h = std::sqrt(0.5);
  x0 = DCOMPLEX{0.0, 0.0};
  x1 = DCOMPLEX{-h, -h};
  x2 = DCOMPLEX{h, h};
  h2 = x2 - x1;
  q2 = Cdiv(h2, x1 - x0);
  run.best = x2;
  mullerStart(a, d, &run);
  bool restarted = false;
  for (;;) {
    mullerStep(&run);
    mullerEvaluate(a, d, &run);
    mullerProgress(&run);
    bool done = iter > muller_max_iterations || run.found || run.noise > noise_limit;
    if (!done) continue;
    if (restarted || !mullerNeedsRestart(a, d, run)) return run.best;
    // One more run from other starts; h2 and q2 carry over.
    restarted = true;
    x0 = DCOMPLEX{1.0, 0.0};
    x1 = DCOMPLEX{-1.0, 0.0};
    x2 = DCOMPLEX{0.0, 0.0};
    mullerStart(a, d, &run);
  }
}

void Solver::mullerStart(const DCOMPLEX* a, int d, MullerRun* run) {
  iter = 0;
  run->found = false;
  run->noise = 0;
  f0 = evaluate(a, d, x0);
  f1 = evaluate(a, d, x1);
  f2 = evaluate(a, d, x2);
}

void Solver::mullerStep(MullerRun* run) {
  // Parabola through (x0, f0), (x1, f1), (x2, f2) in the step ratio q = (x - x2) / h2:
  // A q^2 + B q + C with its root nearer x2 at q2 = -2 C / (B +- sqrt(B^2 - 4 A C)).
  DCOMPLEX one{1.0, 0.0};
  DCOMPLEX q1 = one + q2;
  DCOMPLEX A = q2 * (f2 - q1 * f1 + q2 * f0);
  DCOMPLEX B = (2.0 * q2 + one) * f2 - q1 * q1 * f1 + q2 * q2 * f0;
  DCOMPLEX C = q1 * f2;
  DCOMPLEX s = Csqrt(B * B - 4.0 * (A * C));
  DCOMPLEX den = B + s;
  DCOMPLEX other = B - s;
  if (Cabs(other) > Cabs(den)) den = other;
  // A flat parabola gives no step direction: turn by iter radians instead.
  if (Cabs(den) > DBL_EPSILON)
    q2 = Cdiv(-2.0 * C, den);
  else
    q2 = DCOMPLEX{std::cos(double(iter)), std::sin(double(iter))};

  x0 = x1;
  x1 = x2;
  double lastStep = Cabs(h2);
  h2 = h2 * q2;
  double step = Cabs(h2);
  if (step > max_step_growth * lastStep) {
    double shrink = max_step_growth / step;
    h2 = shrink * h2;
    q2 = shrink * q2;
  }
  x2 = x2 + h2;
  f0 = f1;
  f1 = f2;
  run->previousResidual = run->residual;
}

void Solver::mullerEvaluate(const DCOMPLEX* a, int d, MullerRun* run) {
  const double max_log_size = std::log10(overflow_bound) - 4.0;
  for (;;) {
    // |x2|^d must stay well below sqrt(DBL_MAX): pull x2 back towards x1 while it is too large.
    for (int halvings = 0; halvings < max_overflow_halvings && Cabs(x2) > 1.0 &&
                           std::fabs(d * std::log10(Cabs(x2))) > max_log_size;
         ++halvings) {
      h2 = 0.5 * h2;
      q2 = 0.5 * q2;
      x2 = x2 - h2;
    }
    f2 = evaluate(a, d, x2);
    double sum = std::fabs(f2.r) + std::fabs(f2.i);
    // Squaring a huge value overflows; |Re| + |Im| stands in for |f2|^2 then.
    run->residual = sum > overflow_bound ? sum : Cabs(f2) * Cabs(f2);
    ++iter;
    // A residual jump by 100 means the step overshot: halve it and evaluate again.
    bool diverged = run->residual > divergence_factor * run->previousResidual &&
                    Cabs(q2) > muller_epsilon && iter <= muller_max_iterations - 1;
    if (!diverged) return;
    q2 = 0.5 * q2;
    h2 = 0.5 * h2;
    x2 = x2 - h2;
  }
}

void Solver::mullerProgress(MullerRun* run) {
  double residual = run->residual;
  double previous = run->previousResidual;
  if (residual >= stagnation_low * previous && residual <= stagnation_high * previous) {
    // No progress: turn a large step by iter radians, double a small one.
    if (Cabs(h2) >= small_step) {
      q2 = DCOMPLEX{std::cos(double(iter)), std::sin(double(iter))};
      h2 = h2 * q2;
    } else {
      q2 = 2.0 * q2;
      h2 = 2.0 * h2;
    }
  } else if (residual < run->bestResidual) {
    run->bestResidual = residual;
    run->best = x2;
    run->noise = 0;
    // |x2 - x1| < eps |x2| is |(x2 - x1) / x2| < eps without dividing by a zero x2.
    if (std::sqrt(residual) < muller_epsilon && Cabs(x2 - x1) < muller_epsilon * Cabs(x2))
      run->found = true;
  }
  // The best iterate's modulus moved only by rounding: count it as noise.
  double bestSize = Cabs(run->best);
  if (std::fabs(bestSize - Cabs(x2)) < noise_threshold * bestSize) ++run->noise;
}

bool Solver::mullerNeedsRestart(const DCOMPLEX* a, int d, const MullerRun& run) const {
  if (!(run.bestResidual > 0.0)) return false;
  // Relative residual |p(xb)| / (|p'(xb)| |xb|) > 1e-5, without dividing by zero.
  DCOMPLEX dp;
  DCOMPLEX p = evaluate(a, d, run.best, &dp);
  return Cabs(p) > restart_relative_residual * Cabs(dp) * Cabs(run.best);
}
