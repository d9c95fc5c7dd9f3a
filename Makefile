# The two commands a player or a developer needs: `make play` and `make test`.
# `make play` installs and builds only the game (no test suites, benchmarks or their packages);
# `make test` installs everything the tests, benchmarks and fuzzers need and builds it all. Both
# use the same build folder: the game is compiled once for either.
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: play test build deps deps-play configure bench clean format web serve-web web-test package

deps:
	@bash scripts/setup-deps

deps-play:
	@bash scripts/setup-deps play

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DROOMHOP_TESTS=ON -DROOMHOP_BENCH=ON $(CMAKE_FLAGS) > /dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: deps-play
	@cmake -S . -B $(BUILD) -G Ninja -DROOMHOP_TESTS=OFF -DROOMHOP_BENCH=OFF $(CMAKE_FLAGS) > /dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target roomhop
	$(BUILD)/app/roomhop $(ARGS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

# A Debian package of the game (Release, stripped) in build-package/.
package: deps-play
	@cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DROOMHOP_TESTS=OFF -DROOMHOP_BENCH=OFF > /dev/null
	@cmake --build build-package -j $(JOBS) --target roomhop
	cd build-package && cpack
	@ls -l build-package/*.deb

bench: build
	$(BUILD)/bench/roomhop_bench

# The browser build (build-web/); its libraries are built once into a cache outside the tree.
web:
	@bash scripts/web-build $(WEB_CMAKE_FLAGS)

serve-web:
	@bash scripts/serve-web

web-test:
	@bash scripts/web-test

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD)
