#!/usr/bin/env bash
# Slow but steady readers of large answers, and a reader that never reads, by hand (never part of the tests).
#
#   scripts/bench_http_lecteurs_lents.sh [rates in KB/s] [segment[/buffer]]    (defaults "50 10 2", 1460)
#
# Starts the database-server test peer with the large synthetic base and the server headless against it, as
# scripts/run.sh --large does (default limits: a send deadline of two minutes). Then, all at once, for each rate: a
# client that reads the students' export (about 5 MB, the largest answer) at that rate and one that reads the
# teachers' list (about 0.5 MB) at that rate, each on a connection whose segments are at most SEGMENT bytes
# (1460, Ethernet's; 0: the loopback's 64 KiB, whose window opens by 64 KiB at a time, every 32 s for a
# reader of 2 KB/s) and, with /BUFFER, a receive buffer of BUFFER bytes (a peer behind a slow link: its
# system holds little unread; with the system's 128 KiB, a reader's system shows its progress only once the
# reader has drained most of it, over 10 s for a reader under about 13 KB/s), and a client that asks the
# export and reads nothing. Prints for each reader whether
# its answer came whole, its time and mean rate, when the server dropped the non-reader, and the lines the
# server journaled meanwhile. A reader stops after its answer's length / rate + 120 s: 2 KB/s on the export
# takes about 42 minutes.
# Environment:
#   TV_BUILD        the build folder (default build/release, built here when missing)
#   TV_SERVEUR      the server program to measure (default the build's), with its translation files and
#                   wwwroot folder beside it: a before/after comparison on the same machine state
#   TV_EXPORT_MAX   when set, only readers of the teachers' list at rates under it (KB/s), and of the export at
#                   the others: a shorter run
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
debits="${1:-50 10 2}"
segment="${2:-1460}"
build="${TV_BUILD:-$root/build/release}"
# shellcheck source=scripts/banc_serveur.sh
. "$root/scripts/banc_serveur.sh"
banc_construire --echelle
banc_travail bench_http_lecteurs_lents
banc_demarrer "$build/echelle/ECHELLE.flux" "$build/sample/DEMO.scenario.json" 28580 ''

requete='/emploidutemps?nomdefonction=FonctionExportListeDeRessourcePourRequeteDirecteEmploiDuTemps&RequeteDirectePourEmploiDuTempsXSLT='
export_eleves="${requete}1"
liste_enseignants="${requete}2"
clients=()
for d in $debits; do
    octets=$((d * 1000))
    if [ -z "${TV_EXPORT_MAX:-}" ] || [ "$d" -ge "$TV_EXPORT_MAX" ]; then
        clients+=("export_${d}KB/s=$export_eleves@$octets")
    fi
    clients+=("list_${d}KB/s=$liste_enseignants@$octets")
done
clients+=("muet=$export_eleves")
echo "server $(basename "$(dirname "$programme")")/$(basename "$programme"), segment ${segment:-system} bytes"
python3 "$root/scripts/bench_http_lecteurs_lents.py" "$port_nous" "$segment" "${clients[@]}"
echo "lines of the errors journal:"
cat "$run/bin/journaux/Erreurs/"*.log 2>/dev/null | iconv -f CP1252 -t UTF-8 | sed 's/^/  /' || echo "  none"
