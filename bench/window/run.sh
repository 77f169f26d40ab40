#!/usr/bin/env bash
# Measures the real window of the release test build on generated folders of 1,000, 10,000 and
# 50,000 files, under Xvfb through WebKitWebDriver, and prints medians and ranges of:
#   (a) the listing's answer reaching the page to the table's rows painted (through the real
#       Open Folder button; the test build's VELMORA_TEST_FOLDER answers the dialog),
#   (b) one keystroke in the rule input to the new names painted, with a plain rule and with a
#       rule holding a stray "{",
#   (c) page memory: the web process's RSS, and the JS heap where the page has performance.memory.
# A second table splits them: back end, answer parse, DOM, paint; a keystroke that changes no
# name; the naming engine alone, bundled from ui/src and timed in the same page.
# Goals at 10,000 files: (a) <= 300 ms, (b) <= 50 ms with either rule; at 50,000: (b) <= 150 ms.
# It reports and never fails on a missed goal.
# Usage: bench/window/run.sh [build-dir]   (default build-release-test, built if needed)
#   RUNS=5 SIZES=1000,10000,50000 KEEP=<folder> (keeps and reuses the generated folders there)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-build-release-test}
cd "$root"

if [[ $build == build-release-test ]]; then
  scripts/build.sh --release-test >/dev/null
fi
binary=$(realpath "$build/src/main/velmora")
if [[ ! -x $binary ]]; then
  echo "bench: $binary is not built" >&2
  exit 1
fi
for tool in xvfb-run WebKitWebDriver node; do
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

export VELMORA_BINARY=$binary GSETTINGS_BACKEND=memory
xvfb-run -a -s "-screen 0 1280x1024x24" node "$here/bench.mjs" "$work"
