#!/usr/bin/env bash
# Installs what is missing, builds every target with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# (the benchmarks too: they are compiled here, never run) and runs every test with CTest; meanwhile builds the
# localisation layer's tests and the indeterminate gauge's tests with ThreadSanitizer and compiles the object
# database's units with g++, then runs the localisation layer's concurrency tests and the gauge's tests under
# ThreadSanitizer. Exits non-zero on any failure. The benchmarks are built in release and run by
# scripts/bench.sh.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"

# clang for the sanitizer builds: with the common standard headers precompiled (TV_PCH) it compiles the tree
# in well under half of g++'s time, and its -fsanitize=undefined holds every check of g++'s. Line tables only
# (-g1): the sanitizers' reports still name files and lines, and the build and links are lighter than with
# full debug information.
build="${BUILD_DIR:-$root/build/ci}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTV_SANITIZE=ON -DTV_PCH=ON -DTV_BUILD_BENCH=ON -DTV_BENCH_A_PART=ON
# The benchmarks with the rest (every benchmark compiles; the libraries are those the tests are built with,
# so only their own units are compiled), before the tests: the README's check runs run.sh over this build
# folder while CTest runs, and no other build may hold the folder meanwhile.
cmake --build "$build" --parallel "$(nproc)" --target all benchmarks

# The builds below run at the lowest priority while CTest runs: they take the processor time that the tests
# leave while they wait (the browser, the program and its test peer, timers), and the tests keep theirs.
tsan="${TSAN_BUILD_DIR:-$root/build/ci-tsan}"
gxx="${GXX_BUILD_DIR:-$root/build/ci-gxx}"
builds_annexes() {
    # The localisation layer's concurrency tests again under ThreadSanitizer: any thread may translate
    # while the language changes; the indeterminate gauge's tests, whose thread draws while the main
    # thread paints (a program of the gauge's units alone); and the composers of every answer kind run by
    # four threads while a fifth changes the replica.
    cmake -S "$root" -B "$tsan" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
        -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DTV_TSAN=ON -DTV_PCH=ON -DTV_BUILD_BENCH=OFF
    cmake --build "$tsan" --parallel "$(nproc)" --target i18n_tests gauge_infinie_tsan composeurs_concurrents_tsan
    # The tree must build with g++ as well (the usual development build, cmake's default compiler, builds
    # all of it): here the object database's units, whose explicit instantiations of the column templates
    # for every column type are where the two compilers part, compiled with g++ (no sanitizers, no
    # optimisation). Only those units: the rest would cost minutes of a two-core run.
    cmake -S "$root" -B "$gxx" -G Ninja -DCMAKE_CXX_COMPILER=g++ -DCMAKE_BUILD_TYPE= -DTV_BUILD_TESTS=OFF \
        -DTV_BUILD_BENCH=OFF -DTV_CLIENT_WEB=OFF
    local unites
    mapfile -t unites < <(ninja -C "$gxx" -t targets all |
        sed -n 's|^\(src/dataengines/objectdb/CMakeFiles/objectdb\.dir/[^:]*\.o\):.*|\1|p')
    [ ${#unites[@]} -gt 0 ] || { echo "test.sh: no unit of the object database found in the g++ build" >&2; return 1; }
    ninja -C "$gxx" -j "$(nproc)" "${unites[@]}"
}
# SCHED_IDLE while the tests run: they take only a processor that nothing else wants. Once the tests have
# ended they get the ordinary priority back, so that they end even on processors that other work keeps busy
# (there, an idle-priority build would never be given a processor). Their own process group (job control)
# so that a failure of the tests stops them too, but the same session: the scheduler shares the processors
# between sessions first (autogroups), which would give them half of them whatever their priority.
set -m
root="$root" build="$build" tsan="$tsan" gxx="$gxx" chrt --idle 0 nice -n 19 \
    bash -c "$(declare -f builds_annexes); set -euo pipefail; builds_annexes" > "$build/builds_annexes.log" 2>&1 &
annexes=$!
set +m
trap 'kill -- "-$annexes" 2>/dev/null || true' EXIT

# An allocation above 1 GiB is a fault of the code under test (a length read from hostile input): it fails at
# once instead of exhausting the machine.
(cd "$build" && ASAN_OPTIONS="max_allocation_size_mb=1024${ASAN_OPTIONS:+:$ASAN_OPTIONS}" \
    ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

# Every process of the builds' group, and those it starts from now on, back at the ordinary priority.
for p in $(pgrep -g "$annexes" 2>/dev/null); do
    chrt --other -p 0 "$p" >/dev/null 2>&1 || true
    renice -n 0 -p "$p" >/dev/null 2>&1 || true
done
if ! wait "$annexes"; then
    cat "$build/builds_annexes.log" >&2
    echo "test.sh: the ThreadSanitizer or g++ build failed" >&2
    exit 1
fi
trap - EXIT
cat "$build/builds_annexes.log"
(cd "$tsan/src/i18n" && TSAN_OPTIONS="halt_on_error=1" ./i18n_tests --gtest_brief=1 \
    --gtest_filter='*Concurrence*:*Stress*')
# The indeterminate gauge's animation thread under ThreadSanitizer: it draws while the main thread paints.
(cd "$tsan/src/ui" && TSAN_OPTIONS="halt_on_error=1" ./gauge_infinie_tsan --gtest_brief=1)
# The composers of every answer kind composed by four threads while a fifth applies orders and reloads the
# base, under ThreadSanitizer.
(cd "$tsan/src/webserver" && TSAN_OPTIONS="halt_on_error=1" ./composeurs_concurrents_tsan --gtest_brief=1)
