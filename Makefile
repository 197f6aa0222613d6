# The two commands a fresh machine needs: `make play` and `make test`.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD := build/$(PRESET)

# The web page (build/web) and where `make serve-web` offers it: loopback unless told otherwise,
# e.g. `make serve-web WEB_ADDRESS=0.0.0.0` for a phone on the same network.
WEB_BUILD := build/web-cmake
WEB_ADDRESS ?= 127.0.0.1
WEB_PORT ?= 8080
# Emscripten's JavaScript tools load Debian's node modules (acorn) from here.
WEB_ENV := NODE_PATH=/usr/share/nodejs

.PHONY: play test deps configure build asan-test fuzz-smoke web web-deps serve-web web-test

deps:
	bash scripts/install-deps

configure: deps
	cmake --preset $(PRESET) >/dev/null

# BUILD_TARGET narrows the build (the sanitizer run builds only what the tests run).
build: configure
	cmake --build $(BUILD) -j $(JOBS) $(if $(BUILD_TARGET),--target $(BUILD_TARGET))

play: build
	$(BUILD)/app/cellbreak $(ARGS)

# The desktop suite, then (in the default preset only, so the sanitizer run does not repeat them)
# the browser tests of the web build.
test: build
	ctest --test-dir $(BUILD) -j $(JOBS) --output-on-failure --timeout 300
	$(if $(filter default,$(PRESET)),$(MAKE) web-test)

asan-test:
	$(MAKE) test PRESET=asan BUILD_TARGET=test_programs

# Every fuzz target for a short while over its committed seeds (scripts/fuzz-smoke).
fuzz-smoke: deps
	JOBS=$(JOBS) bash scripts/fuzz-smoke

web-deps:
	JOBS=$(JOBS) bash scripts/install-deps --web

web: web-deps
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

serve-web: web
	@echo "serving the game on http://$(WEB_ADDRESS):$(WEB_PORT)/ (Ctrl+C stops)"
	/usr/bin/python3 -m http.server --bind $(WEB_ADDRESS) --directory build/web $(WEB_PORT)

web-test: web
	/usr/bin/python3 tests/web/browser_tests.py build/web $(BUILD)/app/cellbreak
