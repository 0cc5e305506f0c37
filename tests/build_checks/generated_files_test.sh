#!/usr/bin/env bash
# The committed generated files (sprites, the customer figure and its animator, the two
# tables) are exactly what their generators write today: a change to a generator that was
# not run again, or a hand edit of a generated file, fails here. The scenes are written by
# hand and are not among them.
#   generated_files_test.sh SOURCE_DIR
set -euo pipefail
src=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stale=0

# Compares every file under $1 with the same path under the committed assets.
compare() {  # OUT_DIR GENERATOR
  local out=$1 generator=$2 f rel
  while IFS= read -r -d '' f; do
    rel=${f#"$out"/}
    if [ ! -f "$src/assets/$rel" ]; then
      echo "assets/$rel is not committed (written by $generator)"; stale=1
    elif ! cmp -s "$f" "$src/assets/$rel"; then
      echo "assets/$rel differs from what $generator writes"; stale=1
    fi
  done < <(find "$out" -type f -print0)
}

python3 "$src/tools/art/make_art.py" --out "$work/art" >/dev/null
compare "$work/art" tools/art/make_art.py
python3 "$src/tools/data/make_tables.py" --out "$work/tables" >/dev/null
compare "$work/tables" tools/data/make_tables.py

if [ $stale = 1 ]; then
  echo "Run the generators named above (from the source folder) and commit what they write." >&2
  exit 1
fi
echo "generated files match their generators"
