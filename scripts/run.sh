#!/usr/bin/env bash
# Runs the web publishing server by itself on this machine: installs what is missing, builds (release, in
# build/release), starts the database-server test peer (tools/dbpeer) with the sample base on the loopback,
# then the server headless against it, and prints the address of the web spaces. Ctrl+C stops both.
#   scripts/run.sh            the sample base DEMO
#   scripts/run.sh --large    the large synthetic base (tools/basegen --echelle, written once into
#                             build/release/echelle)
# Environment: TV_HTTP_PORT (default 8080), TV_DELAI_RECONNEXION (seconds, default 5), TV_JOBS (build jobs).
# Everything the run writes (settings, program folder, journals) is in build/release/run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
large=0
for a in "$@"; do
    case "$a" in
        --large) large=1 ;;
        -h | --help) sed -n '2,10p' "$0"; exit 0 ;;
        *) echo "run.sh: unknown argument $a" >&2; exit 2 ;;
    esac
done
"$root/scripts/install-deps.sh"
build="${TV_BUILD_DIR:-$root/build/release}"
[ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF >/dev/null
cmake --build "$build" --parallel "${TV_JOBS:-$(nproc)}" --target torvendalique_serveur_http dbpeer_programme basegen_programme basegen_demo tv_wwwroot

base="$build/sample/DEMO.flux"
users="$build/sample/DEMO.scenario.json"
if [ "$large" = 1 ]; then
    if [ ! -f "$build/echelle/ECHELLE.flux" ]; then
        echo "Writing the large synthetic base into $build/echelle ..."
        "$build/tools/basegen/basegen" --echelle 1 --sortie "$build/echelle" \
            --chaines "$root/resources/modules/fr/CHAINES.xml"
    fi
    # The scaled base carries no users: the sample's user base serves it (the guest login).
    base="$build/echelle/ECHELLE.flux"
fi

run="$build/run"
rm -rf "$run"
mkdir -p "$run/bin" "$run/machine" "$run/utilisateur" "$run/xdg"
chmod 700 "$run/xdg"
for f in Traduction-fr.rcc Config.lng wwwroot; do ln -s "$build/bin/$f" "$run/bin/$f"; done

pids=()
stop() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop EXIT INT TERM

"$build/tools/dbpeer/dbpeer" --port 0 --base "$base" --users "$users" >"$run/dbpeer.out" 2>"$run/dbpeer.log" &
pids+=($!)
for _ in $(seq 100); do grep -q '^LISTENING' "$run/dbpeer.out" 2>/dev/null && break; sleep 0.1; done
ligne="$(grep '^LISTENING' "$run/dbpeer.out")" || { echo "the test peer did not start" >&2; cat "$run/dbpeer.log" >&2; exit 1; }
port_peer="$(sed -E 's/.*port=([0-9]+).*/\1/' <<<"$ligne")"
controle="$(sed -E 's/.*control=([0-9]+).*/\1/' <<<"$ligne")"

# The connection settings (the settings store is an INI file per scope) and the HTTP settings file.
cat >"$run/machine/Reglages.ini" <<INI
[Software]
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=127.0.0.1
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur=$port_peer
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Delai%20Reconnexion=${TV_DELAI_RECONNEXION:-5}
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Derniere%20Sauvegarde=01/01/2030 00:00:00
INI
http="${TV_HTTP_PORT:-8080}"
printf 'version1.0;STRING:Port:%s;\r\n' "$http" >"$run/bin/parametreNet.txt"

TV_DOSSIER_PROGRAMME="$run/bin" TV_REGLAGES_MACHINE="$run/machine" TV_REGLAGES_UTILISATEUR="$run/utilisateur" \
    XDG_RUNTIME_DIR="$run/xdg" "$build/bin/torvendalique_serveur_http" > >(tee "$run/serveur.log") 2>&1 &
serveur=$!
pids+=($serveur)

for _ in $(seq 600); do grep -q 'EnEdition' "$run/serveur.log" 2>/dev/null && break; sleep 0.1; done
echo
if grep -q 'EnEdition' "$run/serveur.log"; then
    echo "Publishing $(basename "$base" .flux) from the test peer (127.0.0.1:$port_peer, control port $controle)."
    echo "Web spaces:  http://127.0.0.1:$http/   (enseignant, etudiant, invite)"
else
    echo "The server is not publishing yet; see $run/serveur.log" >&2
fi
echo "Test peer commands: printf 'help\\n' | nc 127.0.0.1 $controle     Ctrl+C stops."
set +e
wait "$serveur"
exit $?
