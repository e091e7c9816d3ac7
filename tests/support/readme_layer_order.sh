#!/usr/bin/env bash
# The README states the order of the layers as the layer check enforces it: the order is made from
# the ranks in scripts/check-layers.sh (layers of one rank joined by ", ", ranks by " < ") and must
# stand in README.md as it is.
set -euo pipefail
cd "$(dirname "$0")/../.."
ranks=$(grep -oE '\[[a-z]+\]=[0-9]+' scripts/check-layers.sh | sed -E 's/\[([a-z]+)\]=([0-9]+)/\2 \1/' | sort -s -n -k1,1)
order=""
last=""
while read -r rank name; do
  if [ -z "$order" ]; then
    order=$name
  elif [ "$rank" = "$last" ]; then
    order="$order, $name"
  else
    order="$order < $name"
  fi
  last=$rank
done <<<"$ranks"
# The README wraps its lines: compare with its text on one line.
if tr '\n' ' ' <README.md | tr -s ' ' | grep -qF "($order)"; then
  exit 0
fi
echo "README.md does not state the layer order ($order)" >&2
exit 1
