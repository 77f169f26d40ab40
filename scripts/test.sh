#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: C++ in the test and sanitizer builds,
# the front end's Vitest suite, and the tests of the real window. The release test build is only
# built, so that -O3 keeps compiling (bench/window runs it).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
scripts/build.sh --tests --release-test

status=0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
for dir in build-test build-asan; do
  echo "== C++ tests ($dir)"
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" || status=1
done

# Every input kept in fuzz/corpus/ runs once more through its reader, so that a crash found once
# cannot come back unseen. The clang build of the targets takes well under a minute.
echo "== fuzz corpus replay"
scripts/fuzz.sh --replay || status=1

if [[ -f ui/package.json ]]; then
  echo "== front-end tests"
  (cd ui && npm run --silent test) || status=1
fi

if [[ -x tests/window/run.sh ]]; then
  echo "== window tests"
  tests/window/run.sh build-test || status=1
fi
exit $status
