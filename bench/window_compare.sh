#!/usr/bin/env bash
# The game's window beside the bare SDL window (bench/bare_window.cpp), under one Xvfb
# screen of 1080x1920 with Mesa's software GL: start time, peak and resident memory,
# processor time a frame at 60 frames a second. Paired runs, medians.
#   bench/window_compare.sh [BUILD_DIR] [--pairs N] [--seconds S] [--no-play]
# Prefix with `taskset -c 0,1` to hold the processes to two cores.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
[[ $# -gt 0 && "$1" != --* ]] && shift
for p in "$build/bare_window" "$build/stackhouse"; do
  [[ -x "$p" ]] || { echo "window_compare: $p is missing (cmake --build $build)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "window_compare: needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }
# Sound as the machine has it; SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null gives the
# game a mixer to feed where there is no sound card.
exec xvfb-run -a -s "-screen 0 1080x1920x24" python3 "$here/window_compare.py" \
  --bare "$build/bare_window" --game "$build/stackhouse" "$@"
