#!/usr/bin/env bash
# Measures get_files_from_dir (through velmora-call) against a floor of readdir + open + read
# 64 KiB + close per file, and a batch rename of 5,000 files against two passes of bare rename(2),
# on warm cache. The paired runner runs velmora and the floor alternately, pair after pair, each by
# fork + exec with no shell or clock tool in the timing; it gives each side's median, the median of
# the per-pair ratios and their range. Folders, from make_corpus.py:
#   A  5,000 small JPEGs with camera-like EXIF blocks (eight cameras, both byte orders)
#   B  300 JPEGs of about 6.5 MB with a thumbnail in IFD1
#   C  300 MP4 and MOV files of about 2 MB: moov last or first, make and model or none, sound or none
#   D  100,000 files like A
# Memory of a listing: velmora's largest peak RSS over its runs, the answer's size, and what it holds
# per file beyond the answer: (peak RSS - peak RSS listing an empty folder - answer bytes) / files.
# Goals: A <= 1.5x, B <= 1.2x, C <= 1.3x, D <= 1.6x and <= 0.6 KB per file beyond the answer,
# rename <= 1.7x. It reports and never fails on a missed goal.
# Usage: bench/listing/run.sh [build-dir]   (default build-bench, configured as Release, shell off)
#   CALL=<velmora-call>   measures that binary instead of building one in build-dir
#   CORPUS=<folder>       generates the folders there once and keeps them for later runs
#   RUNS=15 RUNS_D=7 WARMUP=2   pairs timed per case (D has its own), warm-up pairs before them
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cd "$here/../.."
build=${1:-build-bench}
runs=${RUNS:-15}
runs_d=${RUNS_D:-7}
warmup=${WARMUP:-2}
started=$SECONDS

targets=(listing_floor paired)
[[ -z ${CALL:-} ]] && targets+=(velmora_call)
if [[ ! -f $build/CMakeCache.txt ]]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELMORA_SANITIZE=OFF -DVELMORA_BUILD_SHELL=OFF >/dev/null
fi
cmake --build "$build" --target "${targets[@]}" -j2 >/dev/null
call=${CALL:-$PWD/$build/tools/velmora_call/velmora-call}
floor=$PWD/$build/bench/listing/listing_floor
paired=$PWD/$build/bench/listing/paired

work=$(mktemp -d "${TMPDIR:-/tmp}/velmora-bench-XXXXXX")
trap 'rm -rf "$work"' EXIT
corpus=${CORPUS:-$work/corpus}
mkdir -p "$corpus" "$work/empty"

# A folder counts as made once its marker exists, so an interrupted run makes it again.
generating=$SECONDS
for set in A B C D; do
  if [[ ! -f $corpus/.$set.done ]]; then
    echo "generating $set in $corpus" >&2
    python3 "$here/make_corpus.py" "$corpus" "$set"
    touch "$corpus/.$set.done"
  fi
done
echo "folders ready in $((SECONDS - generating)) s" >&2
for set in A B C D; do
  find "$corpus/$set" -type f -print0 | xargs -0 cat >/dev/null
done

listing() { printf '{"dirPath":"%s"}' "$1"; }

# Runs the paired runner and sets r[key] from its key=value line.
declare -A r
measure() {
  local line
  line=$("$paired" "$@")
  r=()
  for pair in $line; do r[${pair%%=*}]=${pair#*=}; done
}

measure --runs "$runs" --warmup "$warmup" -- "$call" get_files_from_dir "$(listing "$work/empty")" \
  --vs "$floor" list "$work/empty"
empty_rss_kb=${r[a_rss_kb]}
empty_note="empty folder: velmora ${r[a_ms]} ms, floor ${r[b_ms]} ms, velmora peak RSS $empty_rss_kb KB"

row='%-7s %7s %10s %9s %6s %13s %-24s %-5s %9s %11s %9s\n'
printf "$row" case files "velmora ms" "floor ms" ratio range target meets "peak MB" "answer B" "KB/file+"
for set in A B C D; do
  dir=$corpus/$set
  files=$(find "$dir" -type f | wc -l)
  n=$runs target="<= 1.5x" kb_goal=""
  case $set in
    B) target="<= 1.2x" ;;
    C) target="<= 1.3x" ;;
    D) n=$runs_d target="<= 1.6x, <= 0.6 KB/file+" kb_goal=0.6 ;;
  esac
  goal=${target#<= }
  goal=${goal%%x*}
  answer_bytes=$("$call" get_files_from_dir "$(listing "$dir")" | wc -c)
  measure --runs "$n" --warmup "$warmup" -- "$call" get_files_from_dir "$(listing "$dir")" --vs "$floor" list "$dir"
  read -r peak_mb beyond meets < <(awk -v rss="${r[a_rss_kb]}" -v empty="$empty_rss_kb" -v answer="$answer_bytes" \
    -v files="$files" -v ratio="${r[ratio]}" -v goal="$goal" -v kb_goal="$kb_goal" 'BEGIN {
      beyond = ((rss - empty) * 1024 - answer) / files / 1024
      ok = ratio <= goal && (kb_goal == "" || beyond <= kb_goal)
      printf "%.1f %.2f %s\n", rss / 1024, beyond, ok ? "yes" : "no"
    }')
  printf "$row" "list $set" "$files" "${r[a_ms]}" "${r[b_ms]}" "${r[ratio]}" "${r[ratio_min]}-${r[ratio_max]}" \
    "$target" "$meets" "$peak_mb" "$answer_bytes" "$beyond"
done

# Rename: velmora moves the 5,000 files of a hard-linked copy of A to new names, the floor moves
# them back, so each run starts from the state the other left.
dir=$work/rename
cp -al "$corpus/A" "$dir"
python3 - "$dir" "$work/forward.json" "$work/backward.tsv" <<'EOF'
import json, os, sys
folder, forward, backward = sys.argv[1:]
names = sorted(os.listdir(folder))
def path(name): return os.path.join(folder, name)
with open(forward, "w") as out:
    json.dump({"renamePathData": [[path(n), path("moved_" + n), path("1718000000000_" + n)] for n in names]}, out)
with open(backward, "w") as out:
    out.writelines(f"{path('moved_' + n)}\t{path('1718000000000_moved_' + n)}\t{path(n)}\n" for n in names)
EOF
# The 5,000 new links are written out first, so that their journal commit lands on neither side.
sync
measure --runs "$runs" --warmup "$warmup" --stdin-a "$work/forward.json" -- "$call" rename_files - \
  --vs "$floor" rename "$work/backward.tsv"
meets=$(awk -v ratio="${r[ratio]}" 'BEGIN {print ratio <= 1.7 ? "yes" : "no"}')
printf "$row" rename "$(find "$dir" -type f | wc -l)" "${r[a_ms]}" "${r[b_ms]}" "${r[ratio]}" \
  "${r[ratio_min]}-${r[ratio_max]}" "<= 1.7x" "$meets" - - -
echo "$empty_note; whole run $((SECONDS - started)) s" >&2
