# The two commands: `make run` builds and starts Vantrell, `make test` builds and runs the tests.
BUILD ?= build
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)
# Paths relative to the checkout, so that another checkout of the same sources hits the cache.
export CCACHE_BASEDIR := $(CURDIR)

.PHONY: all setup configure build test run sanitize fuzz bench format clean update-screenshots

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

# After a deliberate change of the look: runs the scenarios with their reference screenshots
# removed, so each `expect screen` writes its reference anew, and copies them into the sources.
update-screenshots: build
	@find $(BUILD)/tests/scenarios -path '*/expected/*.png' -delete
	@ctest --test-dir $(BUILD) -R '^scenario\.' -j $(JOBS) --output-on-failure
	@cd $(BUILD)/tests/scenarios && for f in */expected/*.png; do \
	  case "$$f" in *-ACTUAL.png|*-DIFF.png) continue;; esac; \
	  cp "$$f" "$(CURDIR)/tests/scenarios/$$f"; done
	@git status --short tests/scenarios

fuzz:
	@$(MAKE) build BUILD=build-fuzz CMAKE_FLAGS="-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang -DVANTRELL_FUZZ=ON -DVANTRELL_BENCH=OFF"

bench: build
	@for b in $(BUILD)/bench/*/bench_*; do [ -x "$$b" ] && "$$b"; done

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-asan build-fuzz
