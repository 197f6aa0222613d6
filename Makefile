# The two commands a fresh machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD := build/$(PRESET)

.PHONY: play test deps configure build asan-test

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
