#!/usr/bin/env bash
# Builds and runs the whole test suite, again under AddressSanitizer and
# UndefinedBehaviourSanitizer, then installs a release build of the package (no test seams) and
# builds a consumer against it.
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

echo "=== Install a release build and build a consumer with find_package ==="
# The installed libraries come from a build without tests, so they carry no test seams.
cmake -S "$root" -B "$root/build-release" -DCMAKE_BUILD_TYPE=Release -DZEP_BUILD_TESTS=OFF \
  -DZEP_BUILD_BENCH=OFF -DZEP_BUILD_DEMO=OFF
cmake --build "$root/build-release" -j"$jobs"
prefix=$(mktemp -d)
consumer_build=$(mktemp -d)
trap 'rm -rf "$prefix" "$consumer_build"' EXIT
cmake --install "$root/build-release" --prefix "$prefix"
libdir="$prefix/lib"
[ -d "$libdir" ] || libdir=$(dirname "$(find "$prefix" -name 'libzepgcu.so*' | head -n 1)")
if nm -D --defined-only "$libdir"/lib*.so | grep -E 'edsps_seam|edsps_live_entity_count'; then
  echo "The installed libraries export test seams." >&2
  exit 1
fi
cmake -S "$root/tools/consumer" -B "$consumer_build" -DCMAKE_PREFIX_PATH="$prefix"
cmake --build "$consumer_build" -j"$jobs"
LD_LIBRARY_PATH="$libdir:${LD_LIBRARY_PATH:-}" "$consumer_build/zep_consumer"
echo "Consumer built and ran against the installed package."

echo "=== Fuzz targets: replay every corpus input, then fuzz each target briefly ==="
# clang is installed when missing; a longer run is: bash scripts/fuzz.sh 600
bash "$root/scripts/fuzz.sh" 30
