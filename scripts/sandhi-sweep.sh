#!/usr/bin/env bash
# The before/after sweep of the sandhi engine: runs every request morvena-sweep writes (word-final
# × word-initial sounds of real words, the upasargas before verb forms, roots before kṛt suffixes,
# stems before case endings, each with both answers to "Is Pada") through two builds of
# morvena-derive and prints every request whose result changed, then a summary.
#
#   scripts/sandhi-sweep.sh OLD NEW [OUTDIR]
#
# OLD and NEW are each a morvena-derive binary or a results file an earlier sweep wrote (its
# OUTDIR/old.txt or new.txt), so a build's results are kept and compared again without running it.
# A result is the joined form(s) as morvena-derive prints them, "not found", "refused: REASON" (the
# engine's reason, or the error output of a word it cannot take) or "failed (status N)" when the
# program crashed. A changed request is printed as
#   word1 + word2 [pada yes]: OLD → NEW
# OUTDIR (a new folder under /tmp when not given) receives requests.txt, old.txt, new.txt (one
# "word1 + word2 [pada yes|no]: RESULT" line per request, in the order of the requests) and
# changes.txt. Where a side's binary names the check that refused a pair (a third column of
# "sandhi -"), OUTDIR/old.rules.txt and new.rules.txt hold "word1 + word2 [pada yes|no]: CHECK" for
# each refused request, and the summary ends with the new side's refusals counted by check.
# The status is 0 whether or not anything changed; 2 for bad arguments.
# JOBS=N runs N programs at once (4 by default). The requests come from morvena-sweep beside NEW's
# binary (else beside OLD's, else build/test/bin) reading the repository's data folder;
# MORVENA_SWEEP names another generator.
set -euo pipefail

# The whole script is read before it runs, so a checkout that changes this file while a sweep runs
# does not change the sweep.
main() {
repo=$(cd "$(dirname "$0")/.." && pwd)

if [ $# -lt 2 ] || [ $# -gt 3 ]; then
  echo "usage: scripts/sandhi-sweep.sh OLD NEW [OUTDIR]  (each a morvena-derive binary or a results file)" >&2
  exit 2
fi
old=$1
new=$2
out=${3:-$(mktemp -d /tmp/sandhi-sweep.XXXXXX)}
jobs=${JOBS:-4}
for side in "$old" "$new"; do
  if [ ! -f "$side" ]; then
    echo "sandhi-sweep: $side is neither a morvena-derive binary nor a results file" >&2
    exit 2
  fi
done
mkdir -p "$out"

generator=${MORVENA_SWEEP:-}
if [ -z "$generator" ]; then
  for candidate in "$(dirname "$new")/morvena-sweep" "$(dirname "$old")/morvena-sweep" \
                   "$repo/build/test/bin/morvena-sweep"; do
    if [ -x "$candidate" ] && [ ! -d "$candidate" ]; then generator=$candidate; break; fi
  done
fi
if [ -z "$generator" ]; then
  echo "sandhi-sweep: no morvena-sweep found beside the binaries or in build/test/bin; build it or set MORVENA_SWEEP" >&2
  exit 2
fi
"$generator" "$repo/data" >"$out/requests.txt"

# Runs one morvena-derive over the requests of one file, one result line per request: all in one
# process where the binary reads pairs from its standard input ("sandhi -"), else one process a
# request.
run_part() {
  local bin=$1 in=$2 err=$3.err w1 w2 pada text rc result
  # A process that ends before answering every line (a crash) has its part run again one request
  # a process, so the failure falls on its own request.
  if [ "$batch" = 1 ] && "$bin" sandhi - <"$in" >"$3.raw" 2>/dev/null &&
     [ "$(wc -l <"$3.raw")" = "$(wc -l <"$in")" ]; then
    paste "$in" "$3.raw" | awk -F '\t' -v rules="$3.rules" '{
      if ($4 == 0) result = $5
      else if ($4 == 1 && $5 == "Sorry! Sandhi Not Found") result = "not found"
      else if ($4 == 1 || $4 == 2) { result = $5; sub(/^Sorry! Sandhi Not Found: /, "", result); result = "refused: " result }
      else result = "failed (status " $4 ") " $5
      printf "%s + %s [pada %s]: %s\n", $1, $2, $3, result
      if ($6 != "") printf "%s + %s [pada %s]: %s\n", $1, $2, $3, $6 >rules
    }' >"$3"
    touch "$3.rules"
    rm -f "$3.raw"
    return
  fi
  while IFS=$'\t' read -r w1 w2 pada; do
    rc=0
    text=$("$bin" sandhi "$w1" "$w2" --pada "$pada" 2>"$err") || rc=$?
    case $rc in
      0) result=$text ;;
      1) if [ "$text" = "Sorry! Sandhi Not Found" ]; then
           result="not found"
         else
           result="refused: ${text#Sorry! Sandhi Not Found: }"
         fi ;;
      # the first line of the error output: the reason (the usage lines follow a refused word)
      2) IFS= read -r text <"$err" || true; result="refused: ${text#morvena-derive: }" ;;
      *) text=$(<"$err"); result="failed (status $rc) ${text}" ;;
    esac
    result=${result//$'\n'/ }
    printf '%s + %s [pada %s]: %s\n' "$w1" "$w2" "$pada" "$result"
  done <"$in" >"$3"
  rm -f "$err"
}

