# The two commands a fresh machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD := build/$(PRESET)

.PHONY: play test deps configure build asan-test fuzz-smoke

deps:
	bash scripts/install-deps

configure: deps
	cmake --preset $(PRESET) >/dev/null

# BUILD_TARGET narrows the build (the sanitizer run builds only what the tests run).
build: configure
	cmake --build $(BUILD) -j $(JOBS) $(if $(BUILD_TARGET),--target $(BUILD_TARGET))

play: build
	$(BUILD)/app/cellbreak $(ARGS)

test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300

asan-test:
	$(MAKE) test PRESET=asan BUILD_TARGET=test_programs

# Every fuzz target for a short while over its committed seeds (scripts/fuzz-smoke).
fuzz-smoke: deps
	JOBS=$(JOBS) bash scripts/fuzz-smoke
