# The two set-up commands: `make run` and `make test`. `make bench` prints benchmark figures.
SHELL := /bin/bash
JOBS  ?= $(shell nproc)
XVFB  := xvfb-run -a -s "-screen 0 1920x1200x24"

.PHONY: run test bench deps release clean

deps:
	./scripts/install-deps.sh

release: deps
	cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DZV_TESTS=OFF
	cmake --build build-release -j $(JOBS)

run: release
	@if [ -x build-release/app/zelvanor ]; then \
	  exec build-release/app/zelvanor; \
	else \
	  echo "Zelvanor: the libraries are built, but the application is not built yet."; \
	fi

test: deps
	cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZV_SANITIZE=ON -DZV_GUI=OFF -DZV_BENCH=OFF
	cmake --build build-asan -j $(JOBS)
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)
	$(XVFB) ctest --test-dir build -LE headless --output-on-failure -j 4

bench: release
	@set -e; for b in build-release/bench/bench_*; do \
	  [ -x "$$b" ] || continue; echo "== $$b"; "$$b"; done

clean:
	rm -rf build build-asan build-release
