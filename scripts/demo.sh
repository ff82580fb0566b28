#!/usr/bin/env bash
# Builds the libraries and the demo host, then runs the demo.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/deps.sh"
cmake -S "$root" -B "$root/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target zep_demo -j"$(nproc)"
out="$root/build/demo-output"
mkdir -p "$out"
cd "$out"
"$root/build/demo/zep_demo"
echo "The demo's drawings (*.svg) are in $out"
