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
# worst times, the flood's rates and the most connections of the flooding address that the server held;
# at the end, the lines the server wrote for the refusals at the address's cap (one per address and minute:
# a run of 60 s or more shows them).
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
# shellcheck source=scripts/banc_serveur.sh
. "$root/scripts/banc_serveur.sh"
banc_construire
base="$build/sample/DEMO.flux"
users="$build/sample/DEMO.scenario.json"
coeurs="${TV_BENCH_COEURS:-2,3}"
clients="${TV_BENCH_COEURS_CLIENTS:-4-7}"
# 2,000 connections and their reopenings need more descriptors than the usual 1024.
ulimit -n "$(ulimit -Hn)"

banc_travail bench_http_inondation
banc_demarrer "$base" "$users" 28380 '' taskset -c "$coeurs"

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
# The refusals at the address's cap, one line per address and minute in the errors journal (Windows-1252).
echo "refusal lines of the errors journal:"
{ cat "$run/bin/journaux/Erreurs/"*.log 2>/dev/null || true; } | iconv -f CP1252 -t UTF-8 | grep 'refusées' |
    sed 's/^/  /' || echo "  none"
