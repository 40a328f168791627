#!/usr/bin/env bash
# By-hand measure of a start with a large "parametreNet.txt": the server program headless (no database server
# answers: it only has to start), in a program folder of its own, with a settings file of N lines that do not
# read as written. For each case it prints the time from the launch to the first state line of the log
# ("Etat client"), the lines of the program's log and of the errors journal (journaux/Erreurs) that name the
# file, and the journal's size. Not a test: figures to compare two builds on one machine.
#   scripts/bench_parametres_http.sh [PROGRAM] [LINES...]
# PROGRAM: the server program (default build/release/bin/torvendalique_serveur_http, else build/ci's), its
# translation files and wwwroot folder beside it. LINES: the line counts (default 10000 100000 350000; 350,000
# lines pass the 4-MiB reading cap). Two kinds of lines: "junk" (no item, no final ";") and "item" (an item
# "STRING:Cle<n>:v" without its final ";").
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# shellcheck source=scripts/banc_nginx.sh
. "$root/scripts/banc_nginx.sh"
programme="${1:-}"
[ $# -gt 0 ] && shift
if [ -z "$programme" ]; then
    programme="$root/build/release/bin/torvendalique_serveur_http"
    [ -x "$programme" ] || programme="$root/build/ci/bin/torvendalique_serveur_http"
fi
[ -x "$programme" ] || { echo "no server program: $programme" >&2; exit 2; }
programme="$(realpath "$programme")"
comptes=("$@")
[ ${#comptes[@]} -gt 0 ] || comptes=(10000 100000 350000)

travail="$(mktemp -d /tmp/bench_parametres_XXXXXX)"
serveur=""
nettoyer() {
    [ -n "$serveur" ] && kill "$serveur" 2>/dev/null && wait "$serveur" 2>/dev/null
    rm -rf "$travail"
}
trap nettoyer EXIT INT TERM

# The settings file: the version line with the HTTP port (a free loopback port: the port must be 1 to 65535,
# else the program stops at start), then N lines of the kind.
ecrire_fichier() {
    local genre="$1" n="$2" fichier="$3"
    {
        printf 'version1.0;STRING:Port:%s;\r\n' "$(port_libre 28080)"
        if [ "$genre" = junk ]; then
            awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "junk-%06d\r\n", i }'
        else
            awk -v n="$n" 'BEGIN { for (i = 0; i < n; i++) printf "STRING:Cle%06d:v\r\n", i }'
        fi
    } >"$fichier"
}

printf '%-6s %8s %10s %9s %8s %9s %12s\n' kind lines "file (B)" "start (s)" "log" "journal" "journal (B)"
for genre in junk item; do
    for n in "${comptes[@]}"; do
        run="$travail/$genre-$n"
        mkdir -p "$run/bin" "$run/machine" "$run/utilisateur" "$run/xdg"
        chmod 700 "$run/xdg"
        for f in Traduction-fr.rcc Config.lng wwwroot; do ln -s "$(dirname "$programme")/$f" "$run/bin/$f"; done
        # A database server that never answers (port 9, discard, closed on the loopback) and a long retry.
        cat >"$run/machine/Reglages.ini" <<INI
[Software]
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Adresse%20IP%20du%20Serveur=127.0.0.1
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Port%20TCP%20du%20Serveur=9
Ombrelys\\Torvendalique\\Serveur%20Http\\Connexion\\Delai%20Reconnexion=300
INI
        ecrire_fichier "$genre" "$n" "$run/bin/parametreNet.txt"
        taille=$(stat -c %s "$run/bin/parametreNet.txt")
        debut=$(date +%s.%N)
        TV_DOSSIER_PROGRAMME="$run/bin" TV_REGLAGES_MACHINE="$run/machine" \
            TV_REGLAGES_UTILISATEUR="$run/utilisateur" XDG_RUNTIME_DIR="$run/xdg" \
            "$programme" --sans-fenetre >"$run/serveur.log" 2>&1 &
        serveur=$!
        fin=""
        for _ in $(seq 6000); do
            if grep -q 'Etat client' "$run/serveur.log" 2>/dev/null; then fin=$(date +%s.%N); break; fi
            kill -0 "$serveur" 2>/dev/null || break
            sleep 0.02
        done
        kill "$serveur" 2>/dev/null || true
        wait "$serveur" 2>/dev/null || true
        serveur=""
        if [ -z "$fin" ]; then
            echo "$genre $n: no state line within 120 s; the end of the log:" >&2
            tail -5 "$run/serveur.log" >&2
            continue
        fi
        journal=0
        octets=0
        if compgen -G "$run/bin/journaux/Erreurs/*.log" >/dev/null; then
            journal=$(cat "$run/bin/journaux/Erreurs/"*.log | grep -c 'parametreNet.txt' || true)
            octets=$(cat "$run/bin/journaux/Erreurs/"*.log | wc -c)
        fi
        log=$(grep -c 'parametreNet.txt' "$run/serveur.log" || true)
        printf '%-6s %8s %10s %9.2f %8s %9s %12s\n' "$genre" "$n" "$taille" \
            "$(awk -v a="$debut" -v b="$fin" 'BEGIN { print b - a }')" "$log" "$journal" "$octets"
        rm -rf "$run"
    done
done
