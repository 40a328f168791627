#!/usr/bin/env bash
# One address that opens silent connections without end, and the time the clients of another address wait
# meanwhile, by hand (never part of the tests).
#
#   scripts/bench_http_inondation.sh [flood sizes] [pauses in ms] [seconds per run] [probes per run]
#                                                     (defaults "300 2000", "0 50", 25 and 40)
#
# Starts the database-server test peer with the sample base and the server headless against it, as
# scripts/run.sh does, with its default limits (256 connections at once per address), on the server's cores
# (TV_BENCH_COEURS, default "2,3"). The clients run on other cores (TV_BENCH_COEURS_CLIENTS, default "4-7").
# First a probe from 127.0.0.1 alone: a new connection, a GET of the student page (/etudiant), the whole
# answer read, again and again (scripts/bench_http_inondation.py). Then, for each flood size and each pause,
# that many connections from 127.0.0.2 that never send a byte, each opened again that many milliseconds
# after the server closed it (0: at once); after 3 s the same probe from 127.0.0.1, then a slow client of
# the flooding address (it sends its GET 1 s after connecting, a few times). Prints the probes' median and
# worst times, the flood's rates and the most connections of the flooding address that the server held.
# Traffic goes to 127.0.0.1 only, bounded in count and time.
# Environment:
#   TV_BUILD        the build folder (default build/release, built here when missing)
#   TV_SERVEUR      the server program to measure (default the build's), with its translation files and
#                   wwwroot folder beside it: a before/after comparison on the same machine state
#   TV_BENCH_COEURS, TV_BENCH_COEURS_CLIENTS   the server's and the clients' cores, as taskset takes them
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tailles="${1:-300 2000}"
pauses="${2:-0 50}"
secondes="${3:-25}"
sondes="${4:-40}"
build="${TV_BUILD:-$root/build/release}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF >/dev/null
    cmake --build "$build" --parallel "${TV_JOBS:-2}" --target torvendalique_serveur_http dbpeer_programme \
        basegen_demo tv_wwwroot >/dev/null
fi
base="$build/sample/DEMO.flux"
users="$build/sample/DEMO.scenario.json"
coeurs="${TV_BENCH_COEURS:-2,3}"
clients="${TV_BENCH_COEURS_CLIENTS:-4-7}"
# 2,000 connections and their reopenings need more descriptors than the usual 1024.
ulimit -n "$(ulimit -Hn)"

travail="$(mktemp -d /tmp/bench_http_inondation_XXXXXX)"
pids=()
nettoyer() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT INT TERM
port_libre() {
    local p="$1"
    while (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
    echo "$p"
}

run="$travail/run"
mkdir -p "$run/bin" "$run/machine" "$run/utilisateur" "$run/xdg"
chmod 700 "$run/xdg"
programme="${TV_SERVEUR:-$build/bin/torvendalique_serveur_http}"
for f in Traduction-fr.rcc Config.lng wwwroot; do ln -s "$(dirname "$programme")/$f" "$run/bin/$f"; done
"$build/tools/dbpeer/dbpeer" --port 0 --base "$base" --users "$users" >"$run/dbpeer.out" 2>"$run/dbpeer.log" &
pids+=($!)
for _ in $(seq 100); do grep -q '^LISTENING' "$run/dbpeer.out" 2>/dev/null && break; sleep 0.1; done
ligne="$(grep '^LISTENING' "$run/dbpeer.out")" || { echo "the test peer did not start" >&2; exit 1; }
port_peer="$(sed -E 's/.*port=([0-9]+).*/\1/' <<<"$ligne")"
cat >"$run/machine/Reglages.ini" <<INI
[Software]
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=127.0.0.1
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur=$port_peer
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Delai%20Reconnexion=5
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Derniere%20Sauvegarde=01/01/2030 00:00:00
INI
port_nous="$(port_libre 28380)"
printf 'version1.0;STRING:Port:%s;\r\n' "$port_nous" >"$run/bin/parametreNet.txt"
TV_DOSSIER_PROGRAMME="$run/bin" TV_REGLAGES_MACHINE="$run/machine" TV_REGLAGES_UTILISATEUR="$run/utilisateur" \
    XDG_RUNTIME_DIR="$run/xdg" taskset -c "$coeurs" "$programme" >"$run/serveur.log" 2>&1 &
serveur=$!
pids+=($serveur)
for _ in $(seq 1200); do grep -q 'EnEdition' "$run/serveur.log" 2>/dev/null && break; sleep 0.1; done
grep -q 'EnEdition' "$run/serveur.log" || { echo "the server is not publishing" >&2; tail -20 "$run/serveur.log" >&2; exit 1; }

script="$root/scripts/bench_http_inondation.py"
echo "server $(basename "$(dirname "$programme")")/$(basename "$programme") on cores $coeurs, clients on $clients"
echo "idle:"
taskset -c "$clients" python3 "$script" sonder "$port_nous" 127.0.0.1 "$sondes" /etudiant "$secondes"
for taille in $tailles; do
    for pause in $pauses; do
        echo "flood of $taille from 127.0.0.2, reopened after $pause ms:"
        taskset -c "$clients" python3 "$script" inonder "$port_nous" 127.0.0.2 "$taille" "$pause" "$secondes" \
            "$serveur" &
        flot=$!
        sleep 3
        taskset -c "$clients" python3 "$script" sonder "$port_nous" 127.0.0.1 "$sondes" /etudiant \
            $((secondes - 8))
        taskset -c "$clients" python3 "$script" sonder "$port_nous" 127.0.0.2 5 /etudiant 5 1
        wait "$flot"
        # The server closes what the flood left as it reads the ends of stream.
        sleep 2
    done
done
