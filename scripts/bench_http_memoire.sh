#!/usr/bin/env bash
# Clients that ask the largest answer and never read it, the server's memory and the other clients' waits
# meanwhile, by hand (never part of the tests).
#
#   scripts/bench_http_memoire.sh [flood sizes] [bounds in MiB] [seconds]    (defaults "50 200", "256 0", 25)
#
# For each bound (the setting MemoireReponsesEnAttente; 0: none), starts the database-server test peer with
# the large synthetic base and the server headless against it, as scripts/run.sh --large does, on the
# server's cores (TV_BENCH_COEURS, default "2,3"; the clients on TV_BENCH_COEURS_CLIENTS, default "4-7").
# For each flood size: that many connections from 127.0.0.1 (the exports answer it alone) ask the students'
# export (about 5 MB, composed in memory) and read nothing for SECONDS (past the 10 s send deadline), then
# close (scripts/bench_http_memoire.py); meanwhile a probe from 127.0.0.3 (a new connection, a GET of the
# student page, the whole answer read, every 100 ms: scripts/bench_http_inondation.py) and a reader of the
# teachers' list at 50 KB/s (scripts/bench_http_lecteurs_lents.py). Prints the server's resident size
# before, at its highest during the flood and 5 s after it, how many connections it held, the probes' median
# and worst times, whether the reader got its list whole, and the count of journal lines of each kind.
# Then the churn (TV_CHURN, default "300 20 6"; empty: none): that many connections ask the teachers' list
# (about 0.5 MB: of the answers this script asks without a session, the list) and never read, with 20 more a second for SECONDS, while 6 readers
# on Ethernet-sized segments read the same list at 2 KB/s (then as fast as it comes): how many readers got
# their list whole, were refused (503) or cut, and the server's resident size. The exports answer 127.0.0.1
# alone, so the crowd comes from that address with the per-address cap off (ConnexionsParAdresse 0).
# Then the attack (TV_ATTAQUE, default "127.0.0.1 256 6"; empty: none): that many connections from each of
# the comma-separated addresses, with the system's default receive buffer, ask the students' export (more
# than the loopback's buffers take; it answers 127.0.0.1 alone) and never read for SECONDS, while the readers
# read the list at 2 KB/s from 127.0.0.1 (then as fast as it comes). Past the bound the waiting
# answers go on from temporary files: the lines print the server's resident size and the disk those files
# hold (at most, and 5 s after), how many readers got their list whole, were refused (503) or cut, and the
# journal's count of answers kept in memory for want of disk.
# Environment:
#   TV_BUILD        the build folder (default build/release, built here when missing)
#   TV_SERVEUR      the server program to measure (default the build's), with its translation files and
#                   wwwroot folder beside it
#   TV_BENCH_COEURS, TV_BENCH_COEURS_CLIENTS   the server's and the clients' cores, as taskset takes them
#   TV_CHURN        "NON-READERS PER-SECOND READERS" of the churn (empty: no churn)
#   TV_ATTAQUE      "ADDRESSES PER-ADDRESS READERS" of the attack (empty: no attack)
#   TV_BENCH_ELEMENTS  more settings items for the server ("CARDINAL:DisqueReponsesEnAttente:0;": nothing
#                   goes to disk, the former rule)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tailles="${1:-50 200}"
bornes="${2:-256 0}"
secondes="${3:-25}"
churn="${TV_CHURN-300 20 6}"
attaque="${TV_ATTAQUE-127.0.0.1 256 6}"
build="${TV_BUILD:-$root/build/release}"
# shellcheck source=scripts/banc_serveur.sh
. "$root/scripts/banc_serveur.sh"
banc_construire --echelle
coeurs="${TV_BENCH_COEURS:-2,3}"
clients="${TV_BENCH_COEURS_CLIENTS:-4-7}"
ulimit -n "$(ulimit -Hn)"

