#!/usr/bin/env bash
# Builds the benchmark binary (Release) and runs every benchmark on one core, then prints a table:
# benchmark, time per iteration, throughput, and the counters a benchmark reports; then the text
# search against its targets: each hit list beside a plain memmem over the same views (at most 3× for
# a rare word),
# and the shown search report for the common word (at most 40 ms; the report's first screenful, which
# the Search window shows while it reads the rest), on the generated corpus and on the shipped sūtra
# file, and the time until the whole report is read; then the opening of each tool window beside a bare window holding a table of the
# same size (at most 1.5×), offscreen and, when Xvfb is installed, once more under an X server (Xvfb 1920 × 1080 with a
# window manager when one is installed; MORVENA_BENCH_X=0 leaves it out). The tool windows (the UiOpen benchmarks) run
# twice in each place: on one core, as every benchmark does, and once more on all the cores the machine gives (a
# window may measure its texts on worker threads there), each beside its yardstick measured the same way in the same
# run; their lines are labelled "one core" and "all cores".
#   scripts/bench.sh [extra Google Benchmark options, e.g. --benchmark_filter=Huffman]
# The raw results stay in build/bench/bench.json (the tool windows on all cores: bench-all.json; under the X server:
# bench-x.json and bench-x-all.json).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=build/bench
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DMORVENA_BUILD_TESTS=OFF >/dev/null
# The data files too: some benchmarks read the lexicon files the build writes beside them.
cmake --build "$build" -j "${JOBS:-4}" --target morvena_bench sample_data dhatu_data lexicon_data

pin=()
if command -v taskset >/dev/null 2>&1 && taskset -c 0 true 2>/dev/null; then
  pin=(taskset -c 0)
fi
json="$build/bench.json"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} # the benchmarks of the Qt layer need no screen
"${pin[@]}" "$build/bin/morvena_bench" --benchmark_out="$json" --benchmark_out_format=json \
  --benchmark_format=console "$@" > "$build/bench.txt" 2> "$build/bench.err"

