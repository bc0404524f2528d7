#!/usr/bin/env bash
# Long fuzzing runs, beyond what `make test` does. One function per target,
# named fuzz_<target>; with no arguments every target runs, else the named ones:
#   scripts/fuzz.sh                      # all targets
#   scripts/fuzz.sh pictures             # one target
#   scripts/fuzz.sh files                # the eight libFuzzer targets: scene, level
#                                        # blocks, layer tree, settings file, WAV check
#   scripts/fuzz.sh settings             # only the settings file reader's
# Environment:
#   FUZZ_MUTATIONS  damaged files per picture format (default 50000; memcheck 5000)
#   FUZZ_SEED       seed of the damage (default: the test's own fixed seed)
#   BUILD           build folder (default build)
#   FUZZ_SECONDS    seconds per libFuzzer target of the file loaders (default 300)
#   FUZZ_JOBS       libFuzzer targets run at once (default 4)
#   FUZZ_PATTERN    only the libFuzzer targets whose name holds it
# Crashing and hanging inputs are kept in <build>/tests/render/mutation_findings/;
# those of the libFuzzer targets in build-fuzz/fuzz/artifacts/<target>/. Their
# corpus grows from run to run in build-fuzz/fuzz/corpus/<target>/ (the test
# runs of `make test` use build-fuzz/fuzz/test-corpus/ and leave it alone).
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

# Every libFuzzer target (clang): the scene file, the level block of each
# kind, the layer tree, the settings file and the WAV check, each from its
# growing corpus in build-fuzz/fuzz/corpus/<target> and the seeds that
# make_fuzz_seeds writes from the test fixtures.
fuzz_files() {
  local seconds=${FUZZ_SECONDS:-300} jobs=${FUZZ_JOBS:-4} dir=build-fuzz/fuzz
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
    -DZV_FUZZ=ON -DZV_GUI=OFF -DZV_TESTS=OFF -DZV_BENCH=OFF >/dev/null
  cmake --build build-fuzz -j "$jobs"
  "$dir/make_fuzz_seeds" "$dir/seeds"
  rm -f "$dir"/*.finding
  local target name
  for target in "$dir"/fuzz_*; do
    name=${target##*/}
    [[ -x "$target" && "$name" == *"${FUZZ_PATTERN:-}"* ]] || continue
    while (($(jobs -rp | wc -l) >= jobs)); do sleep 1; done
    (
      mkdir -p "$dir/corpus/$name" "$dir/artifacts/$name" "$dir/seeds/${name#fuzz_}"
      # The same bounds as the test runs: inputs up to 1 MB, each held by the
      # scene and level targets to a cost in proportion to its size
      # (fuzz/fuzz_cost.h); here the inputs lengthen gradually as the corpus grows.
      if ASAN_OPTIONS=quarantine_size_mb=16 "$target" -max_total_time="$seconds" \
        -max_len=1048576 -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=192 -close_fd_mask=1 \
        -print_final_stats=1 -artifact_prefix="$dir/artifacts/$name/" "$dir/corpus/$name" \
        "$dir/seeds/${name#fuzz_}" >"$dir/$name.log" 2>&1; then
        echo "$name: $(grep -m1 stat::number_of_executed_units "$dir/$name.log" |
          awk '{print $2}') executions, no finding"
      else
        echo "$name: FINDING, see $dir/$name.log and $dir/artifacts/$name/"
        touch "$dir/$name.finding"
      fi
    ) &
  done
  wait
  ! compgen -G "$dir/*.finding" >/dev/null
}

# The settings file reader alone; fuzz_files runs it with the others, so it is
# not among the default targets.
fuzz_settings() {
  FUZZ_PATTERN=settings fuzz_files
}

targets=(pictures pictures_memcheck files)
if (($# == 0)); then set -- "${targets[@]}"; fi
for target in "$@"; do
  if ! declare -F "fuzz_$target" >/dev/null; then
    echo "fuzz.sh: no target '$target' (targets: ${targets[*]})" >&2
    exit 2
  fi
  echo "== fuzz_$target"
  "fuzz_$target"
done
