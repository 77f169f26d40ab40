#!/usr/bin/env bash
# Measures the listing (get_files_from_dir through the bridge) and the rename against the least
# work the system allows for them, on warm cache.
#
# The floor of a listing: readdir, then for each file open, statx (size and birth time), read the
# first 16 KiB (velmora's first read; the whole of a smaller file), then what no reader can do
# without past it (the rest of a JPEG's Exif segment, a video's movie box behind its media data),
# and close: the same reads of the same bytes as velmora's. The former floor
# (open, read 64 KiB, close, no statx) is kept as a second column, "vs 64K". The floor of a rename:
# the check of every new path that is no old path of the batch, then two passes of rename(2).
#
# Whole process: velmora-call and the floor binary run alternately by the paired runner (A B, then
# B A, pair after pair; the rename A B only, as each side undoes the other), each by fork + exec.
# In one process: listing_in_process calls the bridge and the floor in turn, A B B A, so that
# process start-up (about 18 ms) hides nothing. Fan-out: each crafted file listed by path against
# an ordinary camera JPEG of the same byte order, in one process. Every ratio is the median of the
# per-pair ratios, with their range.
#
# Folders, from make_corpus.py:
#   S  5,000 camera JPEGs of about 2 KB (eight cameras, both byte orders)
#   A  5,000 JPEGs of a few to tens of KB with camera-like EXIF blocks
#   B  300 JPEGs of about 6.5 MB with a thumbnail in IFD1
#   C  300 MP4 and MOV files of about 2 MB
#   D  100,000 files like A
#   E  100,000 files like S
#   F  TIFF fan-out files under 64 KiB (Exif and Interop, GPS; both byte orders; TIFF and JPEG)
# Memory: velmora's largest peak RSS, and what it holds per file beyond the floor's own peak RSS
# and the answer's text: (velmora peak - floor peak - answer bytes) / files, in KB ("KB/file+").
# Goals: S <= 1.3x; E <= 1.4x and <= 0.2 KB/file+; B and C in one process <= 1.1x; rename <= 1.3x;
# each fan-out file <= 5x an ordinary camera JPEG. It reports and never fails on a missed goal.
# Usage: bench/listing/run.sh [build-dir]   (default build-bench, configured as Release, shell off)
#   CALL=<velmora-call>   measures that binary instead of the one built in build-dir
#   CORPUS=<folder>       generates the folders there once and keeps them for later runs
#   RUNS=15 RUNS_BIG=7 PAIRS=9 PAIRS_BIG=5 PAIRS_FAN=3 WARMUP=2
#                         whole-process pairs (D and E have their own), in-process pairs (D, E and
#                         the fan-out files have their own), warm-up pairs
#   SETS="S A B C D E"    the folders listed (SETS="" lists none: the fan-out files alone)
#   FAN_OUT=no            leaves out the fan-out files
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
build=${1:-build-bench}
runs=${RUNS:-15}
runs_big=${RUNS_BIG:-7}
pairs=${PAIRS:-9}
pairs_big=${PAIRS_BIG:-5}
pairs_fan=${PAIRS_FAN:-3}
warmup=${WARMUP:-2}
sets=${SETS-S A B C D E}
fan_out=${FAN_OUT:-yes}
started=$SECONDS

targets=(listing_floor paired listing_in_process)
[[ -z ${CALL:-} ]] && targets+=(velmora_call)
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_BUILD_SHELL=OFF >/dev/null
fi
cmake --build "$build" --target "${targets[@]}" -j2 >/dev/null
call=${CALL:-$PWD/$build/tools/velmora_call/velmora-call}
floor=$PWD/$build/bench/listing/listing_floor
paired=$PWD/$build/bench/listing/paired
in_process=$PWD/$build/bench/listing/listing_in_process

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
corpus=${CORPUS:-$work/corpus}
mkdir -p "$corpus"

# A folder counts as made once its marker exists, so an interrupted run makes it again.
generating=$SECONDS
for set in $sets F; do
  if [[ ! -f $corpus/.$set.done ]]; then
    echo "generating $set in $corpus" >&2
    python3 "$here/make_corpus.py" "$corpus" "$set"
    touch "$corpus/.$set.done"
  fi
done
echo "folders ready in $((SECONDS - generating)) s" >&2
for set in $sets F; do
  find "$corpus/$set" -type f -print0 | xargs -0 cat >/dev/null
done

listing() { printf '{"dirPath":"%s"}' "$1"; }