# The results of one side: read from a results file, or run in JOBS parts side by side.
results() {
  local side=$1 name=$2 i
  if [ ! -x "$side" ]; then
    # the checks' names stay only beside the results they were written with
    [ "$side" -ef "$out/$name.txt" ] || { cp "$side" "$out/$name.txt"; rm -f "$out/$name.rules.txt"; }
    return
  fi
  batch=0
  if [ "$(printf 'deva\tindra\tno\n' | "$side" sandhi - 2>/dev/null)" = $'0\tdevendra' ]; then batch=1; fi
  local parts=$out/$name.parts
  rm -rf "$parts" "$out/$name.rules.txt"
  mkdir -p "$parts"
  split -n "l/$jobs" -d -a 3 "$out/requests.txt" "$parts/in."
  for i in "$parts"/in.*; do
    run_part "$side" "$i" "${i/in./out.}" &
  done
  wait
  cat "$parts"/out.[0-9][0-9][0-9] >"$out/$name.txt"
  if ls "$parts"/out.*.rules >/dev/null 2>&1; then cat "$parts"/out.*.rules >"$out/$name.rules.txt"; fi
  rm -rf "$parts"
}

start=$(date +%s)
results "$old" old
results "$new" new
seconds=$(($(date +%s) - start))

# The changed requests in the order of the new results, then the summary.
awk -v seconds="$seconds" -v out="$out" '
function kind(r) {
  if (r ~ /^refused: /) return "refusal"
  if (r == "not found") return "not found"
  if (r ~ /^failed \(status/) return "failed"
  return "form"
}
function split_line(line) {
  at = index(line, "]: ")
  if (at == 0) { key = line; result = ""; return }
  key = substr(line, 1, at); result = substr(line, at + 3)
}
FNR == NR { split_line($0); old[key] = result; next }
{
  split_line($0)
  total++
  seen[key] = 1
  if (kind(result) == "failed") failed++
  if (!(key in old)) { only_new++; next }
  if (old[key] == result) next
  changed++
  a = kind(old[key]); b = kind(result)
  label = a " → " ((a == b && a == "form") ? "other form" : (a == b) ? "other reason" : b)
  if (!(label in by)) order[++labels] = label
  by[label]++
  print key ": " old[key] " → " result
}
END {
  for (k in old) if (!(k in seen)) only_old++
  line = "sandhi-sweep: " total " requests, " changed + 0 " changed"
  for (i = 1; i <= labels; i++) line = line (i == 1 ? ": " : ", ") order[i] " " by[order[i]]
  if (only_old) line = line "; " only_old " only in the old results"
  if (only_new) line = line "; " only_new " only in the new results"
  if (failed) line = line "; " failed " failed (crashed) in the new build"
  print line " (" seconds " s; results in " out ")"
}' "$out/old.txt" "$out/new.txt" | tee "$out/changes.txt"
# The new side's refusals by the check that made them, most first.
if [ -s "$out/new.rules.txt" ]; then
  echo "sandhi-sweep: refusals of the new side by check:" | tee -a "$out/changes.txt"
  sed 's/.*\]: //' "$out/new.rules.txt" | sort | uniq -c | sort -k1,1nr -k2 | tee -a "$out/changes.txt"
fi
}

main "$@"; exit 0
