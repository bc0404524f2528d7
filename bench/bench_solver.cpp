// Real roots of random cubics through the global solver, as the Bezier line test asks them.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "geometry/solver.h"

namespace {

struct Cubic {
  double coeffs[4];
};

// Cubics lead (x - r0)(x - r1)(x - r2), half of them with r1, r2 a complex pair.
std::vector<Cubic> makeCubics(int count) {
  std::mt19937 rng(12345);
  std::uniform_real_distribution<double> rootDist(-1.5, 2.5);
  std::uniform_real_distribution<double> imagDist(0.01, 2.0);
  std::uniform_real_distribution<double> leadDist(0.2, 5.0);
  std::vector<Cubic> cubics(count);
  for (int k = 0; k < count; ++k) {
    double r0 = rootDist(rng), re = rootDist(rng), lead = leadDist(rng);
    // Quadratic factor x^2 + p x + q: roots re +- im i, or re and a second real root.
    double p, q;
    if (k % 2) {
      double im = imagDist(rng);
      p = -2.0 * re;
      q = re * re + im * im;
    } else {
      double r2 = rootDist(rng);
      p = -(re + r2);
      q = re * r2;
    }
    cubics[k] = Cubic{{-lead * r0 * q, lead * (q - r0 * p), lead * (p - r0), lead}};
  }
  return cubics;
}

void BM_Solver_solve(benchmark::State& state) {
  const std::vector<Cubic> cubics = makeCubics(1024);
  size_t next = 0;
  for (auto _ : state) {
    Cubic c = cubics[next];
    next = (next + 1) % cubics.size();
    int degree = 3;
    double roots[3];
    benchmark::DoNotOptimize(solver.solve(c.coeffs, &degree, roots));
    benchmark::DoNotOptimize(roots);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Solver_solve);

}  // namespace
