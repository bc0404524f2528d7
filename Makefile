# The two set-up commands: `make run` and `make test`. `make bench` prints benchmark figures,
# `make fuzz` runs every fuzz target for longer (scripts/fuzz.sh).
# On a machine without make, ./scripts/install-deps.sh (as root) installs it with the rest.
SHELL := /bin/bash
JOBS  ?= $(shell nproc)
XVFB  := xvfb-run -a -s "-screen 0 1920x1200x24"
# The drawing benchmarks open a 2048 x 1234 canvas.
XVFB_BENCH := xvfb-run -a -s "-screen 0 2560x1600x24"

.PHONY: run test bench fuzz deps release release-config clean

deps:
	./scripts/install-deps.sh

release-config: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_TESTS=OFF

# Everything of the Release build: the program and the benchmarks.
release: release-config
	cmake --build build-release -j $(JOBS)

run: release-config
	cmake --build build-release -j $(JOBS) --target zv_program
	@if [ -x build-release/app/zelvanor ]; then \
	  exec build-release/app/zelvanor; \
	else \
	  echo "Zelvanor: the libraries are built, but the application is not built yet."; \
	fi

# build-asan/ builds and runs the headless tests under the sanitizers; build/
# builds and runs only the tests that need the toolkit, OpenGL or a display.
test: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_GUI=OFF -DZV_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZV_HEADLESS_TESTS=OFF -DZV_BENCH=OFF
	cmake --build build -j $(JOBS)
	cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++ \
	  -DZV_FUZZ=ON -DZV_GUI=OFF -DZV_TESTS=OFF -DZV_BENCH=OFF
	cmake --build build-fuzz -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	ctest --test-dir build-fuzz --output-on-failure -j 4
	$(XVFB) ctest --test-dir build -LE headless --output-on-failure -j 4

bench: release
	@set -e; for b in build-release/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; \
	  case "$$b" in */bench_render*|*/bench_canvas*|*/bench_timeline*|*/bench_open_scene*) $(XVFB_BENCH) "$$b" ;; *) "$$b" ;; esac; done

# Longer fuzz runs of every target (scripts/fuzz.sh names them and their settings).
fuzz: deps
	./scripts/fuzz.sh

clean:
	rm -rf build build-asan build-release build-fuzz
