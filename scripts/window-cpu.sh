#!/usr/bin/env bash
# The game's CPU in a window, on a virtual X display (Xvfb; Mesa's software OpenGL draws,
# as on any machine without a GPU). For each screen asked for, it starts the game, lets it
# settle, then reads the process's CPU time from /proc over a stretch of seconds and prints
# the share of one core it used (100 = one core fully busy).
#
#   scripts/window-cpu.sh [--game PATH] [--runs N] [--settle S] [--seconds S]
#                         [--lp-threads N] [home|play]...
#
# home: the home screen, left alone. play: the automatic player plays the campaign (it taps
# as a player would, in real time). Defaults: build/release/archer-duel, 3 runs of 20 s
# after 6 s, both screens. Each run gets a fresh save folder and the same wall clock, so
# runs and builds see the same game. Compare builds on the same machine, in one sitting:
# the figure is the process's own CPU, but a loaded machine still slows the rasteriser.
# Mesa's rasteriser spreads each frame over worker threads whose waiting costs CPU too, and
# that part swings with the machine's load: --lp-threads 0 draws on the game's own thread
# (LP_NUM_THREADS), which measures the drawing work alone and varies much less.
# `make bench` measures the same two screens beside a raw-SDL anchor drawing the game's own
# frames (BM_WindowCpu_Home, BM_WindowCpu_Play; docs/window-cpu.md).
set -euo pipefail

game=build/release/archer-duel
runs=3
settle=6
seconds=20
screens=()
lp_threads=
while [[ $# -gt 0 ]]; do
    case "$1" in
        --game) game=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --settle) settle=$2; shift 2 ;;
        --seconds) seconds=$2; shift 2 ;;
        --lp-threads) lp_threads=$2; shift 2 ;;
        home|play) screens+=("$1"); shift ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
[[ ${#screens[@]} -gt 0 ]] || screens=(home play)
[[ -x $game ]] || { echo "no game at $game (make play builds it)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
game_pid=
cleanup() {
    [[ -n $game_pid ]] && kill "$game_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

source "$(dirname "$0")/virtual-display.sh"
start_virtual_display "$work/xvfb.log"

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

echo "game: $game  display: $display  runs: $runs x ${seconds}s after ${settle}s${lp_threads:+  LP_NUM_THREADS=$lp_threads}"
lp_env=()
[[ -n $lp_threads ]] && lp_env=(LP_NUM_THREADS="$lp_threads")
for screen in "${screens[@]}"; do
    figures=()
    rates=()
    for ((r = 1; r <= runs; ++r)); do
        save="$work/save-$screen-$r"
        mkdir -p "$save"
        args=(--save-dir "$save" --clock 2027-01-06T10:00:00 --seed 1 --ads none)
        [[ $screen == play ]] && args+=(--autoplay)
        env "${lp_env[@]}" DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" "${args[@]}" \
            >"$work/game.log" 2>&1 &
        game_pid=$!
        started=$(date +%s.%N)
        sleep "$settle"
        kill -0 "$game_pid" 2>/dev/null || { echo "the game stopped early:" >&2; cat "$work/game.log" >&2; exit 1; }
        t0=$(cpu_ticks "$game_pid")
        s0=$(date +%s.%N)
        sleep "$seconds"
        t1=$(cpu_ticks "$game_pid")
        s1=$(date +%s.%N)
        kill "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
        # Frames a second over the whole run (start-up included), from the game's last line.
        frames=$(sed -n 's/.*after \([0-9][0-9]*\) frames.*/\1/p' "$work/game.log" | tail -n 1)
        rates+=("$(awk -v n="${frames:-0}" -v s="$started" -v e="$s1" 'BEGIN { printf "%.0f", n / (e - s) }')")
        figures+=("$(awk -v a="$t0" -v b="$t1" -v s="$s0" -v e="$s1" -v hz="$ticks" \
            'BEGIN { printf "%.0f", 100 * (b - a) / hz / (e - s) }')")
    done
    sorted=$(printf '%s\n' "${figures[@]}" | sort -n | tr '\n' ' ')
    median=$(printf '%s\n' "${figures[@]}" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    echo "$screen: %CPU of a core, median $median (runs: $sorted) frames/s: ${rates[*]}"
done
