#!/usr/bin/env bash
# Builds the metadata readers' libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh [seconds per target, default 60] [target...]
# FUZZ_ARGS adds libFuzzer options, e.g. FUZZ_ARGS=-max_len=65536.
# Crashes land in build-fuzz/artifacts/; the corpora grow in build-fuzz/corpus/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
shift || true
targets=("$@")
((${#targets[@]})) || targets=(probe_fuzzer exif_reader_fuzzer track_reader_fuzzer)

cxx=${FUZZ_CXX:-clang++-16}
out=${FUZZ_BUILD:-build-fuzz}
mkdir -p "$out/artifacts"

# libstdc++ 12 offers std::expected only when the compiler claims C++20 concepts in full, which
# clang 16 implements but does not yet announce.
flags=(-std=c++2b -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
  -Wno-macro-redefined -D__cpp_concepts=202002L -Isrc)
sources=(src/file_lib/readers/*.cpp src/file_lib/exif_value.cpp src/file_lib/exif_general_text.cpp
  src/file_lib/exif_value_text.cpp src/file_lib/shortest_decimal.cpp src/file_lib/trim_quotes.cpp
  src/platform/file_reader_linux.cpp src/platform/os_error_linux.cpp)

for target in "${targets[@]}"; do
  echo "== $target: building"
  "$cxx" "${flags[@]}" "fuzz/$target.cpp" "${sources[@]}" -o "$out/$target"
done

status=0
if [[ -z ${ASAN_SYMBOLIZER_PATH:-} ]] && command -v llvm-symbolizer >/dev/null; then
  export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
fi
for target in "${targets[@]}"; do
  corpus="$out/corpus/$target"
  mkdir -p "$corpus"
  echo "== $target: running ${seconds}s"
  "$out/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$out/artifacts/$target-" ${FUZZ_ARGS:-} "$corpus" tests/fixtures/media || status=1
done
exit $status