# Runs a measuring tool and sets r[key] from its key=value line.
declare -A r
measure() {
  local line
  line=$("$@")
  r=()
  for pair in $line; do r[${pair%%=*}]=${pair#*=}; done
}
meets() { awk -v ratio="$1" -v goal="$2" 'BEGIN {print goal == "" ? "-" : (ratio <= goal ? "yes" : "no")}'; }

echo "Whole process (velmora-call against the floor binary)"
row='%-7s %7s %10s %9s %6s %13s %7s %-6s %5s %9s %9s %10s %9s\n'
printf "$row" case files "velmora ms" "floor ms" ratio range "vs 64K" target meets "peak MB" "floor MB" "answer B" "KB/file+"
for set in $sets; do
  dir=$corpus/$set
  files=$(find "$dir" -type f | wc -l)
  n=$runs goal="" kb_goal=""
  case $set in
    S) goal=1.3 ;;
    D) n=$runs_big ;;
    E) n=$runs_big goal=1.4 kb_goal=0.2 ;;
  esac
  answer_bytes=$("$call" get_files_from_dir "$(listing "$dir")" | wc -c)
  measure "$paired" --runs "$n" --warmup "$warmup" -- "$call" get_files_from_dir "$(listing "$dir")" --vs "$floor" list64 "$dir"
  former=${r[ratio]}
  measure "$paired" --runs "$n" --warmup "$warmup" -- "$call" get_files_from_dir "$(listing "$dir")" --vs "$floor" list "$dir"
  read -r peak_mb floor_mb beyond ok < <(awk -v rss="${r[a_rss_kb]}" -v floor="${r[b_rss_kb]}" -v answer="$answer_bytes" \
    -v files="$files" -v ratio="${r[ratio]}" -v goal="$goal" -v kb_goal="$kb_goal" 'BEGIN {
      beyond = ((rss - floor) * 1024 - answer) / files / 1024
      ok = goal == "" ? "-" : (ratio <= goal && (kb_goal == "" || beyond <= kb_goal)) ? "yes" : "no"
      printf "%.1f %.1f %.3f %s\n", rss / 1024, floor / 1024, beyond, ok
    }')
  target=${goal:+<= ${goal}x}
  [[ -n $kb_goal ]] && target="$target, <= $kb_goal KB/file+"
  printf "$row" "list $set" "$files" "${r[a_ms]}" "${r[b_ms]}" "${r[ratio]}" "${r[ratio_min]}-${r[ratio_max]}" "$former" \
    "${target:--}" "$ok" "$peak_mb" "$floor_mb" "$answer_bytes" "$beyond"
done

# Rename: velmora moves the 5,000 files of a hard-linked copy of A (RENAME_SET, else S) to new names, the floor moves
# them back, so each run starts from the state the other left.
dir=$work/rename
rename_set=${RENAME_SET:-A}
[[ -d $corpus/$rename_set ]] || rename_set=S
[[ -d $corpus/$rename_set ]] || python3 "$here/make_corpus.py" "$corpus" "$rename_set"
cp -al "$corpus/$rename_set" "$dir"
python3 - "$dir" "$work/forward.json" "$work/backward.tsv" <<'PY'
import json, os, sys
folder, forward, backward = sys.argv[1:]
names = sorted(os.listdir(folder))
def path(name): return os.path.join(folder, name)
with open(forward, "w") as out:
    json.dump({"renamePathData": [[path(n), path("moved_" + n), path("1718000000000_" + n)] for n in names]}, out)
with open(backward, "w") as out:
    out.writelines(f"{path('moved_' + n)}\t{path('1718000000000_moved_' + n)}\t{path(n)}\n" for n in names)
PY
# The new links are written out first, so that their journal commit lands on neither side.
sync
measure "$paired" --runs "$runs" --warmup "$warmup" --order ab --stdin-a "$work/forward.json" -- "$call" rename_files - \
  --vs "$floor" rename "$work/backward.tsv"
printf "$row" rename "$(find "$dir" -type f | wc -l)" "${r[a_ms]}" "${r[b_ms]}" "${r[ratio]}" \
  "${r[ratio_min]}-${r[ratio_max]}" - "<= 1.3x" "$(meets "${r[ratio]}" 1.3)" - - - -

echo
echo "In one process (the bridge's listing against the floor, A B B A)"
row2='%-7s %7s %12s %11s %6s %13s %-8s %5s\n'
printf "$row2" case files "velmora ms" "floor ms" ratio range target meets
for set in $sets; do
  dir=$corpus/$set
  n=$pairs goal=""
  case $set in
    S) goal=1.3 ;;
    B | C) goal=1.1 ;;
    D) n=$pairs_big ;;
    E) n=$pairs_big goal=1.4 ;;
  esac
  measure "$in_process" dir "$dir" "$n"
  printf "$row2" "list $set" "$(find "$dir" -type f | wc -l)" "${r[a_ms]}" "${r[b_ms]}" "${r[ratio]}" \
    "${r[ratio_min]}-${r[ratio_max]}" "${goal:+<= ${goal}x}" "$(meets "${r[ratio]}" "$goal")"
done

[[ $fan_out == no ]] && { echo "whole run $((SECONDS - started)) s" >&2; exit 0; }
echo
echo "Fan-out files, each listed by path against an ordinary camera JPEG of its byte order, in one process"
row3='%-20s %7s %12s %12s %8s %17s %-6s %5s\n'
printf "$row3" file bytes "crafted ms" "camera ms" ratio range target meets
for file in "$corpus"/F/fanout_*; do
  name=$(basename "$file")
  order=${name%.*}
  order=${order##*_}
  measure "$in_process" file "$file" "$corpus/F/ordinary_$order.jpg" "$pairs_fan"
  printf "$row3" "$name" "$(stat -c %s "$file")" "${r[a_ms]}" "${r[b_ms]}" "${r[ratio]}" \
    "${r[ratio_min]}-${r[ratio_max]}" "<= 5x" "$(meets "${r[ratio]}" 5)"
done
echo "whole run $((SECONDS - started)) s" >&2
