#!/usr/bin/env bash
# Shared set-up of ./play and ./test: checks the Debian packages the game needs (installs
# the missing ones when run as root, otherwise prints the exact command), then configures
# and builds with CMake. Usage: scripts/setup.sh play|test
set -euo pipefail
cd "$(dirname "$0")/.."

purpose=${1:-play}
packages=(g++ make cmake pkg-config
          libsqlite3-dev libpugixml-dev
          libsdl2-dev libsdl2-image-dev libfreetype-dev
          fonts-dejavu-core)
if [ "$purpose" = test ]; then
  packages+=(libgtest-dev libbenchmark-dev xvfb xauth appstream dpkg-dev clang libclang-rt-14-dev python3)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  else
    echo "Stackhouse needs these Debian packages, which are not installed:" >&2
    echo "  sudo apt-get install -y ${missing[*]}" >&2
    echo "Run that line (or run this command as root), then try again." >&2
    exit 1
  fi
fi

build_dir=${STACKHOUSE_BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
# STACKHOUSE_SANITIZE=address,undefined builds everything with those sanitizers (CI runs the
# tests so). The test build treats warnings as errors (STACKHOUSE_WERROR=0 turns that off); the
# play build does not, so a newer compiler's new warning never stops a player.
sanitize=${STACKHOUSE_SANITIZE:-}
werror=${STACKHOUSE_WERROR:-$([ "$purpose" = test ] && echo 1 || echo 0)}
options+=(-DSTACKHOUSE_SANITIZE="$sanitize" -DSTACKHOUSE_WERROR="$([ "$werror" = 1 ] && echo ON || echo OFF)")
if [ "$purpose" = play ]; then
  options+=(-DSTACKHOUSE_TESTS=OFF -DSTACKHOUSE_BENCH=OFF)
else
  options+=(-DSTACKHOUSE_TESTS=ON -DSTACKHOUSE_BENCH=$([ -n "$sanitize" ] && echo OFF || echo ON))
fi
cmake -S . -B "$build_dir" "${options[@]}" > "$build_dir.configure.log" 2>&1 || {
  cat "$build_dir.configure.log" >&2
  echo "CMake could not configure the build (log above)." >&2
  exit 1
}
cmake --build "$build_dir" -j "$jobs"

# The fuzz targets: a clang build of their own beside the game's (./test replays and briefly
# fuzzes each one; fuzz/run runs them for longer).
if [ "$purpose" = test ] && [ -z "$sanitize" ]; then
  fuzz_dir=${build_dir}-fuzz
  cmake -S . -B "$fuzz_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ -DSTACKHOUSE_FUZZ=ON \
    > "$fuzz_dir.configure.log" 2>&1 || {
    cat "$fuzz_dir.configure.log" >&2
    echo "CMake could not configure the fuzz build (log above)." >&2
    exit 1
  }
  cmake --build "$fuzz_dir" -j "$jobs" --target fuzz_all
fi
