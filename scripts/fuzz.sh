#!/usr/bin/env bash
# Builds the metadata readers' libFuzzer targets with clang and runs them.
#   scripts/fuzz.sh [seconds per target, default 60] [target...]   fuzz for a bounded time
#   scripts/fuzz.sh --replay [target...]     run each target once over fuzz/corpus/<target>/
#   scripts/fuzz.sh --minimise [target...]   rewrite fuzz/corpus/<target>/ as the smallest set that
#                                            covers it, the grown corpus and the seeds
# Inputs go up to 64 KiB from the first run on, where a small file can already make a reader walk
# far, and one input that takes longer than 5 s is a finding like a crash. FUZZ_ARGS adds
# libFuzzer options.
# Crashes land in build-fuzz/artifacts/; the corpora grow in build-fuzz/corpus/<target>/. An input
# that crashed once goes into fuzz/corpus/<target>/, so that every replay runs it again.
set -euo pipefail
cd "$(dirname "$0")/.."

mode=fuzz
seconds=60
case ${1:-} in
  --replay) mode=replay; shift ;;
  --minimise) mode=minimise; shift ;;
  '') ;;
  *) seconds=$1; shift ;;
esac
targets=("$@")
max_len=65536
per_input_seconds=5
((${#targets[@]})) || targets=(probe_fuzzer exif_reader_fuzzer track_reader_fuzzer)

cxx=${FUZZ_CXX:-clang++-16}
out=${FUZZ_BUILD:-build-fuzz}
mkdir -p "$out/artifacts" "$out/objects"

# libstdc++ 12 offers std::expected only when the compiler claims C++20 concepts in full, which
# clang 16 implements but does not yet announce.
flags=(-std=c++2b -O1 -g -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
  -Wno-macro-redefined -D__cpp_concepts=202002L -Isrc)
sources=(src/file_lib/readers/*.cpp src/file_lib/exif_value.cpp src/file_lib/exif_general_text.cpp
  src/file_lib/exif_value_text.cpp src/file_lib/shortest_decimal.cpp src/file_lib/trim_quotes.cpp
  src/platform/file_reader_linux.cpp src/platform/open_watch.cpp src/platform/os_error_linux.cpp)

# The readers are compiled once for all targets, each object again only when its source is newer.
objects=()
for source in "${sources[@]}"; do
  object="$out/objects/${source//\//_}.o"
  objects+=("$object")
  if [[ ! -f $object || $source -nt $object ]]; then
    rm -f "$object"
    "$cxx" "${flags[@]}" -c "$source" -o "$object" &
  fi
  while (($(jobs -r | wc -l) >= 2)); do wait -n; done
done
wait
for target in "${targets[@]}"; do
  echo "== $target: building"
  "$cxx" "${flags[@]}" -fsanitize=fuzzer "fuzz/$target.cpp" "${objects[@]}" -o "$out/$target"
done

# The fixtures as seeds. The track reader takes its container from the first byte (mp4 0,
# Matroska 1, QuickTime 2), so each clip gets its selector in front.
seeds_of() {
  local target=$1 seeds="$out/seeds/$1"
  rm -rf "$seeds"
  mkdir -p "$seeds"
  if [[ $target == track_reader_fuzzer ]]; then
    local clip selector
    for clip in tests/fixtures/media/clip.*; do
      case ${clip##*.} in
        mp4) selector='\x00' ;;
        mkv | webm) selector='\x01' ;;
        mov) selector='\x02' ;;
        *) continue ;;
      esac
      { printf "$selector"; cat "$clip"; } >"$seeds/$(basename "$clip")"
    done
  else
    cp tests/fixtures/media/* "$seeds/"
    rm -f "$seeds/README.md"
  fi
  echo "$seeds"
}

if [[ -z ${ASAN_SYMBOLIZER_PATH:-} ]] && command -v llvm-symbolizer >/dev/null; then
  export ASAN_SYMBOLIZER_PATH=$(command -v llvm-symbolizer)
fi
status=0
for target in "${targets[@]}"; do
  kept="fuzz/corpus/$target"
  mkdir -p "$kept"
  case $mode in
    replay)
      echo "== $target: replaying $kept"
      "$out/$target" -runs=0 -timeout="$per_input_seconds" -rss_limit_mb=2048 "$kept" || status=1
      ;;
    minimise)
      corpus="$out/corpus/$target"
      merged="$out/merged/$target"
      mkdir -p "$corpus"
      rm -rf "$merged"
      mkdir -p "$merged"
      echo "== $target: minimising into $kept"
      "$out/$target" -merge=1 -set_cover_merge=1 -max_len="$max_len" -timeout="$per_input_seconds" -rss_limit_mb=2048 \
        "$merged" "$kept" "$corpus" "$(seeds_of "$target")" || status=1
      if ((status == 0)); then
        rm -f "$kept"/*
        cp "$merged"/* "$kept"/
      fi
      ;;
    fuzz)
      corpus="$out/corpus/$target"
      mkdir -p "$corpus"
      echo "== $target: running ${seconds}s"
      "$out/$target" -max_total_time="$seconds" -max_len="$max_len" -len_control=0 -timeout="$per_input_seconds" -rss_limit_mb=2048 \
        -print_final_stats=1 \
        -artifact_prefix="$out/artifacts/$target-" ${FUZZ_ARGS:-} "$corpus" "$kept" "$(seeds_of "$target")" ||
        status=1
      ;;
  esac
done
exit $status
