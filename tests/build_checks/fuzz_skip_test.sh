#!/usr/bin/env bash
# Without the clang build of the fuzz targets, their smoke check reports itself skipped (CTest's
# exit status 77) with the command that builds them, instead of failing a plain build's ctest.
set -u
root=$1
empty=$(mktemp -d)
trap 'rm -rf "$empty"' EXIT
out=$("$root/fuzz/run" --smoke --build "$empty/build-fuzz" console 2>&1)
status=$?
[ "$status" = 77 ] || { echo "exit status $status, not 77: $out"; exit 1; }
case $out in
  *"skipped"*"-DSTACKHOUSE_FUZZ=ON"*"--target fuzz_all"*) ;;
  *) echo "no build command in: $out"; exit 1 ;;
esac
# An unknown target is still an error, not a skip.
"$root/fuzz/run" --smoke --build "$empty/build-fuzz" nosuchtarget >/dev/null 2>&1
status=$?
[ "$status" != 0 ] && [ "$status" != 77 ] || { echo "an unknown target answered $status"; exit 1; }
echo "ok"
