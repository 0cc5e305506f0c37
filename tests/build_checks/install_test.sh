#!/usr/bin/env bash
# The game installed with `cmake --install` into a temporary prefix, and as the Debian package
# that CPack builds: each installed program starts headless from another folder, finds its
# own data beside itself (not the source tree's), and says nothing on the terminal.
#   install_test.sh BUILD_DIR
set -euo pipefail
# A program's section headers as text. Read whole before grep looks at them: with pipefail, a
# `readelf | grep -q` fails whenever grep stops reading before readelf has written its last line.
sections() { readelf -S --wide "$1" 2>/dev/null || true; }
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
app=com.stackhouse.burgers
fail() { echo "FAIL: $*" >&2; exit 1; }

check_tree() {  # PREFIX
  for f in bin/stackhouse share/stackhouse/assets/scenes/GamePlay.xml share/stackhouse/assets/icon/stackhouse.svg \
           share/stackhouse/sounds/Coins.sfx share/stackhouse/sounds/menuMusic.sfx \
           share/applications/$app.desktop share/metainfo/$app.metainfo.xml \
           share/icons/hicolor/scalable/apps/$app.svg; do
    [ -e "$1/$f" ] || fail "$1 has no $f"
  done
  for size in 16 24 32 48 64 128 256 512; do
    [ -s "$1/share/icons/hicolor/${size}x${size}/apps/$app.png" ] || fail "no ${size}x${size} icon in $1"
  done
  # The sounds ship as their recipes, once: the game makes them into the player's cache.
  [ ! -e "$1/share/stackhouse/assets/sounds" ] || fail "sound recipes were installed twice"
  [ -z "$(find "$1" -name '*.wav')" ] || fail "$1 holds made sounds: $(find "$1" -name '*.wav' | head -3)"
  # The installed program is stripped: its debug information stays with the build.
  local installed
  installed=$(sections "$1/bin/stackhouse")
  if grep -qE '\.debug_|\.zdebug_' <<<"$installed"; then
    fail "$1/bin/stackhouse carries debug sections"
  fi
  grep -q '\.symtab' <<<"$installed" && fail "$1/bin/stackhouse keeps its symbol table"
  true
}

check_runs() {  # PREFIX NAME
  local prefix=$1 name=$2
  (cd "$work" && "$prefix/bin/stackhouse" --headless --scene GamePlay --frames 180 --data-dir "$work/data-$name" \
      >"$work/$name.out" 2>"$work/$name.err") || fail "$name: the installed game exited with $? ($(cat "$work/$name.err"))"
  [ ! -s "$work/$name.err" ] || fail "$name: the game spoke on the terminal: $(head -5 "$work/$name.err")"
  [ -f "$work/data-$name/prefs.sqlite3" ] || fail "$name: no saved progress in the data folder"
  grep -q '^stackhouse [0-9]' <<<"$("$prefix/bin/stackhouse" --version)" || fail "$name: --version"
  # The installed data is what the program reads: without its own copy of a scene it cannot load it,
  # although the source tree still has that scene.
  rm "$prefix/share/stackhouse/assets/scenes/Showcase.xml"
  if "$prefix/bin/stackhouse" --headless --scene Showcase --frames 1 >/dev/null 2>&1; then
    fail "$name: the installed program read the source tree's scenes"
  fi
}

# 1. cmake --install into a prefix, then moved: the program finds its data relative to itself.
cmake --install "$build" --prefix "$work/staged" >/dev/null
# The build's own program keeps its debug information, and the install leaves it beside the
# build for a debugger, named by the installed program.
grep -q '\.debug_info' <<<"$(sections "$build/stackhouse")" || fail "the build's program lost its debug information"
grep -q '\.debug_info' <<<"$(sections "$build/stackhouse.debug")" || fail "no debug information beside the build"
grep -q 'stackhouse.debug' <<<"$(readelf -p .gnu_debuglink "$work/staged/bin/stackhouse" 2>/dev/null || true)" \
  || fail "the installed program does not name its debug information"
mv "$work/staged" "$work/moved"
check_tree "$work/moved"
check_runs "$work/moved" install
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$work/moved/share/metainfo/$app.metainfo.xml" >/dev/null \
    || fail "appstreamcli rejects the metainfo file"
fi

# 2. The Debian package.
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >/dev/null) || fail "cpack could not build the package"
deb=$(ls "$work"/package/stackhouse_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libsqlite3 libpugixml fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || fail "the package does not depend on $lib: $depends"
done
# The game mixes its own sound: SDL2_mixer and what it drags in stay off the player's machine.
! grep -q "libsdl2-mixer" <<<"$depends" || fail "the package depends on SDL2_mixer: $depends"
# Its debug information is a package of its own, found by the program's build id.
ddeb=$(ls "$work"/package/stackhouse-dbgsym_*.ddeb 2>/dev/null) || fail "no stackhouse-dbgsym package"
build_id=$(readelf -n "$build/stackhouse" | sed -n 's/.*Build ID: *//p')
grep -q "usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" <<<"$(dpkg-deb -c "$ddeb")" \
  || fail "the dbgsym package does not hold the program's debug information (build id $build_id)"
dpkg-deb -x "$deb" "$work/deb"
check_tree "$work/deb/usr"
check_runs "$work/deb/usr" package
echo "installed and packaged game start: ok"
