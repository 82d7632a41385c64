#!/usr/bin/env bash
# What the first picture costs: wall time of short runs of the release build, for each build
# given, runs interleaved (A, B, A, B, ...), medians printed. Cases:
#   none    headless, 100 frames, no picture (the run without drawing)
#   one     headless, 100 frames, a screenshot of frame 30 (the home screen)
#   three   headless, 100 frames, screenshots of frames 30, 60 and 90
#   play    headless, the automatic player, 1500 frames, screenshots of frames 30, 300, 700
#           and 1400 (home, then play: the play scene's pictures are painted at 300)
#   window  a window on a virtual X display (Xvfb), 2 frames: start-up to the first picture
#
#   scripts/first-frame.sh [--runs N] [--game PATH]... [none|one|three|play|window]...
#
# Defaults: 9 runs, build/release/archer-duel, every case. Compare builds in one sitting.
set -euo pipefail

runs=9
games=()
cases=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --runs) runs=$2; shift 2 ;;
        --game) games+=("$2"); shift 2 ;;
        none|one|three|play|window) cases+=("$1"); shift ;;
        *) echo "unknown argument: $1" >&2; exit 2 ;;
    esac
done
[[ ${#games[@]} -gt 0 ]] || games=(build/release/archer-duel)
[[ ${#cases[@]} -gt 0 ]] || cases=(none one three play window)
for g in "${games[@]}"; do
    [[ -x $g ]] || { echo "no game at $g (make play builds it)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

display=
if [[ " ${cases[*]} " == *" window "* ]]; then
    source "$(dirname "$0")/virtual-display.sh"
    start_virtual_display "$work/xvfb.log"
fi

# Runs one case of one game once; prints its wall time in milliseconds.
run_once() {
    local game=$1 what=$2 save="$work/save"
    rm -rf "$save" "$work"/*.png
    local args=(--save-dir "$save" --clock 2027-01-06T10:00:00 --seed 1 --ads none)
    case "$what" in
        none) args+=(--headless --frames 100) ;;
        one) args+=(--headless --frames 100 --screenshot "30:$work/a.png") ;;
        three) args+=(--headless --frames 100 --screenshot "30:$work/a.png"
                      --screenshot "60:$work/b.png" --screenshot "90:$work/c.png") ;;
        play) args+=(--headless --autoplay --frames 1500 --screenshot "30:$work/a.png"
                     --screenshot "300:$work/b.png" --screenshot "700:$work/c.png"
                     --screenshot "1400:$work/d.png") ;;
        window) args+=(--frames 2) ;;
    esac
    local t0 t1
    t0=$(date +%s%N)
    DISPLAY="$display" SDL_AUDIODRIVER=dummy "$game" "${args[@]}" >"$work/game.log" 2>&1 ||
        { echo "the game failed ($what):" >&2; cat "$work/game.log" >&2; exit 1; }
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}

echo "runs: $runs, interleaved; wall ms, median (all runs sorted)"
for what in "${cases[@]}"; do
    declare -A times=()
    for ((r = 1; r <= runs; ++r)); do
        for g in "${games[@]}"; do times[$g]+="$(run_once "$g" "$what") "; done
    done
    for g in "${games[@]}"; do
        sorted=$(printf '%s\n' ${times[$g]} | sort -n | tr '\n' ' ')
        median=$(printf '%s\n' ${times[$g]} | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
        printf '%-7s %-40s %5s   (%s)\n' "$what" "$g" "$median" "$sorted"
    done
    unset times
done
