#!/usr/bin/env bash
# Builds the benchmarks in release mode and runs them (by hand; the tests never run them).
# Arguments are passed to every benchmark program (for example --benchmark_filter=Xi).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
TV_BENCH_DEPS=1 "$root/scripts/install-deps.sh"
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF
cmake --build "$build" --parallel "$(nproc)"
for b in "$build"/bench/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    "$b" "$@"
done
