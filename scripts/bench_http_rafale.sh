#!/usr/bin/env bash
# A burst of new connections against a starved server, by hand (never part of the tests): are all answers
# delivered, and does each idle connection stay open its keep-alive deadline after its answer left?
#
#   scripts/bench_http_rafale.sh [connections] [rounds]                         (defaults 150 and 1)
#
# Starts the database-server test peer with the sample base and the server headless against it (as
# scripts/run.sh does), waits for publication and reads the path of the students' script from the students'
# page. Then the server is starved: it runs at nice 19 on one core (TV_BENCH_COEUR, default 3) beside a busy
# loop pinned to the same core at the ordinary priority. Each round opens the connections at once, each
# asking the script once, kept alive (scripts/bench_http_rafale.py, on other cores), and waits for the server
# to close them: prints how many were answered, the time from each answer's last byte to the server's close
# (its keep-alive deadline is 10 s), and how many closed sooner. Exits 1 when an answer is missing or a
# connection closed sooner. Traffic goes to 127.0.0.1 only.
# Environment:
#   TV_BUILD        the build folder (default build/release, built here when missing)
#   TV_SERVEUR      the server program to measure (default the build's), with its translation files and
#                   wwwroot folder beside it: a before/after comparison on the same machine state
#   TV_BENCH_COEUR  the server's core (default 3); the busy loop shares it, the client runs elsewhere
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
connexions="${1:-150}"
tours="${2:-1}"
build="${TV_BUILD:-$root/build/release}"
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF >/dev/null
    cmake --build "$build" --parallel "${TV_JOBS:-2}" --target torvendalique_serveur_http dbpeer_programme \
        basegen_programme basegen_demo tv_wwwroot >/dev/null
fi
coeur="${TV_BENCH_COEUR:-3}"
autres="$(python3 -c "import os; print(','.join(str(c) for c in sorted(os.sched_getaffinity(0)) if c != $coeur))")"

travail="$(mktemp -d /tmp/bench_http_rafale_XXXXXX)"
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
"$build/tools/dbpeer/dbpeer" --port 0 --base "$build/sample/DEMO.flux" --users "$build/sample/DEMO.scenario.json" \
    >"$run/dbpeer.out" 2>"$run/dbpeer.log" &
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
    XDG_RUNTIME_DIR="$run/xdg" taskset -c "$coeur" nice -n 19 "$programme" --sans-fenetre >"$run/serveur.log" 2>&1 &
pids+=($!)
for _ in $(seq 1200); do grep -q 'EnEdition' "$run/serveur.log" 2>/dev/null && break; sleep 0.1; done
grep -q 'EnEdition' "$run/serveur.log" || { echo "the server is not publishing" >&2; tail -20 "$run/serveur.log" >&2; exit 1; }

# The students' script, as their page names it.
# The page a supported browser gets (another is told to change browsers).
navigateur='Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0'
curl -sS -A "$navigateur" -o "$travail/etudiant.html" "http://127.0.0.1:$port_nous/etudiant"
script="$({ grep -oiE '<script[^>]* src="[^"]+"' "$travail/etudiant.html" || true; } | head -1 |
    sed -E 's/.*src="([^"]+)".*/\1/')"
[ -n "$script" ] || { echo "no script on the students' page:" >&2; head -c 2000 "$travail/etudiant.html" >&2; exit 1; }
[[ "$script" == /* ]] || script="/$script"

taskset -c "$coeur" sh -c 'while :; do :; done' &
pids+=($!)
echo "server $(basename "$(dirname "$programme")")/$(basename "$programme") at nice 19 on core $coeur beside a busy loop"
statut=0
for ((t = 1; t <= tours; t++)); do
    taskset -c "$autres" python3 "$root/scripts/bench_http_rafale.py" "$port_nous" "$script" "$connexions" 10 || statut=1
done
exit "$statut"
