#!/bin/sh
# Runs every benchmark pair of the kernel stand-in (edsps_bench) and of the system (zep_bench)
# in repeated rounds, the rounds of different pairs interleaved in random order, and prints each
# pair's ratio (road time over the bare Open CASCADE calls' time, taken within each round) as
# the median and spread over the rounds.
#   bench/report.sh [build-dir [rounds [filter]]]
# build-dir defaults to build-rel (configure it with -DCMAKE_BUILD_TYPE=Release), rounds to 7
# (at least 7), filter to every pair (a Google Benchmark regular expression, e.g. Holes).
set -eu
build=${1:-build-rel}
rounds=${2:-7}
filter=${3:-Pair}
if [ "$rounds" -lt 7 ]; then
    echo "report.sh: at least 7 rounds" >&2
    exit 2
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT INT TERM
for program in "$build/bench/edsps/edsps_bench" "$build/bench/zep_bench"; do
    if [ ! -x "$program" ]; then
        echo "report.sh: $program is not built (cmake --build $build --target edsps_bench zep_bench)" >&2
        exit 2
    fi
    name=$(basename "$program")
    echo "running $name: $rounds rounds ..." >&2
    "$program" --benchmark_filter="$filter" --benchmark_repetitions="$rounds" \
        --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=false \
        --benchmark_format=json --benchmark_out_format=json --benchmark_out="$out/$name.json" >/dev/null
done
python3 - "$out"/edsps_bench.json "$out"/zep_bench.json <<'PY'
import json, statistics, sys

def median(v):
    return statistics.median(v) if v else float("nan")

print("ratio = our time / the bare Open CASCADE calls' time, one value a round; IQR: interquartile range")
print(f"{'pair':<52} {'median':>7} {'min':>7} {'max':>7} {'IQR':>7} {'rounds':>6}  other")
for path in sys.argv[1:]:
    with open(path) as f:
        data = json.load(f)
    runs = {}
    for b in data["benchmarks"]:
        if b.get("run_type") != "iteration" or "ratio" not in b:
            continue
        runs.setdefault(b["run_name"], []).append(b)
    program = path.rsplit("/", 1)[-1].removesuffix(".json")
    load = " ".join(f"{x:.1f}" for x in data["context"].get("load_avg", []))
    print(f"-- {program} (load average at the end: {load})")
    # In the order the program declares its pairs.
    order = lambda item: (item[1][0].get("family_index", 0), item[1][0].get("per_family_instance_index", 0))
    for name, rs in sorted(runs.items(), key=order):
        ratios = sorted(r["ratio"] for r in rs)
        q = statistics.quantiles(ratios, n=4) if len(ratios) > 1 else [ratios[0]] * 3
        extra = []
        for key in ("size_ratio",):
            if key in rs[0]:
                extra.append(f"{key} {median([r[key] for r in rs]):.3f}")
        extra.append(f"road {median([r['road_us'] for r in rs]) / 1000:.3f} ms")
        short = name.split("/min_time:")[0].removeprefix("BM_Pair")
        print(f"{short:<52} {median(ratios):7.3f} {ratios[0]:7.3f} {ratios[-1]:7.3f} {q[2] - q[0]:7.3f}"
              f" {len(ratios):6d}  {', '.join(extra)}")
PY
