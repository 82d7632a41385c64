# Two commands do everything on a fresh Debian machine:
#   make play   installs what is missing, builds the game and starts it
#   make test   installs what is missing, builds and runs every test
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup play test asan-test bench fuzz soak format clean package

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
	SDL_AUDIODRIVER=dummy ./build/asan/monkey --frames 30000 --seed 5 \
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

# A Debian package of the game (build/release/archer-duel_<version>_<arch>.deb): the release
# build, its assets, a desktop entry and an icon; `apt-get install ./build/release/*.deb`.
package: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target archer-duel
	cd build/release && cpack -G DEB

format:
	find engine src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