requete='/emploidutemps?nomdefonction=FonctionExportListeDeRessourcePourRequeteDirecteEmploiDuTemps&RequeteDirectePourEmploiDuTempsXSLT='
for borne in $bornes; do
    banc_travail bench_http_memoire
    banc_demarrer "$build/echelle/ECHELLE.flux" "$build/sample/DEMO.scenario.json" 28680 \
        "CARDINAL:MemoireReponsesEnAttente:$borne;CARDINAL:ConnexionsParAdresse:0;${TV_BENCH_ELEMENTS:-}" taskset -c "$coeurs"
    echo "bound $borne MiB (0: none), server on cores $coeurs, clients on $clients:"
    # Once composed, so that the first flood meets a server that has served it.
    curl -s -o /dev/null "http://127.0.0.1:$port_nous${requete}1"
    sleep 2
    for taille in $tailles; do
        taskset -c "$clients" python3 "$root/scripts/bench_http_memoire.py" "$port_nous" 127.0.0.1 "$taille" \
            "${requete}1" "$secondes" "$serveur" &
        flot=$!
        sleep 1
        taskset -c "$clients" python3 "$root/scripts/bench_http_inondation.py" sonder "$port_nous" 127.0.0.3 \
            100 /etudiant $((secondes - 6)) &
        sonde=$!
        taskset -c "$clients" python3 "$root/scripts/bench_http_lecteurs_lents.py" "$port_nous" 1460 \
            "list_50KB/s=${requete}2@50000"
        wait "$sonde" "$flot"
        sleep 5
        echo "  RSS 5 s after the flood: $(python3 "$root/scripts/bench_http_memoire.py" rss "$serveur") MB"
    done
    if [ -n "$churn" ]; then
        read -r muets_churn par_seconde lecteurs_churn <<<"$churn"
        liste="${requete}2"
        taskset -c "$clients" python3 "$root/scripts/bench_http_memoire.py" churn "$port_nous" 127.0.0.1 \
            "$muets_churn" "$par_seconde" "$liste" "$secondes" "$serveur" &
        flot=$!
        sleep 1
        taskset -c "$clients" python3 "$root/scripts/bench_http_memoire.py" lecteurs "$port_nous" \
            "$lecteurs_churn" "$liste" 2000 $((secondes - 1))
        wait "$flot"
        sleep 5
        echo "  RSS 5 s after the churn: $(python3 "$root/scripts/bench_http_memoire.py" rss "$serveur") MB"
    fi
    if [ -n "$attaque" ]; then
        read -r sources par_source lecteurs_attaque <<<"$attaque"
        liste="${requete}2"
        taskset -c "$clients" python3 "$root/scripts/bench_http_memoire.py" attaque "$port_nous" "$sources" \
            "$par_source" "${requete}1" "$secondes" "$serveur" &
        flot=$!
        sleep 2
        taskset -c "$clients" python3 "$root/scripts/bench_http_memoire.py" lecteurs "$port_nous" \
            "$lecteurs_attaque" "$liste" 2000 $((secondes - 2))
        wait "$flot"
        sleep 5
        echo "  5 s after the attack: RSS $(python3 "$root/scripts/bench_http_memoire.py" rss "$serveur") MB," \
            "answer files $(python3 "$root/scripts/bench_http_memoire.py" disque "$serveur") MB"
    fi
    erreurs="$(cat "$run/bin/journaux/Erreurs/"*.log 2>/dev/null || true)"
    # The journal is in Windows-1252: its accented letters are matched by any byte.
    echo "  journal lines: $(LC_ALL=C grep -ac 'plafond de m.moire' <<<"$erreurs" || true) dropped at the memory bound," \
        "$(LC_ALL=C grep -ac "lai d..criture" <<<"$erreurs" || true) at the send deadline," \
        "$(LC_ALL=C grep -ac 'refus.e au plafond de m.moire' <<<"$erreurs" || true) answers refused (503)," \
        "$(LC_ALL=C grep -ac 'gard.e en m.moire' <<<"$erreurs" || true) kept in memory for want of disk," \
        "$(grep -ac 'omise' <<<"$erreurs" || true) summaries"
    grep -a -m3 -E 'plafond|omise' <<<"$erreurs" | iconv -f CP1252 -t UTF-8 | sed 's/^/    /' || true
    banc_nettoyer
    trap - EXIT INT TERM
done
