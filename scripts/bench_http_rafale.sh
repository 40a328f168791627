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
# shellcheck source=scripts/banc_serveur.sh
. "$root/scripts/banc_serveur.sh"
banc_construire
coeur="${TV_BENCH_COEUR:-3}"
autres="$(python3 -c "import os; print(','.join(str(c) for c in sorted(os.sched_getaffinity(0)) if c != $coeur))")"

banc_travail bench_http_rafale
banc_demarrer "$build/sample/DEMO.flux" "$build/sample/DEMO.scenario.json" 28380 '' taskset -c "$coeur" nice -n 19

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
