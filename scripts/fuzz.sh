#!/usr/bin/env bash
# Builds a fuzz target with libFuzzer (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs it, by
# hand; the tests run only a short driver of each (cmake/Fuzz.cmake).
#
#   scripts/fuzz.sh [target] [seconds] [extra libFuzzer options...]
#
# target: formatter_fuzz (the default), array_fuzz, lecteur_objets_fuzz, traduction_fuzz, textes_fuzz,
# communication_ip_fuzz, http_requete_fuzz, http_connexion_fuzz, requete_xml_fuzz, sessions_xml_fuzz,
# base_utilisateurs_fuzz, preferences_fuzz, lecteur_rtf_fuzz, paquet_skin_fuzz, description_editeur_fuzz,
# format_ini_fuzz (the settings INI text), or over the replica read from the sample base: replique_flux_fuzz
# (a whole-base stream read and answered), replique_ordres_fuzz (modification orders applied, then
# answered) or replique_appels_fuzz (a browser call through the dispatcher)
# (the "_fuzz" may be left out); seconds: 600 by default. The old form "scripts/fuzz.sh [seconds]" runs the
# formatter's target.
#
# The build is optimised without assertions, but keeps the tables' read-only check and the lock's guards
# (TV_GARDES_XI, src/dataengines/xi/verrou_xi.h): a composer that breaks the lock's rules stops the run.
#
# The fuzzer's runtime comes with clang's runtime package; this script installs what it needs itself, so
# that the project's build and tests do not depend on it. Each target keeps its corpus in
# build/fuzz/corpus/<target> (seeded by its driver with hand-written inputs); findings go to
# build/fuzz/findings/<target>.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" clang libclang-rt-dev

cible="formatter_fuzz"
if [[ $# -gt 0 && ! "$1" =~ ^[0-9]+$ ]]; then
    cible="$1"
    shift
fi
[[ "$cible" == *_fuzz ]] || cible="${cible}_fuzz"
duree="${1:-600}"
shift || true

build="$root/build/fuzz"
# The libraries with the fuzzer's coverage instrumentation; the tests and benchmarks are not needed.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTV_SANITIZE=ON -DTV_LIBFUZZER=ON -DTV_BUILD_TESTS=OFF -DTV_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
cmake --build "$build" --target "$cible" "${cible}_graines" --parallel "${TV_FUZZ_JOBS:-3}"
executable="$(find "$build/src" -type f -name "$cible" -perm -u+x | head -n 1)"

corpus="$build/corpus/$cible"
findings="$build/findings/$cible"
mkdir -p "$corpus" "$findings"
"${executable}_graines" --graines "$corpus"

options=()
if [[ "$cible" == formatter_fuzz ]]; then
    cat >"$build/formatter.dict" <<'DICT'
"NIL"
"\x03\x00\x00\x00NIL"
"TNoeudFuzz"
"\x0a\x00\x00\x00TNoeudFuzz"
"TFormatFuzz"
"\x0b\x00\x00\x00TFormatFuzz"
"TCustomSerializable"
"\xff\xff\xff\x7f"
DICT
    options+=(-dict="$build/formatter.dict")
fi

# Inputs up to 4 KiB, but a whole-base stream (the sample's is some 150 KiB) and a list of orders; never
# shorter than the largest seed (the skin package's), which would otherwise be cut.
longueur=4096
case "$cible" in
    replique_flux_fuzz) longueur=1048576 ;;
    replique_ordres_fuzz) longueur=65536 ;;
esac
plusGrande="$(find "$corpus" -type f -printf '%s\n' | sort -n | tail -n 1)"
if [[ -n "$plusGrande" && "$plusGrande" -gt "$longueur" ]]; then
    longueur="$plusGrande"
fi

cd "$findings"
exec "$executable" -max_total_time="$duree" -max_len="$longueur" -timeout=10 -rss_limit_mb=2048 \
    -print_final_stats=1 "${options[@]}" "$@" "$corpus"
