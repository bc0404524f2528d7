#!/usr/bin/env bash
# Long fuzzing runs, beyond what `make test` does. One function per target,
# named fuzz_<target>; with no arguments every target runs, else the named ones:
#   scripts/fuzz.sh                      # all targets
#   scripts/fuzz.sh pictures             # one target
# Environment:
#   FUZZ_MUTATIONS  damaged files per picture format (default 50000; memcheck 5000)
#   FUZZ_SEED       seed of the damage (default: the test's own fixed seed)
#   BUILD           build folder (default build)
# Crashing and hanging inputs are kept in <build>/tests/render/mutation_findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
XVFB=(xvfb-run -a -s "-screen 0 1280x1024x24")

build_tests() {
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j4 --target "$@"
}

picture_run() {
  (cd "$BUILD/tests/render" &&
    env ZV_MUTATIONS="$1" ${FUZZ_SEED:+ZV_MUTATION_SEED="$FUZZ_SEED"} ZV_MUTATION_HANG_MS="$2" \
      "${XVFB[@]}" "${@:3}" ./zv_render_tests --gtest_filter='EveryFormat/DamagedPictures.*')
}

# Damaged pictures of every format loaded as a scene loads them, in child
# processes: no crash, no hang, the placeholder and the path for every refusal.
fuzz_pictures() {
  build_tests zv_render_tests
  picture_run "${FUZZ_MUTATIONS:-50000}" 5000
}

# The same under valgrind, which also catches overruns and reads of
# uninitialised memory that do not crash: a child stops at its first error and
# counts as a crash of the file in hand.
fuzz_pictures_memcheck() {
  if ! command -v valgrind >/dev/null; then
    echo "fuzz.sh: valgrind is not installed; skipping pictures_memcheck" >&2
    return 0
  fi
  build_tests zv_render_tests
  picture_run "${FUZZ_MUTATIONS:-5000}" 120000 \
    valgrind -q --suppressions="$PWD/scripts/valgrind-wx.supp" \
    --exit-on-first-error=yes --error-exitcode=99
}

targets=(pictures pictures_memcheck)
if (($# == 0)); then set -- "${targets[@]}"; fi
for target in "$@"; do
  if ! declare -F "fuzz_$target" >/dev/null; then
    echo "fuzz.sh: no target '$target' (targets: ${targets[*]})" >&2
    exit 2
  fi
  echo "== fuzz_$target"
  "fuzz_$target"
done
