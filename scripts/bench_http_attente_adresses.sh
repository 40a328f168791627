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
if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF >/dev/null
    cmake --build "$build" --parallel "${TV_JOBS:-2}" --target torvendalique_serveur_http dbpeer_programme \
        basegen_programme tv_wwwroot requete_emploi_du_temps basegen_demo >/dev/null
fi
if [ ! -f "$build/echelle/ECHELLE.flux" ]; then
    "$build/tools/basegen/basegen" --echelle 1 --sortie "$build/echelle" \
        --chaines "$root/resources/modules/fr/CHAINES.xml" >/dev/null
fi
base="$build/echelle/ECHELLE.flux"
users="$build/sample/DEMO.scenario.json"
coeurs="${TV_BENCH_COEURS:-2,3}"

travail="$(mktemp -d /tmp/bench_http_attente_XXXXXX)"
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
port_nous="$(port_libre 28280)"
printf 'version1.0;STRING:Port:%s;CARDINAL:SessionsParAdresse:0;\r\n' "$port_nous" >"$run/bin/parametreNet.txt"
TV_DOSSIER_PROGRAMME="$run/bin" TV_REGLAGES_MACHINE="$run/machine" TV_REGLAGES_UTILISATEUR="$run/utilisateur" \
    XDG_RUNTIME_DIR="$run/xdg" taskset -c "$coeurs" "$programme" >"$run/serveur.log" 2>&1 &
pids+=($!)
for _ in $(seq 1200); do grep -q 'EnEdition' "$run/serveur.log" 2>/dev/null && break; sleep 0.1; done
grep -q 'EnEdition' "$run/serveur.log" || { echo "the server is not publishing" >&2; tail -20 "$run/serveur.log" >&2; exit 1; }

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
