#!/usr/bin/env bash
# Runs the web publishing server by itself on this machine: installs what is missing, builds (release, in
# build/release), starts the database-server test peer (tools/dbpeer) with the sample base on the loopback,
# then the server against it, and prints the address of the web spaces. Ctrl+C stops both.
#   scripts/run.sh            the sample base DEMO, the server headless (no window)
#   scripts/run.sh --fenetre  the same with the server's window (needs a display); prints the sample's
#                             logins for its login dialog and its administrator dialog
#   scripts/run.sh --large    the large synthetic base (tools/basegen --echelle, written once into
#                             build/release/echelle)
# The first run builds the program and its tools in release mode (several minutes; TV_JOBS limits the build's
# parallel jobs); later runs reuse the build.
# Environment: TV_HTTP_PORT (default 8080), TV_HTTP_ADRESSE (the address the spaces are published on, default
# 127.0.0.1: this machine only; 0.0.0.0 opens them to the network), TV_DELAI_RECONNEXION (seconds, default 5),
# TV_JOBS (build jobs, default the number of processors).
# Everything the run writes (settings, program folder, journals) is in build/release/run/<HTTP port>, kept
# after the run; two runs side by side need two HTTP ports, and a run never empties the folder of another.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
large=0
fenetre=0
for a in "$@"; do
    case "$a" in
        --large) large=1 ;;
        --fenetre) fenetre=1 ;;
        -h | --help) sed -n '2,16p' "$0"; exit 0 ;;
        *) echo "run.sh: unknown argument $a" >&2; exit 2 ;;
    esac
done
if [ "$fenetre" = 1 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "run.sh: --fenetre needs a display (DISPLAY); without it the server runs headless: scripts/run.sh" >&2
    exit 2
fi
"$root/scripts/install-deps.sh"
build="${TV_BUILD_DIR:-$root/build/release}"
mkdir -p "$build"
# One build at a time in the folder, whatever the number of runs started.
(
    flock 8
    [ -f "$build/CMakeCache.txt" ] || cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF >/dev/null
    cmake --build "$build" --parallel "${TV_JOBS:-$(nproc)}" --target torvendalique_serveur_http dbpeer_programme basegen_programme basegen_demo tv_wwwroot ui_skin
) 8>"$build/.run-build.lock"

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

http="${TV_HTTP_PORT:-8080}"
adresse="${TV_HTTP_ADRESSE:-127.0.0.1}"
[[ "$http" =~ ^[0-9]+$ ]] || { echo "run.sh: TV_HTTP_PORT is not a port number: $http" >&2; exit 2; }
# The run's folder belongs to its HTTP port; the lock, held until the run ends, keeps a second run on the
# same port from emptying it.
mkdir -p "$build/run"
exec 9>"$build/run/$http.lock"
flock -n 9 || { echo "run.sh: another run publishes on port $http (set TV_HTTP_PORT for a second run)" >&2; exit 1; }
run="$build/run/$http"
rm -rf "$run"
mkdir -p "$run/bin" "$run/machine" "$run/utilisateur" "$run/xdg"
chmod 700 "$run/xdg"
# The translation module, its language file, the skin package of the window and the shipped web files.
for f in Traduction-fr.rcc Config.lng ZRSkin2008.skn wwwroot; do ln -s "$build/bin/$f" "$run/bin/$f"; done

pids=()
stop() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
}
trap stop EXIT INT TERM

"$build/tools/dbpeer/dbpeer" --port 0 --base "$base" --users "$users" >"$run/dbpeer.out" 2>"$run/dbpeer.log" &
pair=$!
pids+=($pair)
# Waits for the peer's first line (a sanitizer build on a busy machine takes seconds), or its end.
for _ in $(seq 1200); do
    grep -q '^LISTENING' "$run/dbpeer.out" 2>/dev/null && break
    kill -0 "$pair" 2>/dev/null || break
    sleep 0.1
done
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
# The HTTP port, and the direct pages (krn?genre=...&identifiant=...) of the four kinds turned on.
printf 'version1.0;STRING:Port:%s;BOOLEAN:IntegrerLesKRNPourLesEnseignants:1;BOOLEAN:IntegrerLesKRNPourLesEtudiants:1;BOOLEAN:IntegrerLesKRNPourLesDiplomes:1;BOOLEAN:IntegrerLesKRNPourLesSalles:1;\r\n' \
    "$http" >"$run/bin/parametreNet.txt"

# Headless unless the window is asked for: the window waits for a login typed in its dialog.
mode=(--sans-fenetre)
if [ "$fenetre" = 1 ]; then
    mode=()
    cat <<TEXTE
The window asks for a login in its dialog "Identification" (the state "EnCoursDeSaisieDuLogin"):
  supervisor     code KXF, password kxf
  administrator  code ADM, password admin2024
The same codes and passwords open its administrator dialog (Ctrl+Q, the lock, the publication settings).
TEXTE
fi

TV_HTTP_ADRESSE="$adresse" TV_DOSSIER_PROGRAMME="$run/bin" TV_REGLAGES_MACHINE="$run/machine" TV_REGLAGES_UTILISATEUR="$run/utilisateur" \
    XDG_RUNTIME_DIR="$run/xdg" "$build/bin/torvendalique_serveur_http" "${mode[@]}" > >(tee "$run/serveur.log") 2>&1 &
serveur=$!
pids+=($serveur)

# Until the base is published or the program ends: the ceiling only guards against a program that hangs.
attente=300
[ "$fenetre" = 1 ] && attente=600
for _ in $(seq $((attente * 10))); do
    grep -q 'EnEdition' "$run/serveur.log" 2>/dev/null && break
    kill -0 "$serveur" 2>/dev/null || break
    sleep 0.1
done
echo
if grep -q 'EnEdition' "$run/serveur.log"; then
    echo "Publishing $(basename "$base" .flux) from the test peer (127.0.0.1:$port_peer, control port $controle)."
    echo "Web spaces:  http://127.0.0.1:$http/   (enseignant, etudiant, invite; published on $adresse)"
    if [ "$large" = 0 ]; then
        echo "Teachers' space: MARTIN / martin2024, DURAND / durand, PETIT / petit; the tab Salles: salles"
    fi
elif ! kill -0 "$serveur" 2>/dev/null; then
    echo "The server stopped before publishing; see $run/serveur.log" >&2
else
    echo "The server is not publishing after $attente s (last state: $(grep -o "Etat client : .*" "$run/serveur.log" | tail -1)); see $run/serveur.log" >&2
fi
echo "Test peer commands: printf 'help\\n' | nc -w 1 127.0.0.1 $controle     Ctrl+C stops."
set +e
wait "$serveur"
exit $?
