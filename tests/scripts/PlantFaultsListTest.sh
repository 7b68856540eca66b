#!/usr/bin/env bash
# scripts/plant-faults refuses a list it cannot plant exactly, before it copies or builds
# anything, and says which line is wrong; the tree it was run from is left as it was.
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
lists="$(mktemp -d)"
trap 'rm -rf "$lists"' EXIT
tab=$'\t'
before="$(git -C "$top" status --porcelain)"
failures=0

# expect NAME EXIT-CODE MESSAGE-PART [ARGUMENTS...]
expect() {
  local name="$1" code="$2" message="$3" got=0
  shift 3
  local out
  out="$(timeout 60 "$top/scripts/plant-faults" "$@" 2>&1)" || got=$?
  if [[ "$got" != "$code" || "$out" != *"$message"* ]]; then
    echo "FAIL $name: exit $got, said: $out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

printf 'src/game/flow/GameController.cpp\tisLevelPaused = true;\tisLevelPaused = false;\n' >"$lists/twice.tsv"
printf 'src/game/flow/GameController.cpp\tno such text in it\tx\n' >"$lists/absent.tsv"
printf 'src/game/flow/NoSuchFile.cpp\tx\ty\n' >"$lists/nofile.tsv"
printf '# only a comment\n\n' >"$lists/empty.tsv"
printf 'src/game/flow/GameController.cpp isLevelPaused\n' >"$lists/spaces.tsv"
printf '# a good line, then a bad one: nothing is planted\nsrc/game/flow/TimeControl.cpp\tInstance = this;\tInstance = nullptr;\nsrc/game/flow/TimeControl.cpp%sonly two columns\n' "$tab" >"$lists/late.tsv"

expect "no list" 2 "usage:"
expect "two lists" 2 "usage:" "$lists/twice.tsv" "$lists/absent.tsv"
expect "unknown option" 2 "unknown option --fast" --fast "$lists/twice.tsv"
expect "missing list" 2 "no list" "$lists/none.tsv"
expect "text twice" 2 "line 1: the text occurs" "$lists/twice.tsv"
expect "text absent" 2 "occurs 0 times" "$lists/absent.tsv"
expect "file absent" 2 "line 1: no file src/game/flow/NoSuchFile.cpp" "$lists/nofile.tsv"
expect "no fault" 2 "holds no fault" "$lists/empty.tsv"
expect "spaces for tabs" 2 "line 1: want file, text and replacement" "$lists/spaces.tsv"
expect "bad last line" 2 "line 3: want file, text and replacement" "$lists/late.tsv"

if [[ "$(git -C "$top" status --porcelain)" != "$before" ]]; then
  echo "FAIL the tree changed"
  failures=$((failures + 1))
fi
echo "$(( 10 + 1 - failures )) passed, $failures failed"
(( failures == 0 ))
