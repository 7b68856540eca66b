#!/usr/bin/env bash
# scripts/check-tree passes on the tree as it is and fails, naming the fault, on each slip it
# exists to catch: a header that brings the JSON library, an include that closes a cycle between
# game folders, and a game-layer chapter whose graph or files no longer match the code. Each slip
# is planted in a copy of the tree (files hard-linked; a planted file is always a new one).
set -euo pipefail
top="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
checks=0

# A fresh copy of the tree, without the build and the repository.
copy() {
  rm -rf "$scratch/tree"
  mkdir "$scratch/tree"
  for entry in "$top"/* "$top"/.clang-format; do
    [ "$(basename "$entry")" = build ] && continue
    # Hard links where the scratch folder shares the file system, else a plain copy.
    cp -al "$entry" "$scratch/tree/" 2>/dev/null || cp -a "$entry" "$scratch/tree/"
  done
}

# expect NAME EXIT-CODE MESSAGE-PART: runs the copy's check-tree.
expect() {
  local name="$1" code="$2" message="$3" got=0 out
  checks=$((checks + 1))
  out="$(timeout 120 bash "$scratch/tree/scripts/check-tree" 2>&1)" || got=$?
  if [[ "$got" != "$code" || "$out" != *"$message"* ]]; then
    echo "FAIL $name: exit $got, said: $out"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

copy
expect "the tree as it is" 0 ""

copy
printf '#pragma once\n#include <nlohmann/json.hpp>\n' >"$scratch/tree/src/game/input/Heavy.h"
expect "a header with the JSON library" 1 \
  "a header includes the JSON library (headers take platform/core/Fields.h or nlohmann/json_fwd.hpp): src/game/input/Heavy.h:2"

copy
printf '#include "game/flow/GameController.h"\n' >"$scratch/tree/src/game/input/Cycle.cpp"
expect "an include closing a cycle" 1 \
  "game/input includes game/flow (src/game/input/Cycle.cpp), which closes a cycle back to input"

copy
sed 's/  obstacles --> people/  obstacles --> people \& hero/' "$top/docs/game-layer.md" \
  >"$scratch/game-layer.md"
rm "$scratch/tree/docs/game-layer.md"
cp "$scratch/game-layer.md" "$scratch/tree/docs/game-layer.md"
expect "a drawn arrow no include makes" 1 "docs/game-layer.md draws obstacles --> hero"

copy
printf '#include "game/people/Ally.h"\n' >"$scratch/tree/src/game/sounds/Drawn.cpp"
expect "an include the chapter does not draw" 1 \
  "docs/game-layer.md does not draw sounds --> people"

copy
cp "$top/docs/game-layer.md" "$scratch/game-layer.md"
printf '\nSee `NoSuchFile.cpp`.\n' >>"$scratch/game-layer.md"
rm "$scratch/tree/docs/game-layer.md"
cp "$scratch/game-layer.md" "$scratch/tree/docs/game-layer.md"
expect "a file the chapter names that is gone" 1 "docs/game-layer.md names NoSuchFile.cpp"

echo "$((checks - failures)) passed, $failures failed"
((failures == 0))
