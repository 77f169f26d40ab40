#!/usr/bin/env bash
# Checks the tool's outputs and exit codes: velmora-call PATH-TO-TOOL
set -uo pipefail
tool=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf 'x' >"$dir/a.txt"
status=0

expect() { # what, expected exit code, expected stdout, expected stderr, command...
  local what=$1 code=$2 out=$3 err=$4
  shift 4
  local got_out got_err got_code
  got_out=$("$@" 2>"$dir/.err")
  got_code=$?
  got_err=$(cat "$dir/.err")
  if [[ $got_code != "$code" || $got_out != "$out" || $got_err != "$err" ]]; then
    echo "FAIL $what: exit $got_code, stdout [$got_out], stderr [$got_err]"
    status=1
  fi
}

expect "unknown command" 1 "" "Command Get_files_from_dir not found" "$tool" Get_files_from_dir '{}'
expect "rejection" 1 "" "invalid args \`dirPath\` for command \`get_files_from_dir\`: invalid type: integer \`5\`, expected a borrowed string" \
  "$tool" get_files_from_dir '{"dirPath":5}'
expect "command error" 1 "" "No such file or directory (os error 2)" "$tool" get_files_from_dir '{"dirPath":""}'
expect "empty list from stdin" 0 "[]" "" "$tool" get_files_from_paths - <<<'{"paths":[]}'
expect "bad JSON" 2 "" "velmora-call: the arguments are not valid JSON" "$tool" get_files_from_dir '{'
listing=$("$tool" get_files_from_dir "{\"dirPath\":\"$dir\"}")
[[ $? == 0 && $listing == "[{\"pathname\":\"$dir/a.txt\",\"filename\":\"a.txt\","* ]] || { echo "FAIL listing: $listing"; status=1; }
exit $status
