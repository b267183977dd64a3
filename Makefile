# The two commands of the README: `make run` plays the demo, `make test` runs every test.
BUILD ?= build
JOBS ?= $(shell n=$$(nproc 2>/dev/null || echo 2); [ $$n -gt 8 ] && n=8; echo $$n)

.PHONY: all deps configure build run test bench fuzz soak clean demo-media reference

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the game's own lines: the build's go to a log, shown when it fails.
run: configure
	@[ -x $(BUILD)/gloamery ] || echo "Building the game first (a few minutes the first time)..."
	@cmake --build $(BUILD) -j $(JOBS) --target gloamery -- --no-print-directory >$(BUILD)/run-build.log 2>&1 || { cat $(BUILD)/run-build.log; exit 1; }
	@scripts/run-demo $(BUILD)

test: build
	@scripts/run-tests $(BUILD)

# docs/world-reference.md is what `gloamery --reference` prints; a test keeps them equal.
reference: build
	@$(BUILD)/gloamery --reference > docs/world-reference.md

bench: build
	@scripts/run-bench $(BUILD)

# make soak PASSES=50000 [SEED=N] plays the soak test that long under the sanitizer build.
PASSES ?= 50000
SEED ?= 1
soak: deps
	@cmake -S . -B $(BUILD)-san -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMO_SANITIZE=address,undefined >/dev/null
	@cmake --build $(BUILD)-san -j $(JOBS) --target test_world
	@cd $(BUILD)-san/tests && GLOAMERY_SOAK_PASSES=$(PASSES) GLOAMERY_SOAK_SEED=$(SEED) ./test_world --gtest_filter='Soak.*'

# make fuzz SECONDS=600 runs every fuzz target that long (clang needed).
SECONDS ?= 60
fuzz: deps
	@scripts/run-fuzz $(BUILD) $(SECONDS)

clean:
	rm -rf $(BUILD)
