#!/usr/bin/env bash
# Checks that no source file includes a header of a higher layer, and that the core library
# (script, corpus, engine, lexicon, browse) includes no Qt header. The layers, lowest first:
#   script < corpus < lexicon < engine, browse < platform < controls < views < shell < intro < tools < app
# (each layer is a library of its own in src/CMakeLists.txt, linking only these below it; engine and
# browse share a rank and include neither each other). "version.h" is written by the build and may be
# included anywhere. Prints each fault as file:line and exits 1 when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A rank=(
  [script]=0 [corpus]=1 [lexicon]=2 [engine]=3 [browse]=3 [platform]=4 [controls]=5 [views]=6
  [shell]=7 [intro]=8 [tools]=9 [app]=10
)
core_top=3 # the highest rank of the core library

faults=0
while IFS= read -r -d '' file; do
  rel=${file#src/}
  layer=${rel%%/*}
  [ -n "${rank[$layer]:-}" ] || continue
  own=${rank[$layer]}
  lineno=0
  while IFS= read -r line; do
    lineno=$((lineno + 1))
    [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*([\"\<])([^\"\>]+) ]] || continue
    quote=${BASH_REMATCH[1]}
    header=${BASH_REMATCH[2]}
    if [ "$quote" = "<" ]; then
      if [ "$own" -le "$core_top" ] && [[ $header =~ ^Q[A-Za-z]*$|^Qt[A-Za-z]*/ ]]; then
        echo "$file:$lineno: the core library includes the Qt header <$header>"
        faults=$((faults + 1))
      fi
      continue
    fi
    target=${header%%/*}
    [ "$target" != "$header" ] || continue # "version.h" and headers beside the file
    [ -n "${rank[$target]:-}" ] || continue
    if [ "${rank[$target]}" -gt "$own" ]; then
      echo "$file:$lineno: $layer (a lower layer) includes \"$header\" of $target"
      faults=$((faults + 1))
    elif [ "${rank[$target]}" -eq "$own" ] && [ "$target" != "$layer" ]; then
      echo "$file:$lineno: $layer includes \"$header\" of $target, a layer of the same rank"
      faults=$((faults + 1))
    fi
  done < "$file"
done < <(find src -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
  echo "check-layers: $faults include(s) against the layer order" >&2
  exit 1
fi
echo "check-layers: every include follows the layer order"
