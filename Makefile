# Two commands do everything on a fresh Debian machine:
#   make play   installs what is missing, builds the game and starts it
#   make test   installs what is missing, builds and runs every test
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: setup play test asan-test bench fuzz soak format clean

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

# The long checks, under ASan and UBSan: SOAK_TRIALS kill trials (default 1,000), then
# SOAK_FRAMES frames of monkey input (default 1,000,000).
SOAK_TRIALS ?= 1000
SOAK_FRAMES ?= 1000000
soak: setup build/asan/build.ninja
	cmake --build --preset asan -j $(JOBS) --target kill_trials monkey
	./build/asan/kill_trials --trials $(SOAK_TRIALS) --seed $${SOAK_SEED:-1}
	SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ./build/asan/monkey --frames $(SOAK_FRAMES) \
		--seed $${SOAK_SEED:-1} --save-dir build/asan/monkey-saves-$$$$

bench: setup build/release/build.ninja
	cmake --build --preset release -j $(JOBS) --target archer_bench
	./build/release/archer_bench

format:
	find src tests bench tools fuzz -name '*.cpp' -o -name '*.h' | xargs clang-format -i

clean:
	rm -rf build
