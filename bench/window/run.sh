#!/usr/bin/env bash
# Measures the real window of the release test build under Xvfb through WebKitWebDriver, on
# generated folders of 100, 10,000, 50,000 and 200,000 dated camera JPEGs, as the user waits:
#   opening: the click on Open Folder to the rows painted, as a ratio to the back end alone
#     (velmora-call listing the same folder, run in turn with each opening), with its parts:
#     back end, trip, parse, engine and render, paint;
#   keystroke: keydown to the second frame after the visible names changed, as a ratio to the
#     window's paint floor (two animation frames on the quiet page, measured beside it); also a
#     key that changes no name;
#   memory: the web process's RSS empty, listed, and after three reopens;
#   wheel: 80 notches a second over 2,000 rows, the tallest blank band in any frame, in rows.
# It reports and never fails on a missed target.
# Usage: bench/window/run.sh [build-dir]   (default build-release-test, built if needed)
#   RUNS=5 SIZES=100,10000,50000,200000 KEEP=<folder> (keeps and reuses the generated folders there)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-release-test}
cd "$root"

if [[ $build == build-release-test ]]; then
  scripts/build.sh --release-test >/dev/null
  cmake --build build-release-test --target velmora_call >/dev/null
fi
binary=$(realpath "$build/src/main/velmora")
caller=$(realpath "$build/tools/velmora_call/velmora-call")
for built in "$binary" "$caller"; do
  if [[ ! -x $built ]]; then
    echo "bench: $built is not built" >&2
    exit 1
  fi
done
for tool in xvfb-run WebKitWebDriver node xdotool; do
  if ! command -v "$tool" >/dev/null; then
    echo "bench: $tool is not installed" >&2
    exit 1
  fi
done
# The driver's client comes from the window tests.
if [[ ! -d tests/window/node_modules ]]; then
  (cd tests/window && npm ci --no-audit --no-fund)
fi

if [[ -n ${KEEP:-} ]]; then
  work=$KEEP
  mkdir -p "$work"
else
  work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-window-bench-XXXXXX")
  trap 'rm -rf "$work"' EXIT
fi

export VELMORA_BINARY=$binary VELMORA_CALL=$caller GSETTINGS_BACKEND=memory
xvfb-run -a -s "-screen 0 1280x1024x24" node "$here/bench.mjs" "$work"
