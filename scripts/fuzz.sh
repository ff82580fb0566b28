#!/usr/bin/env bash
# Fuzz targets (fuzz/): builds them with clang under libFuzzer, AddressSanitizer and
# UndefinedBehaviourSanitizer, replays every input of fuzz/corpus/<target>/ through its target,
# then fuzzes each target for the given number of seconds (default 30; 0 replays only).
#   bash scripts/fuzz.sh          the test command's run
#   bash scripts/fuzz.sh 600      a longer run
# An input that fails is left in build-fuzz/fuzz-artifacts/<target>/; once the fault is mended
# it goes into fuzz/corpus/<target>/ so that every later run replays it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-30}
jobs=${ZEP_FUZZ_JOBS:-$(nproc)}
source "$root/scripts/deps.sh"

# Debian's clang, and the runtime package that holds its libFuzzer library.
zep_install() {
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  $sudo apt-get update
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "$@"
}
if ! command -v clang++ >/dev/null 2>&1; then
  echo "Installing clang for the fuzz targets"
  zep_install clang
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
    clang++ -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
  major=$(clang++ --version | sed -n 's/.*clang version \([0-9]*\).*/\1/p' | head -n 1)
  echo "Installing the libFuzzer runtime of clang $major"
  zep_install "libclang-rt-$major-dev"
fi

build="$root/build-fuzz"
# -O1 with line tables: quick to build, fast enough to fuzz, stack traces with lines.
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DZEP_FUZZ=ON -DZEP_BUILD_TESTS=OFF -DZEP_BUILD_BENCH=OFF -DZEP_BUILD_DEMO=OFF
targets=(kernel_routines readers basic_engine math_routines)
cmake --build "$build" -j"$jobs" --target "${targets[@]/#/fuzz_}"

# Per target: the longest input the fuzzer makes and the time one input may take.
declare -A max_len=([kernel_routines]=512 [readers]=16384 [basic_engine]=2048 [math_routines]=1024)
declare -A timeout=([kernel_routines]=60 [readers]=20 [basic_engine]=10 [math_routines]=10)
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Each target runs in an empty working directory: the Basic target checks that nothing
# appears there.
rundir=$(mktemp -d)
trap 'rm -rf "$rundir"' EXIT
cd "$rundir"

replayed=0
failing=()
for t in "${targets[@]}"; do
  corpus="$root/fuzz/corpus/$t"
  mapfile -t inputs < <(find "$corpus" -type f | sort)
  echo "--- $t: replaying ${#inputs[@]} corpus inputs"
  [ ${#inputs[@]} -gt 0 ] || continue
  replayed=$((replayed + ${#inputs[@]}))
  log="$build/fuzz-replay-$t.log"
  if ! "$build/fuzz/fuzz_$t" -timeout="${timeout[$t]}" -rss_limit_mb=4096 "${inputs[@]}" >"$log" 2>&1; then
    # One process stops at its first failure: find every failing input one by one.
    for input in "${inputs[@]}"; do
      if ! "$build/fuzz/fuzz_$t" -timeout="${timeout[$t]}" -rss_limit_mb=4096 "$input" >"$log.one" 2>&1; then
        failing+=("$input")
        grep -E 'ERROR|SUMMARY|^[A-Za-z_]+ .*(failed|left|kept|changed)' "$log.one" | head -n 5 >&2 || true
      fi
    done
  fi
done
echo "Replayed $replayed corpus inputs."
if [ ${#failing[@]} -gt 0 ]; then
  printf 'A corpus input fails: %s\n' "${failing[@]}" >&2
  exit 1
fi

[ "$seconds" -gt 0 ] || exit 0
for t in "${targets[@]}"; do
  work=$(mktemp -d)
  artifacts="$build/fuzz-artifacts/$t"
  mkdir -p "$artifacts"
  log="$build/fuzz-run-$t.log"
  echo "--- $t: fuzzing for $seconds s"
  if ! "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout="${timeout[$t]}" -rss_limit_mb=6144 \
      -max_len="${max_len[$t]}" -artifact_prefix="$artifacts/" -print_final_stats=1 \
      "$work" "$root/fuzz/corpus/$t" >"$log" 2>&1; then
    rm -rf "$work"
    tail -n 60 "$log" >&2
    echo "Fuzzing $t found a failing input: $(ls -t "$artifacts" | head -n 1) in $artifacts (log: $log)." >&2
    exit 1
  fi
  rm -rf "$work"
  grep -E '^Done [0-9]+ runs' "$log" || true
done
echo "Fuzz targets ran clean."
