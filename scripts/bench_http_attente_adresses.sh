#!/usr/bin/env bash
# The wait of one address's function calls while another address keeps the server's workers busy, by hand
# (never part of the tests).
#
#   scripts/bench_http_attente_adresses.sh [flood connections] [calls measured] [seconds at most]
#                                                                   (defaults 256, 30 and 60)
#
# Starts the database-server test peer with the large synthetic base and the server headless against it, as
# scripts/bench_http_session.sh does, on the server's cores (TV_BENCH_COEURS, default "2,3"; its workers one
# per core). The flooding address (127.0.0.1) opens one session of the teachers' space per connection and
# posts the largest timetable of the week (the teacher with the most courses, display kind 0) back to back
# on each, deflated as a browser asks; the other address (127.0.0.2) makes the same call on one connection,
# one call after the other, first alone, then under the flood (scripts/bench_http_attente_adresses.py).
# Prints that address's median and worst time per call, alone and under the flood. Traffic goes to
# 127.0.0.1 only, bounded in count and time.
# Environment:
#   TV_BUILD        the build folder (default build/release, built here when missing)
#   TV_SERVEUR      the server program to measure (default the build's), with its translation files and
#                   wwwroot folder beside it: a before/after comparison on the same machine state
#   TV_BENCH_COEURS the server's cores, as taskset takes them (default "2,3")
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
connexions="${1:-256}"
appels="${2:-30}"
secondes="${3:-60}"
semaine=10
build="${TV_BUILD:-$root/build/release}"
# shellcheck source=scripts/banc_serveur.sh
. "$root/scripts/banc_serveur.sh"
banc_construire --echelle requete_emploi_du_temps
base="$build/echelle/ECHELLE.flux"
users="$build/sample/DEMO.scenario.json"
coeurs="${TV_BENCH_COEURS:-2,3}"

banc_travail bench_http_attente
banc_demarrer "$base" "$users" 28280 'CARDINAL:SessionsParAdresse:0;' taskset -c "$coeurs"

mapfile -t requete < <("$build/bench/requete_emploi_du_temps" "$base" "$travail/replique" "$semaine" 0)
url="http://127.0.0.1:$port_nous/appelfonction"
# A session of the teachers' space opened from address $1, its calls numbered into file $2 (as
# scripts/bench_http_session.sh does).
preparer() {
    local numero challenge reponse="$2.parametres"
    curl -sS --interface "$1" -o "$reponse" -H 'Content-Type: application/x-www-form-urlencoded' \
        --data "espace=0&utilisateur=&nomdefonction=FonctionParametres&parametre=${requete[1]}&session=0&numeroordrecommunication=${requete[4]}&cryptage=Controle" \
        "$url"
    numero="$(sed -E 's/^([0-9]+)##.*/\1/' "$reponse")"
    challenge="$("$build/bench/requete_emploi_du_temps" --decoder "$reponse" |
        { grep -oE '<ChallengeBis[^>]*>(<!\[CDATA\[)?[A-Za-z0-9]+' || true; } | sed -E 's/.*[>[]//')"
    [ -n "$challenge" ] || { echo "no session was given" >&2; exit 1; }
    {
        echo "espace=0&utilisateur=&nomdefonction=FonctionEmploiDuTemps&parametre=${requete[2]}&session=$numero&cryptage=Controle&numeroordrecommunication="
        "$build/bench/requete_emploi_du_temps" --numeros "$challenge" 200
    } >"$2"
}
# Eight sessions prepared at once.
mkdir -p "$travail/flot"
lot=()
for ((i = 0; i < connexions; i++)); do
    preparer 127.0.0.1 "$travail/flot/$i.txt" &
    lot+=($!)
    if ((${#lot[@]} == 8 || i == connexions - 1)); then
        wait "${lot[@]}" || true
        lot=()
    fi
done
for ((i = 0; i < connexions; i++)); do [ -s "$travail/flot/$i.txt" ] || { echo "session $i missing" >&2; exit 1; }; done
preparer 127.0.0.2 "$travail/victime.txt"
echo "server $(basename "$(dirname "$programme")")/$(basename "$programme") on cores $coeurs; $connexions flooding connections"
python3 "$root/scripts/bench_http_attente_adresses.py" "$port_nous" "$travail/flot" "$connexions" \
    "$travail/victime.txt" "$appels" "$secondes"
