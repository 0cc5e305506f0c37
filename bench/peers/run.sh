#!/usr/bin/env bash
# The game beside the LÖVE and Godot peers and the bare SDL window (peers_compare.py), under
# one Xvfb screen of 1080x1920. Peers whose programs are not installed are left out:
#   apt-get install love godot3
#   bench/peers/run.sh [--build BUILD_DIR] [--pairs N] [--seconds S]
# Prefix with `taskset -c 0,1` for two cores.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
command -v xvfb-run >/dev/null || { echo "peers: needs xvfb-run (apt-get install xvfb)" >&2; exit 1; }
exec xvfb-run -a -s "-screen 0 1080x1920x24" python3 "$here/peers_compare.py" "$@"
