#!/usr/bin/env bash
# Runs the window tests against <build-dir>/src/main/velmora (a build with VELMORA_TEST_BUILD=ON)
# on a private Xvfb display through WebKitWebDriver.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?usage: tests/window/run.sh <build-dir>}
binary=$(cd "$here/../.." && realpath "$build/src/main/velmora")
if [[ ! -x $binary ]]; then
  echo "window tests: $binary is not built" >&2
  exit 1
fi
if [[ ! -d $here/node_modules ]]; then
  (cd "$here" && npm ci --no-audit --no-fund)
fi
export VELMORA_BINARY=$binary GSETTINGS_BACKEND=memory
cd "$here"
exec xvfb-run -a -s "-screen 0 1280x1024x24" node --test --test-concurrency=1 window.test.mjs
