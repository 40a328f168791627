#!/usr/bin/env bash
# The cost of an address at its cap of connections, and the wait of another address's connections while one
# address's idle connections keep coming back, by hand (never part of the tests).
#
#   scripts/bench_http_plafond.sh [caps] [seconds] [newcomers] [idlers]
#                                                  (defaults "256 4096", 10, 4000 and 3000)
#
# Runs bench/serveur_http_dossier (the bare HTTP server, listen queue 1024) on one core (TV_BENCH_COEURS,
# default 2), with each cap of connections per address in turn, the newcomers held past it fitted to the
# descriptors as the web service fits them; the clients run on other cores (TV_BENCH_COEURS_CLIENTS, default
# 4-7). For each cap:
#   - newcomers: the cap's number of idle kept-alive connections from 127.0.0.1, then the newcomers given, one
#     after the other, each taking the place of an idle one (scripts/bench_http_plafond.py places): a
#     newcomer's time and the server's CPU time for it (at thousands of connections most of it is the event
#     loop's look at every descriptor at each turn, perf shows it);
#   - pages: wrk (2 threads) with an eighth more kept-alive connections than the cap, all from 127.0.0.1, for
#     the seconds given: the pages (a 2.7 KB file) a second, the busy answers (503) a second, the server's CPU
#     time per answer.
# Then, at the first cap, the idlers: that many kept-alive connections from 127.0.0.2 (more than the cap and
# the listen queue), each reopened at once when the server closes it, while a probe from 127.0.0.3 opens a
# new connection and asks the file every 100 ms (scripts/bench_http_inondation.py sonder): its time from
# the connect to the end of the answer, alone, under the idlers, and under the idlers beside a school
# (wrk, an eighth of the cap in kept-alive connections from 127.0.0.1).
# Traffic goes to 127.0.0.1 only, bounded in count and time.
# Environment:
#   TV_BUILD         the build folder (default build/release, configured and built here when missing)
#   TV_SERVEUR_HTTP  the server program to measure (default the build's bench/serveur_http_dossier): a
#                    before/after comparison on the same machine state
#   TV_BENCH_COEURS, TV_BENCH_COEURS_CLIENTS   the server's and the clients' cores, as taskset takes them
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
caps="${1:-256 4096}"
duree="${2:-10}"
nouveaux="${3:-4000}"
inactifs="${4:-3000}"
build="${TV_BUILD:-$root/build/release}"
coeurs="${TV_BENCH_COEURS:-2}"
clients="${TV_BENCH_COEURS_CLIENTS:-4-7}"
command -v wrk >/dev/null || "$root/scripts/install-deps.sh" wrk
if [ -z "${TV_SERVEUR_HTTP:-}" ]; then
    [ -f "$build/CMakeCache.txt" ] ||
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF -DTV_BUILD_TESTS=OFF \
            >/dev/null
    cmake --build "$build" --parallel "${TV_JOBS:-2}" --target serveur_http_dossier >/dev/null
fi
programme="${TV_SERVEUR_HTTP:-$build/bench/serveur_http_dossier}"
# Thousands of connections on each side.
ulimit -n "$(ulimit -Hn)"

travail="$(mktemp -d /tmp/bench_http_plafond_XXXXXX)"
pids=()
nettoyer() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT INT TERM
mkdir -p "$travail/www"
head -c 2765 /dev/urandom | base64 -w 76 | head -c 2765 >"$travail/www/petit.htm"

# shellcheck source=scripts/banc_nginx.sh
. "$root/scripts/banc_nginx.sh"
script="$root/scripts/bench_http_plafond.py"
sonde="$root/scripts/bench_http_inondation.py"

# demarrer CAP: the server with that cap, its process in $serveur and $pids, its port in $port.
demarrer() {
    port="$(port_libre 28480)"
    taskset -c "$coeurs" "$programme" "$travail/www" "$port" "$1" >"$travail/serveur.out" 2>&1 &
    serveur=$!
    pids+=("$serveur")
    for _ in $(seq 100); do grep -q '^listening' "$travail/serveur.out" 2>/dev/null && break; sleep 0.1; done
    grep -q '^listening' "$travail/serveur.out" || { cat "$travail/serveur.out" >&2; exit 1; }
}
arreter() {
    kill "$serveur" 2>/dev/null || true
    wait "$serveur" 2>/dev/null || true
}
# pages CONNECTIONS: wrk's pages a second, its busy answers a second and the server's CPU time per answer.
pages() {
    local avant apres sortie requetes non2xx
    avant="$(python3 "$script" cpu "$serveur")"
    sortie="$(taskset -c "$clients" wrk -t2 -c"$1" -d"${duree}s" -H 'Connection: keep-alive' \
        "http://127.0.0.1:$port/petit.htm")"
    apres="$(python3 "$script" cpu "$serveur")"
    requetes="$(awk '$1 == "Requests/sec:" {print $2}' <<<"$sortie")"
    total="$(awk '/requests in/ {print $1}' <<<"$sortie")"
    non2xx="$(awk '/Non-2xx or 3xx responses:/ {print $5}' <<<"$sortie")"
    non2xx="${non2xx:-0}"
    awk -v r="$requetes" -v t="$total" -v n="$non2xx" -v d="$duree" -v c=$((apres - avant)) -v k="$1" \
        'BEGIN {printf "  wrk, %d connections: %.0f pages/s answered 200, %.0f busy answers (503)/s, server CPU %.1f us an answer\n",
                k, (t - n) / d, n / d, (t > 0 ? c / t / 1000 : 0)}'
}

echo "server $programme on core $coeurs, clients on $clients"
for cap in $caps; do
    echo "cap $cap:"
    demarrer "$cap"
    taskset -c "$clients" python3 "$script" places "$port" "$cap" "$nouveaux" /petit.htm "$serveur"
    arreter
    demarrer "$cap"
    pages $((cap + cap / 8))
    arreter
done

cap="${caps%% *}"
echo "idlers at the cap of $cap:"
demarrer "$cap"
echo " alone:"
taskset -c "$clients" python3 "$sonde" sonder "$port" 127.0.0.3 100 /petit.htm 20
echo " under $inactifs idlers from 127.0.0.2:"
taskset -c "$clients" python3 "$script" inactifs "$port" 127.0.0.2 "$inactifs" /petit.htm $((duree + 25)) &
flot=$!
sleep 3
taskset -c "$clients" python3 "$sonde" sonder "$port" 127.0.0.3 100 /petit.htm $((duree + 20))
wait "$flot"
arreter
demarrer "$cap"
echo " under $inactifs idlers from 127.0.0.2 beside a school (wrk, $((cap / 8)) connections from 127.0.0.1):"
taskset -c "$clients" python3 "$script" inactifs "$port" 127.0.0.2 "$inactifs" /petit.htm $((duree + 25)) &
flot=$!
taskset -c "$clients" wrk -t1 -c$((cap / 8)) -d$((duree + 22))s -H 'Connection: keep-alive' \
    "http://127.0.0.1:$port/petit.htm" >"$travail/ecole.txt" &
ecole=$!
sleep 3
taskset -c "$clients" python3 "$sonde" sonder "$port" 127.0.0.3 100 /petit.htm $((duree + 18))
wait "$flot" "$ecole"
echo "  school: $(awk '$1 == "Requests/sec:" {print $2}' "$travail/ecole.txt") pages/s"
arreter
