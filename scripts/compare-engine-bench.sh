#!/usr/bin/env bash
# Runs the rule engine's benchmarks of two benchmark binaries side by side, each pinned to a core of
# its own, and prints one table: time per declension (24 forms with every step record and row) and
# per sandhi pair, forms per second, allocations per form or pair, old beside new.
#   scripts/compare-engine-bench.sh OLD_BINARY [NEW_BINARY] [--instructions]
# NEW_BINARY defaults to build/bench/bin/morvena_bench (scripts/bench.sh builds it). OLD_BINARY is a
# benchmark binary built from an earlier commit; a binary without the allocation counter shows "-"
# there. The cores are the last two of the machine unless CORES="a b" names them. --instructions adds
# the instructions per declined form, counted by callgrind on the first stem's declension
# (valgrind needed; it takes a minute).
set -euo pipefail
cd "$(dirname "$0")/.."
old=""
new=build/bench/bin/morvena_bench
instructions=0
for a in "$@"; do
  case "$a" in
    --instructions) instructions=1 ;;
    *) if [ -z "$old" ]; then old=$a; else new=$a; fi ;;
  esac
done
if [ -z "$old" ] || [ ! -x "$old" ] || [ ! -x "$new" ]; then
  echo "usage: scripts/compare-engine-bench.sh OLD_BINARY [NEW_BINARY] [--instructions]" >&2
  exit 2
fi
n=$(nproc)
read -r core_old core_new <<<"${CORES:-$((n > 1 ? n - 2 : 0)) $((n - 1))}"
filter='BM_(TablePass|Declension|SandhiPair)'
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
taskset -c "$core_old" "$old" --benchmark_filter="$filter" --benchmark_repetitions=3 \
  --benchmark_out="$tmp/old.json" --benchmark_out_format=json >/dev/null 2>"$tmp/old.err" &
pid_old=$!
taskset -c "$core_new" "$new" --benchmark_filter="$filter" --benchmark_repetitions=3 \
  --benchmark_out="$tmp/new.json" --benchmark_out_format=json >/dev/null 2>"$tmp/new.err" &
pid_new=$!
wait "$pid_old" || { cat "$tmp/old.err" >&2; exit 1; }
wait "$pid_new" || { cat "$tmp/new.err" >&2; exit 1; }

# Instructions per form: callgrind counts what Engine::decline executes over one short run of the
# first stem's declension; the calls of the engine's function for one ending give the number of forms.
instr() {
  local bin=$1 out=$2
  valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='morvena::Engine::decline(*' \
    "$bin" --benchmark_filter='BM_Declension/0$' --benchmark_min_time=0.05 >/dev/null 2>&1 || return 0
}
if [ "$instructions" = 1 ]; then
  instr "$old" "$tmp/old.cg" &
  instr "$new" "$tmp/new.cg" &
  wait
fi

python3 - "$tmp" "$old" "$new" <<'PY'
import json, os, re, statistics, sys

tmp, old_bin, new_bin = sys.argv[1:4]

def load(name):
    data = json.load(open(os.path.join(tmp, name + ".json"), encoding="utf-8", errors="replace"))
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate":
            continue
        runs.setdefault(b["run_name"], []).append(b)
    return data.get("context", {}), runs

def median(runs, key):
    vals = [b[key] for b in runs if key in b]
    return statistics.median(vals) if vals else None

def instructions(name):
    path = os.path.join(tmp, name + ".cg")
    if not os.path.exists(path):
        return None
    # Summed cost of the collected stretch, and the calls of the function for one ending in it.
    total, calls, fn = 0, 0, ""
    names = {}
    for line in open(path, encoding="utf-8", errors="replace"):
        m = re.match(r"(c?fn)=\((\d+)\)(?: (.*))?", line)
        if m:
            if m.group(3):
                names[m.group(2)] = m.group(3)
            if m.group(1) == "cfn":
                fn = names.get(m.group(2), "")
            continue
        m = re.match(r"calls=(\d+)", line)
        if m and fn.startswith(("morvena::Engine::declineEnding(", "morvena::Engine::deriveEnding(")):
            calls += int(m.group(1))
        m = re.match(r"summary: (\d+)", line) or re.match(r"totals: (\d+)", line)
        if m:
            total = max(total, int(m.group(1)))
    return total / calls if calls else None

ctx_old, old = load("old")
ctx_new, new = load("new")
load = ", ".join(f"{x:.1f}" for x in ctx_new.get("load_avg", []))
print(f"{ctx_new.get('date', '')}  {ctx_new.get('num_cpus', '?')} CPUs at {ctx_new.get('mhz_per_cpu', '?')} MHz, "
      f"load average {load or '?'}; median of 3 runs, CPU time, each binary on one core")
print(f"old: {old_bin}\nnew: {new_bin}")

def fmt(v, unit=""):
    if v is None:
        return "-"
    if v >= 1000:
        return f"{v:,.0f}{unit}"
    return f"{v:.3g}{unit}"

head = ("benchmark", "label", "old µs", "new µs", "speed-up", "old forms/s", "new forms/s", "old allocs", "new allocs")
rows = []
for name in new:
    if name not in old:
        continue
    o, n = old[name], new[name]
    scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
    to = median(o, "cpu_time") * scale[o[0].get("time_unit", "ns")]
    tn = median(n, "cpu_time") * scale[n[0].get("time_unit", "ns")]
    allocs = "allocs/form" if "Declension" in name else "allocs/pair"
    rows.append((name, n[0].get("label", ""), fmt(to), fmt(tn), f"{to / tn:.2f}×",
                 fmt(median(o, "forms/s")), fmt(median(n, "forms/s")),
                 fmt(median(o, allocs)), fmt(median(n, allocs))))
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
print("| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |")
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print("| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |")
io, inew = instructions("old"), instructions("new")
if io is not None or inew is not None:
    print(f"instructions per form (rāma, callgrind): old {fmt(io)}, new {fmt(inew)}")
PY
