# The two commands: `make run` builds and starts Vantrell, `make test` builds and runs the tests.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# Paths relative to the checkout, so that another checkout of the same sources hits the cache.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all setup configure build test run sanitize fuzz bench format clean

all: build

setup:
	@scripts/setup.sh

configure: setup
	@cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

run: build
	@scripts/run.sh $(BUILD)/platform/host/vantrell

# Stack frames used after their function returned are caught too (a reply to a sent message
# that outlived its sender's frame, say).
sanitize:
	@ASAN_OPTIONS=detect_stack_use_after_return=1 $(MAKE) test BUILD=build-asan CMAKE_FLAGS="-DVANTRELL_SANITIZE=ON -DVANTRELL_BENCH=OFF"

fuzz:
	@$(MAKE) build BUILD=build-fuzz CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVANTRELL_FUZZ=ON -DVANTRELL_BENCH=OFF"

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
