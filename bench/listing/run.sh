#!/usr/bin/env bash
# Measures get_files_from_dir (through velmora-call) against a floor of readdir + open + read
# 64 KiB + close per file, on warm cache, for three generated folders:
#   A  5,000 small JPEGs, each with a full EXIF block
#   B  300 JPEGs of about 6 MB
#   C  300 MP4 and MOV files of about 2 MB, half with moov after mdat
# and a batch rename of 5,000 files against two passes of bare rename(2).
# Usage: bench/listing/run.sh [build-dir]   (default build-bench, configured as Release)
# Goals: listing <= 1.3x floor on each folder; rename <= 1.5x floor.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build-bench}
runs=${RUNS:-7}

if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_BUILD_SHELL=OFF >/dev/null
fi
cmake --build "$build" --target velmora_call listing_floor -j4 >/dev/null
call=$PWD/$build/tools/velmora_call/velmora-call
floor=$PWD/$build/bench/listing/listing_floor

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT

exif_tags=(-overwrite_original -q
  -Make=Velmora -Model="Bench Camera" -LensModel="Bench 24-70mm F2.8"
  -DateTimeOriginal="2024:06:10 14:03:59" -CreateDate="2024:06:10 14:03:59"
  -FocalLength=35 -FocalLengthIn35mmFormat=52 -FNumber=2.8 -ExposureTime=1/250 -ISO=400
  -Artist="Bench" -Copyright="Bench" -ImageDescription="benchmark image")

copies() { # source, folder, count, extension
  mkdir -p "$2"
  for ((i = 0; i < $3; i++)); do cp "$1" "$2/$(printf 'f%05d' "$i").$4"; done
}

echo "generating in $work" >&2
convert -size 160x120 plasma:fractal -quality 85 "$work/small.jpg"
exiftool "${exif_tags[@]}" "$work/small.jpg"
copies "$work/small.jpg" "$work/A" 5000 jpg

convert -size 3000x2250 xc:gray +noise Random -quality 95 "$work/big.jpg"
exiftool "${exif_tags[@]}" "$work/big.jpg"
copies "$work/big.jpg" "$work/B" 300 jpg

# Noise keeps the encoder from squeezing the clip far below 2 MB.
clip=(-loglevel error -f lavfi -i testsrc=size=640x480:rate=30 -t 4 -vf noise=alls=40:allf=t
  -c:v libx264 -b:v 4M -maxrate 4M -bufsize 1M -metadata creation_time=2024-06-10T14:03:59Z)
ffmpeg "${clip[@]}" "$work/tail.mp4"
ffmpeg "${clip[@]}" -movflags +faststart "$work/head.mov"
mkdir -p "$work/C"
for ((i = 0; i < 150; i++)); do
  cp "$work/tail.mp4" "$work/C/$(printf 't%05d' "$i").mp4"
  cp "$work/head.mov" "$work/C/$(printf 'h%05d' "$i").mov"
done
ls -l "$work/small.jpg" "$work/big.jpg" "$work/tail.mp4" "$work/head.mov" | awk '{print $5, $9}' >&2

# Median wall time in milliseconds of a command run $runs times.
median_ms() {
  local times=()
  for ((r = 0; r < runs; r++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null
    end=$(date +%s%N)
    times+=($(((end - start) / 1000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR] = $1} END {printf "%.1f", a[int((NR + 1) / 2)] / 1000}'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

printf '%-8s %12s %12s %8s\n' case "velmora ms" "floor ms" ratio
for set in A B C; do
  dir=$work/$set
  "$call" get_files_from_dir "{\"dirPath\":\"$dir\"}" >/dev/null # warm the cache
  "$floor" list "$dir" >/dev/null
  ours=$(median_ms "$call" get_files_from_dir "{\"dirPath\":\"$dir\"}")
  base=$(median_ms "$floor" list "$dir")
  printf '%-8s %12s %12s %8s\n' "list $set" "$ours" "$base" "$(ratio "$ours" "$base")"
done

# Rename: the tool moves the 5,000 files of A from f* to g*, the floor moves them back; each
# run alternates the two so every run starts from the state the other left.
dir=$work/A
forward=$work/forward.json
backward=$work/backward.tsv
{
  printf '{"renamePathData":['
  for ((i = 0; i < 5000; i++)); do
    n=$(printf '%05d' "$i")
    ((i > 0)) && printf ','
    printf '["%s/f%s.jpg","%s/g%s.jpg","%s/1718000000000_f%s.jpg"]' "$dir" "$n" "$dir" "$n" "$dir" "$n"
  done
  printf ']}'
} >"$forward"
for ((i = 0; i < 5000; i++)); do
  n=$(printf '%05d' "$i")
  printf '%s/g%s.jpg\t%s/1718000000000_g%s.jpg\t%s/f%s.jpg\n' "$dir" "$n" "$dir" "$n" "$dir" "$n"
done >"$backward"

ours_times=()
base_times=()
for ((r = 0; r < runs; r++)); do
  start=$(date +%s%N)
  "$call" rename_files - <"$forward" >/dev/null
  mid=$(date +%s%N)
  "$floor" rename "$backward"
  end=$(date +%s%N)
  ours_times+=($(((mid - start) / 1000)))
  base_times+=($(((end - mid) / 1000)))
done
med() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {printf "%.1f", a[int((NR + 1) / 2)] / 1000}'; }
ours=$(med "${ours_times[@]}")
base=$(med "${base_times[@]}")
printf '%-8s %12s %12s %8s\n' rename "$ours" "$base" "$(ratio "$ours" "$base")"
