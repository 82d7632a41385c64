# Two commands do everything on a fresh Debian machine:
#   make play   installs what is missing, builds the game and starts it
#   make test   installs what is missing, builds and runs every test
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup play test asan-test bench bench-check fuzz soak format format-check clean web web-serve web-test web-measure package

setup:
	@bash scripts/setup.sh

build/release/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset release
build/debug/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset debug
build/asan/build.ninja: CMakeLists.txt CMakePresets.json
	cmake --preset asan

play: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target archer-duel
	./build/release/archer-duel $(ARGS)

test: setup build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS)
	ctest --preset debug

asan-test: setup build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan

# libFuzzer targets for every parser of outside input, FUZZ_SECONDS each (default 600).
FUZZ_SECONDS ?= 600
fuzz: setup
	test -f build/fuzz/build.ninja || cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash scripts/fuzz.sh

# The long checks, under ASan and UBSan: SOAK_TRIALS kill trials of the store's writers
# (default 1,000), SOAK_GAME_TRIALS kill trials of the program playing a monkey-written
# script (default 1,000), then SOAK_FRAMES frames of monkey input (default 1,000,000; half
# way through it comes back on a seasoned save, see tools/monkey.cpp), and a
# long run of LONG_RUN_LEVELS levels of the autoplay bot measured level by level.
SOAK_TRIALS ?= 1000
SOAK_GAME_TRIALS ?= 1000
SOAK_FRAMES ?= 1000000
LONG_RUN_LEVELS ?= 200
SOAK_DIR = build/asan/soak
soak: setup build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS) --target kill_trials game_kill_trials monkey long_run archer-duel
	rm -rf $(SOAK_DIR) && mkdir -p $(SOAK_DIR)
	./build/asan/kill_trials --trials $(SOAK_TRIALS) --seed $${SOAK_SEED:-1}
	SDL_AUDIODRIVER=dummy ./build/asan/monkey --frames 30000 --seed 6 \
		--save-dir $(SOAK_DIR)/script-save --write-script $(SOAK_DIR)/run.script >/dev/null
	SDL_AUDIODRIVER=dummy ./build/asan/game_kill_trials --game ./build/asan/archer-duel \
		--trials $(SOAK_GAME_TRIALS) --seed $${SOAK_SEED:-1} --dir $(SOAK_DIR)/kills \
		-- --script $(SOAK_DIR)/run.script --clock 2027-01-06T10:00:00
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ./build/asan/monkey --frames $(SOAK_FRAMES) \
		--head-start $$(( $(SOAK_FRAMES) / 2 + 1 )) --seed $${SOAK_SEED:-1} \
		--save-dir $(SOAK_DIR)/monkey-save | tail -n 1
# ASan holds freed blocks back (256 MB by default) before it reuses them, which the
# long run would measure as growth: a small hold-back keeps its figures the game's.
	SDL_AUDIODRIVER=dummy ASAN_OPTIONS=quarantine_size_mb=8 ./build/asan/long_run \
		--from 10 --to $(LONG_RUN_LEVELS) \
		-- --autoplay --levels 1000000 --save-dir $(SOAK_DIR)/long-run-save \
		--clock 2027-01-06T10:00:00

bench: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target archer_bench
	./build/release/archer_bench

# The benchmarks' checks of their own work (triangles drawn, bodies stepped) in a short
# run, for CI: a benchmark that stopped doing its work fails. Not a timing.
BENCH_CHECKED = BM_EngineFrame|BM_RawSdl|BM_PhysicsScene|BM_PhysicsSteadyFrame|BM_PaintPictures|BM_SavePng
bench-check: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target archer_bench
	./build/release/archer_bench --benchmark_filter='$(BENCH_CHECKED)' --benchmark_min_time=0.01

# The browser build (README: "In a phone's browser"): build/web/site is the whole site.
# The libraries are built once from Debian's sources and cached (scripts/setup-web.sh).
WEB_JOBS ?= 6
WEB_PORT ?= 8080
WEB_ENV = NODE_PATH=/usr/share/nodejs
web:
	@bash scripts/setup-web.sh build/web-prefixes.txt
	@# A library rebuilt under a new key: CMake forgets where it found the old one.
	@cmp -s build/web-prefixes.txt build/web/prefixes.used || rm -f build/web/CMakeCache.txt
	$(WEB_ENV) emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release \
		-DARCHER_BUILD_BENCH=OFF -DCMAKE_FIND_ROOT_PATH="$$(cat build/web-prefixes.txt)" >/dev/null
	cp build/web-prefixes.txt build/web/prefixes.used
	$(WEB_ENV) cmake --build build/web -j $(WEB_JOBS)
web-serve: web
	node tests/web/serve.mjs build/web/site $(WEB_PORT)
# Headless Chromium plays the served build at a phone's size (tests/web).
# (A seeded script is also played by the desktop program, to compare the two.)
web-test: web setup build/debug/build.ninja
	cmake --build --preset debug -j $(JOBS) --target archer-duel
	cd tests/web && ARCHER_WEB_SITE=$(CURDIR)/build/web/site node --test --test-concurrency=1
# Figures of the browser build in headless Chromium (load time, frame rate, memory).
web-measure: web
	cd tests/web && ARCHER_WEB_SITE=$(CURDIR)/build/web/site node measure.mjs

# A Debian package of the game (build/release/archer-duel_<version>_<arch>.deb): the release
# build, its assets, a desktop entry and an icon; `apt-get install ./build/release/*.deb`.
package: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target archer-duel
	cd build/release && cpack -G DEB

format:
	find engine src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i
# Fails on any source file clang-format would change (CI runs it).
format-check:
	find engine src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
