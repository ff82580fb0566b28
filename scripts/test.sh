#!/usr/bin/env bash
# Builds and runs the whole test suite, again under AddressSanitizer and
# UndefinedBehaviourSanitizer, then installs the package and builds a consumer against it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
jobs=$(nproc)

echo "=== Build and test ==="
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j"$jobs"
ctest --test-dir "$root/build" --output-on-failure -j"$jobs"

echo "=== Build and test with sanitizers ==="
cmake -S "$root" -B "$root/build-san" -DCMAKE_BUILD_TYPE=Debug -DZEP_SANITIZE=ON \
  -DZEP_BUILD_BENCH=OFF -DZEP_BUILD_DEMO=OFF
cmake --build "$root/build-san" -j"$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir "$root/build-san" --output-on-failure -j"$jobs"

echo "=== Install and build a consumer with find_package ==="
prefix=$(mktemp -d)
consumer_build=$(mktemp -d)
trap 'rm -rf "$prefix" "$consumer_build"' EXIT
cmake --install "$root/build" --prefix "$prefix"
cmake -S "$root/tools/consumer" -B "$consumer_build" -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$consumer_build" -j"$jobs"
LD_LIBRARY_PATH="$prefix/lib:${LD_LIBRARY_PATH:-}" "$consumer_build/zep_consumer"
echo "Consumer built and ran against the installed package."
