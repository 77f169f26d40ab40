#!/usr/bin/env bash
# Builds the front end, then the program in build/ (release) and, with --asan, build-asan/ too.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The front end is built again only when one of its sources is newer than the last build.
if [[ -f ui/package.json ]]; then
  if [[ ! -f ui/dist/index.html ]] ||
    [[ -n $(find ui/src ui/public ui/index.html ui/package-lock.json ui/vite.config.ts ui/tsconfig.json \
      -newer ui/dist/index.html -print -quit) ]]; then
    (cd ui && npm run --silent build)
  fi
fi

configure() { # dir, extra args
  local dir=$1; shift
  if [[ ! -f $dir/CMakeCache.txt ]]; then
    cmake -S . -B "$dir" -G Ninja "$@"
  fi
  cmake --build "$dir" -j "$jobs"
}

configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo
if [[ ${1:-} == --tests ]]; then
  configure build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELMORA_TEST_BUILD=ON
  configure build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_TEST_BUILD=ON
fi
