#!/usr/bin/env bash
# Builds the front end, then the program in build/; with --tests also the test build build-test/
# and the sanitizer build build-asan/; with --release-test the program alone of the release
# test build build-release-test/ (what bench/window runs, and a check that -O3 builds).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
tests=0
release_test=0
targets=
for arg in "$@"; do
  case $arg in
    --tests) tests=1 ;;
    --release-test) release_test=1 ;;
    *) echo "usage: scripts/build.sh [--tests] [--release-test]" >&2; exit 2 ;;
  esac
done

# The front end is built again only when one of its sources is newer than the last build.
if [[ -f ui/package.json ]]; then
  if [[ ! -f ui/dist/index.html ]] ||
    [[ -n $(find ui/src ui/public ui/index.html ui/package-lock.json ui/vite.config.ts ui/tsconfig.json \
      -newer ui/dist/index.html -print -quit) ]]; then
    (cd ui && npm run --silent build)
  fi
fi

configure() { # dir, extra args; builds the targets named in $targets, or all
  local dir=$1; shift
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j "$jobs" ${targets:+--target $targets}
}

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if ((tests)); then
  configure build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TEST_BUILD=ON
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_TEST_BUILD=ON
fi
if ((release_test)); then
  targets=velmora configure build-release-test -DCMAKE_BUILD_TYPE=Release -DVELMORA_TEST_BUILD=ON
fi
