# Shared by the by-hand load tests (sourced, never run): a work folder cleaned at exit, and the database-server
# test peer with the server headless against it, in a program folder of their own, as scripts/run.sh starts
# them, and the build they run. Needs $root (the checkout) and $build (the build folder holding the test peer).

# shellcheck source=scripts/banc_nginx.sh
. "$root/scripts/banc_nginx.sh"

# banc_construire [--echelle] [TARGET...]
# Configures $build in release mode when it is not yet, builds the server, the test peer, the sample writer,
# the sample base and the web files (and the TARGETs), and with --echelle writes the large synthetic base
# into $build/echelle when it is not there.
banc_construire() {
    local echelle=0
    if [ "${1:-}" = --echelle ]; then
        echelle=1
        shift
    fi
    [ -f "$build/CMakeCache.txt" ] ||
        cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF >/dev/null
    cmake --build "$build" --parallel "${TV_JOBS:-2}" --target torvendalique_serveur_http dbpeer_programme \
        basegen_programme basegen_demo tv_wwwroot "$@" >/dev/null
    if [ "$echelle" = 1 ] && [ ! -f "$build/echelle/ECHELLE.flux" ]; then
        echo "Writing the large synthetic base into $build/echelle ..."
        "$build/tools/basegen/basegen" --echelle 1 --sortie "$build/echelle" \
            --chaines "$root/resources/modules/fr/CHAINES.xml" >/dev/null
    fi
}

# A work folder $travail named after $1; the processes listed in $pids are stopped and the folder removed at
# exit.
banc_travail() {
    travail="$(mktemp -d "/tmp/$1_XXXXXX")"
    pids=()
    trap banc_nettoyer EXIT INT TERM
}
banc_nettoyer() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}

# banc_demarrer BASE USERS PORT ITEMS [LAUNCHER...]
# Starts the test peer with the base BASE and the users USERS (through the words of the array banc_lanceur_pair
# when set, e.g. taskset), then the server program ($TV_SERVEUR or the build's, with its translation files and
# wwwroot folder linked beside it) in $travail/run, its "parametreNet.txt" holding its HTTP port (the first
# free loopback port from PORT) and the items ITEMS, through the words LAUNCHER (taskset, nice...) and with the
# environment of the array banc_env (VAR=value words). Waits for the base to be published and the port to
# answer. Sets run, programme, port_nous and serveur (its process); both processes are in $pids.
banc_demarrer() {
    local base="$1" users="$2" depuis="$3" elements="$4" ligne port_peer
    shift 4
    run="$travail/run"
    mkdir -p "$run/bin" "$run/machine" "$run/utilisateur" "$run/xdg"
    chmod 700 "$run/xdg"
    programme="${TV_SERVEUR:-$build/bin/torvendalique_serveur_http}"
    for f in Traduction-fr.rcc Config.lng wwwroot; do ln -s "$(dirname "$programme")/$f" "$run/bin/$f"; done
    ${banc_lanceur_pair[@]+"${banc_lanceur_pair[@]}"} "$build/tools/dbpeer/dbpeer" --port 0 --base "$base" \
        --users "$users" >"$run/dbpeer.out" 2>"$run/dbpeer.log" &
    pids+=($!)
    for _ in $(seq 100); do grep -q '^LISTENING' "$run/dbpeer.out" 2>/dev/null && break; sleep 0.1; done
    ligne="$(grep '^LISTENING' "$run/dbpeer.out")" ||
        { echo "the test peer did not start" >&2; cat "$run/dbpeer.log" >&2; exit 1; }
    port_peer="$(sed -E 's/.*port=([0-9]+).*/\1/' <<<"$ligne")"
    cat >"$run/machine/Reglages.ini" <<INI
[Software]
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=127.0.0.1
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur=$port_peer
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Delai%20Reconnexion=5
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Derniere%20Sauvegarde=01/01/2030 00:00:00
INI
    port_nous="$(port_libre "$depuis")"
    printf 'version1.0;STRING:Port:%s;%s\r\n' "$port_nous" "$elements" >"$run/bin/parametreNet.txt"
    env ${banc_env[@]+"${banc_env[@]}"} TV_DOSSIER_PROGRAMME="$run/bin" TV_REGLAGES_MACHINE="$run/machine" \
        TV_REGLAGES_UTILISATEUR="$run/utilisateur" XDG_RUNTIME_DIR="$run/xdg" \
        "$@" "$programme" --sans-fenetre >"$run/serveur.log" 2>&1 &
    serveur=$!
    pids+=($serveur)
    for _ in $(seq 1200); do grep -q 'EnEdition' "$run/serveur.log" 2>/dev/null && break; sleep 0.1; done
    grep -q 'EnEdition' "$run/serveur.log" ||
        { echo "the server is not publishing; the end of its log:" >&2; tail -20 "$run/serveur.log" >&2; exit 1; }
    for _ in $(seq 100); do (echo >"/dev/tcp/127.0.0.1/$port_nous") 2>/dev/null && break; sleep 0.1; done
}
