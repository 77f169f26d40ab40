#!/usr/bin/env bash
# Runs the window tests against <build-dir>/src/main/velmora (a build with VELMORA_TEST_BUILD=ON)
# on a private Xvfb display through WebKitWebDriver.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: tests/window/run.sh <build-dir>}
binary=$(cd "$here/../.." && realpath "$build/src/main/velmora")
drag_source=$(cd "$here/../.." && realpath "$build/tests/window/velmora_drag_source")
for built in "$binary" "$drag_source"; do
  if [[ ! -x $built ]]; then
    echo "window tests: $built is not built" >&2
    exit 1
  fi
done
for tool in xvfb-run WebKitWebDriver node python3 xwininfo xprop xclip mkfifo timeout; do
  if ! command -v "$tool" >/dev/null; then
    echo "window tests: $tool is not installed" >&2
    exit 1
  fi
done
if [[ ! -d $here/node_modules ]]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi
export VELMORA_BINARY=$binary VELMORA_DRAG_SOURCE=$drag_source GSETTINGS_BACKEND=memory
cd "$here"
# Each test has its own limit; the whole run has one more, so a hung window never holds CI. The
# signal reaches the whole process group: node, the driver, the program and Xvfb. The files run
# one after another; the screen is wide enough for a 1400 px window beside the drag source.
limit=${VELMORA_WINDOW_TEST_LIMIT:-600}
status=0
timeout --kill-after=15 "$limit" xvfb-run -a -s "-screen 0 1920x1080x24" \
  node --test --test-concurrency=1 --test-timeout=180000 ./*.test.mjs || status=$?
if [[ $status -eq 124 || $status -eq 137 ]]; then
  echo "window tests: stopped after $limit s without finishing" >&2
fi
exit $status