# The tool windows once more on all cores, when the run above measured them on one.
alljson="$build/bench-all.json"
rm -f "$alljson"
if [ ${#pin[@]} -gt 0 ] && grep -q '"UiOpen' "$json" 2>/dev/null; then
  "$build/bin/morvena_bench" --benchmark_filter='^UiOpen' --benchmark_out="$alljson" --benchmark_out_format=json \
    > "$build/bench-all.txt" 2> "$build/bench-all.err" || true
fi

# The tool windows under an X server of this run, on a free display, when the run above measured
# them: on one core, then on all cores.
xjson="$build/bench-x.json"
xalljson="$build/bench-x-all.json"
rm -f "$xjson" "$xalljson"
if [ "${MORVENA_BENCH_X:-1}" != 0 ] && command -v Xvfb >/dev/null 2>&1 && grep -q '"UiOpen' "$json" 2>/dev/null; then
  scratch=$(mktemp -d)
  xpids=()
  # shellcheck source=scripts/private-x.sh
  source scripts/private-x.sh
  trap 'stop_private_x "$scratch"' EXIT
  if start_private_x 1920x1080x24 "$scratch"; then
    DISPLAY=$x_display QT_QPA_PLATFORM=xcb "${pin[@]}" "$build/bin/morvena_bench" --benchmark_filter='^UiOpen' \
      --benchmark_out="$xjson" --benchmark_out_format=json > "$build/bench-x.txt" 2> "$build/bench-x.err" || true
    if [ ${#pin[@]} -gt 0 ]; then
      DISPLAY=$x_display QT_QPA_PLATFORM=xcb "$build/bin/morvena_bench" --benchmark_filter='^UiOpen' \
        --benchmark_out="$xalljson" --benchmark_out_format=json > "$build/bench-x-all.txt" 2> "$build/bench-x-all.err" || true
    fi
  fi
fi

if [ ! -s "$json" ] || ! command -v python3 >/dev/null 2>&1; then
  cat "$build/bench.err" "$build/bench.txt"
  exit 0
fi
python3 - "$json" "$alljson" "$xjson" "$xalljson" "${#pin[@]}" <<'EOF'
import json, os, sys

data = json.load(open(sys.argv[1], encoding="utf-8", errors="replace"))
ctx = data.get("context", {})
scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}

def fmt_time(seconds):
    for unit, f in (("s", 1.0), ("ms", 1e-3), ("µs", 1e-6)):
        if seconds >= f:
            return f"{seconds / f:.3g} {unit}" if seconds / f < 1000 else f"{seconds / f:.0f} {unit}"
    return f"{seconds / 1e-9:.3g} ns"

def fmt_rate(b):
    if "bytes_per_second" in b:
        return f"{b['bytes_per_second'] / 1e6:.1f} MB/s"
    if "items_per_second" in b:
        v = b["items_per_second"]
        return f"{v / 1e6:.2f} M items/s" if v >= 1e6 else f"{v / 1e3:.1f} k items/s"
    return "-"

known = {"name", "run_name", "run_type", "repetitions", "repetition_index", "threads", "iterations",
         "real_time", "cpu_time", "time_unit", "bytes_per_second", "items_per_second", "family_index",
         "per_family_instance_index", "aggregate_name", "aggregate_unit", "error_occurred", "error_message",
         "label"}
rows = []
for b in data["benchmarks"]:
    if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "mean":
        continue
    if b.get("error_occurred"):
        rows.append((b["name"], "error", "", b.get("error_message", ""), ""))
        continue
    unit = scale[b.get("time_unit", "ns")]
    extra = ", ".join(f"{k}={v:.4g}" for k, v in b.items() if k not in known and isinstance(v, (int, float)))
    if b.get("label"):
        extra = (extra + ", " if extra else "") + "label=" + b["label"]
    rows.append((b["name"], fmt_time(b["cpu_time"] * unit), fmt_time(b["real_time"] * unit), fmt_rate(b), extra))

head = ("benchmark", "time (CPU)", "wall", "throughput", "counters")
widths = [max(len(str(r[i])) for r in rows + [head]) for i in range(len(head))]
pinned = sys.argv[5] != "0"
load = ", ".join(f"{x:.1f}" for x in ctx.get("load_avg", []))
print(f"{ctx.get('date', '')}  {ctx.get('num_cpus', '?')} CPUs at {ctx.get('mhz_per_cpu', '?')} MHz, "
      f"{'one core' if pinned else 'all cores'}, load average {load or '?'}")
line = "| " + " | ".join(h.ljust(w) for h, w in zip(head, widths)) + " |"
print(line)
print("|" + "|".join("-" * (w + 2) for w in widths) + "|")
for r in rows:
    print("| " + " | ".join(str(c).ljust(w) for c, w in zip(r, widths)) + " |")

cpu = {b["name"]: b["cpu_time"] * scale[b.get("time_unit", "ns")] for b in data["benchmarks"]
       if not b.get("error_occurred") and b.get("run_type") != "aggregate"}
hits = {b["name"]: b.get("hits") for b in data["benchmarks"]}
lines = []
for name in sorted(cpu):
    if name.startswith("BM_HitList_"):
        base = "BM_Memmem_" + name[len("BM_HitList_"):]
        if base in cpu and cpu[base] > 0:
            ratio = cpu[name] / cpu[base]
            # The target is for a rare word; a common word's hit list also writes its many lines.
            over = name.endswith("_Rare") and ratio > 3
            lines.append(f"{name}: {fmt_time(cpu[name])}, {ratio:.1f}x memmem over the same views "
                         f"({fmt_time(cpu[base])}){'  above the target of 3x' if over else ''}")
for name in ("BM_ReportShown_Kashika_Common", "BM_ReportShown_Shipped_Common"):
    if name in cpu:
        n = hits.get(name)
        lines.append(f"{name}: {fmt_time(cpu[name])} for {n:.0f} hits"
                     f"{'' if cpu[name] <= 0.040 else '  above the target of 40 ms'}")
if "BM_ReportWhole_Kashika_Common" in cpu:
    lines.append(f"BM_ReportWhole_Kashika_Common: {fmt_time(cpu['BM_ReportWhole_Kashika_Common'])} until the pane "
                 f"holds the whole report (the first screenful shows before)")
if lines:
    print()
    print("Text search against its targets (CPU time):")
    for line in lines:
        print("  " + line)

def tool_windows(runs, where):
    # runs: (label, results of one run); each window beside its yardstick of the same run.
    lines = []
    for label, run in runs:
        if run is None:
            continue
        wall = {b["name"].split("/")[0]: b["real_time"] * scale[b.get("time_unit", "ns")] for b in run["benchmarks"]
                if not b.get("error_occurred") and b.get("run_type") != "aggregate"}
        run_load = ", ".join(f"{x:.1f}" for x in run.get("context", {}).get("load_avg", []))
        for name in ("UiOpenDhatupatha", "UiOpenPratyaharas"):
            base = name + "Yardstick"
            if name in wall and wall.get(base, 0) > 0:
                ratio = wall[name] / wall[base]
                lines.append((name, f"{label:<9}  {fmt_time(wall[name])}, {ratio:.2f}x the bare window with a table of "
                              f"the same size ({fmt_time(wall[base])}), load average {run_load or '?'}"
                              f"{'  above the target of 1.5x' if ratio > 1.5 else ''}"))
    if lines:
        print()
        print(f"Tool windows against their targets, {where} (wall time from construction to the first paint):")
        for name in ("UiOpenDhatupatha", "UiOpenPratyaharas"):
            for n, line in lines:
                if n == name:
                    print(f"  {name + ':':<19} {line}")

def load_run(path):
    if os.path.exists(path) and os.path.getsize(path) > 0:
        return json.load(open(path, encoding="utf-8", errors="replace"))
    return None

all_cores = load_run(sys.argv[2])
tool_windows([("one core" if pinned else "all cores", data), ("all cores", all_cores)], "offscreen")
tool_windows([("one core" if pinned else "all cores", load_run(sys.argv[3])), ("all cores", load_run(sys.argv[4]))],
             "under an X server")
EOF
