#!/usr/bin/env bash
# Builds the formatter fuzz target with libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and
# runs it, by hand; the tests run only a short driver of it.
#
#   scripts/fuzz.sh [seconds] [extra libFuzzer options...]     (default 600 seconds)
#
# FUZZ_CIBLE=http_requete or FUZZ_CIBLE=http_connexion runs one of the HTTP connection's targets instead
# (corpus in build/fuzz/corpus_<target>).
#
# The fuzzer's runtime comes with clang's runtime package; this script installs what it needs itself, so
# that the project's build and tests do not depend on it. The corpus is kept in build/fuzz/corpus (seeded
# with hand-written streams), findings go to build/fuzz/findings.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" clang libclang-rt-dev

duree="${1:-600}"
shift || true

build="$root/build/fuzz"
cible="${FUZZ_CIBLE:-formatter}"
if [ "$cible" != formatter ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
        -DTV_SANITIZE=ON -DTV_BUILD_TESTS=OFF -DTV_BUILD_BENCH=OFF -DTV_LIBFUZZER=ON \
        -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link"
    cmake --build "$build" --target "${cible}_fuzz" "${cible}_fuzz_graines" --parallel 3
    mkdir -p "$build/corpus_$cible" "$build/findings"
    "$build/src/webserver/${cible}_fuzz_graines" --graines "$build/corpus_$cible"
    cd "$build/findings"
    exec "$build/src/webserver/${cible}_fuzz" -max_total_time="$duree" -max_len=4096 -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "$@" "$build/corpus_$cible"
fi
sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
# The libraries with the fuzzer's coverage instrumentation; the tests and benchmarks are not needed.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTV_SANITIZE=ON -DTV_BUILD_TESTS=OFF -DTV_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link"
cmake --build "$build" --target foundation platform --parallel "$(nproc)"

icu="$(pkg-config --libs icu-uc icu-i18n)"
libs=("$build/src/foundation/libfoundation.a" "$build/src/platform/libplatform.a")
source="$root/src/foundation/formatter_fuzz.cpp"
# shellcheck disable=SC2086
clang++ -std=c++20 -O1 -g $sanitizers -fsanitize=fuzzer -I"$root/src" "$source" "${libs[@]}" $icu -lpthread \
    -o "$build/formatter_fuzz"
# The same file with its own driver, to write the seed corpus.
# shellcheck disable=SC2086
clang++ -std=c++20 -O1 -g $sanitizers -DTV_FUZZ_DRIVER -I"$root/src" "$source" "${libs[@]}" $icu -lpthread \
    -o "$build/formatter_fuzz_graines"

mkdir -p "$build/corpus" "$build/findings"
"$build/formatter_fuzz_graines" --graines "$build/corpus"
cat >"$build/formatter.dict" <<'EOF'
"NIL"
"\x03\x00\x00\x00NIL"
"TNoeudFuzz"
"\x0a\x00\x00\x00TNoeudFuzz"
"TFormatFuzz"
"\x0b\x00\x00\x00TFormatFuzz"
"TCustomSerializable"
"\xff\xff\xff\x7f"
EOF

cd "$build/findings"
exec "$build/formatter_fuzz" -max_total_time="$duree" -max_len=4096 -timeout=10 -rss_limit_mb=2048 \
    -dict="$build/formatter.dict" -print_final_stats=1 "$@" "$build/corpus"
