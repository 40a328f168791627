#!/usr/bin/env bash
# Installs what is missing, builds every target but the benchmarks with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test with CTest, then compiles the object database's units with clang
# and runs the localisation layer's concurrency tests under ThreadSanitizer. Exits non-zero on any failure. The
# benchmarks are built in release by scripts/bench.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

build="${BUILD_DIR:-$root/build/test}"
# Line tables only (-g1): the sanitizers' reports still name files and lines, and the build and links are
# lighter than with full debug information.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTV_SANITIZE=ON \
    -DTV_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)"
cd "$build"
# An allocation above 1 GiB is a fault of the code under test (a length read from hostile input): it fails at
# once instead of exhausting the machine.
ASAN_OPTIONS="max_allocation_size_mb=1024${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600

# The tree must build with clang as well (scripts/fuzz.sh builds the fuzz targets with it, and the two
# compilers read templates differently): the object database's units, whose explicit instantiations of the
# column templates for every column type are where the compilers part, compiled with clang (no sanitizers, no
# optimisation). Only those units: their test program would build the foundation and platform libraries a
# second time, minutes of a two-core run.
clang="${CLANG_BUILD_DIR:-$root/build/clang}"
cmake -S "$root" -B "$clang" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= -DTV_BUILD_TESTS=OFF \
    -DTV_BUILD_BENCH=OFF -DTV_CLIENT_WEB=OFF
mapfile -t unites < <(ninja -C "$clang" -t targets all |
    sed -n 's|^\(src/dataengines/objectdb/CMakeFiles/objectdb\.dir/[^:]*\.o\):.*|\1|p')
[ ${#unites[@]} -gt 0 ] || { echo "test.sh: no unit of the object database found in the clang build" >&2; exit 1; }
ninja -C "$clang" -j "$(nproc)" "${unites[@]}"

# The localisation layer's concurrency tests again under ThreadSanitizer: any thread may translate while the
# language changes.
tsan="${TSAN_BUILD_DIR:-$root/build/tsan}"
cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTV_TSAN=ON \
    -DTV_BUILD_BENCH=OFF
cmake --build "$tsan" --parallel "$(nproc)" --target i18n_tests
(cd "$tsan/src/i18n" && TSAN_OPTIONS="halt_on_error=1" ./i18n_tests --gtest_brief=1 \
    --gtest_filter='*Concurrence*:*Stress*')
