#!/usr/bin/env bash
# Load test of the XML function calls of the web spaces against nginx on the loopback, by hand (never part of
# the tests).
#
#   scripts/bench_http_session.sh [seconds per run] [display kind]      (defaults 10 and 0)
#
# Builds in release (build/release), starts the database-server test peer with the large synthetic base and
# the server headless against it in a temporary program folder (as scripts/run.sh --large does; journals on,
# as by default), waits for publication, picks the teacher with the most courses in week 10 and codes the
# request of that week once ("FonctionEmploiDuTemps", the display kind the browser client shows first: 0, the
# simple list). It opens a session of the teachers' space per connection ("FonctionParametres", session 0: the
# server gives the slot and answers its "ChallengeBis"), and numbers each session's calls in advance: every
# call after the opening one carries a new order number enciphered with that challenge, since the server
# refuses a call it has already seen. Then wrk (one thread per keep-alive connection, 64 by default, on two
# cores of their own) posts each session's numbered calls through scripts/bench_http_session.lua to the
# server pinned to one core; the warm-up uses sessions of its own. One answer's bytes, saved to a file, are
# served by nginx (one worker, access log on, pinned to the same core) and wrk'd the same way in the same run.
#
# Prints answers/s, mean and 99th percentile latency of both, the CPU time each answer cost each server (all
# its threads; on a loaded machine steadier than the rate: 1e6 / that is the rate of one free core), the
# answer size, and checks that every answer of the run was a 200 carrying a timetable of the saved answer's
# size (not the error answer).
# Environment:
#   TV_SERVEUR      another build of the server program to measure in place of the one built here (a
#                   before/after comparison on the same machine state), with the translation files and the
#                   wwwroot folder of its build beside it
#   TV_BENCH_COEUR  the server's core (default drawn from 2-7; wrk and the test peer take three others)
#   TV_BENCH_COEURS the server's cores, a list as taskset takes it ("2,3,4,5"), in place of TV_BENCH_COEUR:
#                   how the answers scale with the cores its worker threads run on (nginx gets them too)
#   TV_JOBS         build jobs (default 2)
#   TV_CONNEXIONS   wrk connections (default 64)
#   TV_THREADS_APPELS  the server's worker threads of the function calls (ThreadsAppelsFonction; default: its
#                   own, one per processor)
#   TV_DEFLATE      when set, the requests ask for deflated answers as a browser does (the server's default
#                   setting deflates them; nginx serves its file as it is)
#   TV_DETAILS      when set, wrk's whole output is shown
#   (with perf installed, the server's instructions per answer are counted too)
#   TV_PERF         a file: the server's run is profiled into it (perf record -g, or the options in
#                   TV_PERF_OPTIONS)
#   TV_ATTENDRE     when set, everything is started, the wrk command printed, and the script waits for the
#                   server to stop instead of measuring (then counts the journal lines written)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
duree="${1:-10}"
affichage="${2:-0}"
semaine=10
connexions="${TV_CONNEXIONS:-64}"
"$root/scripts/install-deps.sh" wrk nginx-light curl >/dev/null

build="$root/build/release"
# shellcheck source=scripts/banc_serveur.sh
. "$root/scripts/banc_serveur.sh"
banc_construire --echelle requete_emploi_du_temps
base="$build/echelle/ECHELLE.flux"
users="$build/sample/DEMO.scenario.json"

# Cores: the server (and nginx in its turn) on one, wrk on two others, the test peer on a fourth.
coeurs=$(nproc)
[ "$coeurs" -ge 4 ] || { echo "bench_http_session.sh: needs 4 cores" >&2; exit 1; }
premier=2
[ "$coeurs" -ge 8 ] || premier=0
coeur="${TV_BENCH_COEURS:-${TV_BENCH_COEUR:-$((premier + RANDOM % (coeurs - premier)))}}"
autres=()
for ((c = premier; c < coeurs; c++)); do [[ ",$coeur," != *",$c,"* ]] && autres+=("$c"); done
[ "${#autres[@]}" -ge 2 ] || { echo "bench_http_session.sh: no two cores left for wrk" >&2; exit 1; }
coeurs_wrk="${autres[0]},${autres[1]}"
coeur_pair="${autres[2]:-${autres[0]}}"

banc_travail bench_http_session

# The test peer, then the server headless against it. Every client of the load test comes from the loopback:
# the per-address caps on connections and sessions are lifted.
banc_lanceur_pair=(taskset -c "$coeur_pair")
banc_env=(TV_HTTP_CONNEXIONS_PAR_ADRESSE=0)
banc_demarrer "$base" "$users" 28180 \
    "CARDINAL:SessionsParAdresse:0;${TV_THREADS_APPELS:+CARDINAL:ThreadsAppelsFonction:$TV_THREADS_APPELS;}" \
    taskset -c "$coeur"

# The teacher and the coded requests.
mapfile -t requete < <("$build/bench/requete_emploi_du_temps" "$base" "$travail/replique" "$semaine" "$affichage")
read -r enseignant cours <<<"${requete[0]}"
url="http://127.0.0.1:$port_nous/appelfonction"
# Opens a session of the teachers' space: prints its number and its "ChallengeBis".
ouvrir_session() {
    local statut numero challenge
    statut="$(curl -sS -o "$travail/parametres.txt" -w '%{http_code}' \
        -H 'Content-Type: application/x-www-form-urlencoded' --data "espace=0&utilisateur=&nomdefonction=FonctionParametres&parametre=${requete[1]}&session=0&numeroordrecommunication=${requete[4]}&cryptage=Controle" \
        "$url")"
    numero="$(sed -E 's/^([0-9]+)##.*/\1/' "$travail/parametres.txt")"
    if [ "$statut" != 200 ] || ! [[ "$numero" =~ ^[0-9]+$ ]] || [ "$numero" = 0 ]; then
        echo "no session was given (HTTP $statut): $(head -c 200 "$travail/parametres.txt")" >&2
        return 1
    fi
    challenge="$("$build/bench/requete_emploi_du_temps" --decoder "$travail/parametres.txt" |
        { grep -oE '<ChallengeBis[^>]*>(<!\[CDATA\[)?[A-Za-z0-9]+' || true; } | sed -E 's/.*[>[]//')"
    [ -n "$challenge" ] || { echo "session $numero answered no challenge" >&2; return 1; }
    echo "$numero $challenge"
}
# Opens one session per connection and numbers their calls: <folder>/<i>.txt as the wrk script reads them.
preparer_appels() {  # folder connections calls-per-connection
    local i numero challenge
    mkdir -p "$1"
    for ((i = 0; i < $2; i++)); do
        read -r numero challenge <<<"$(ouvrir_session)"
        [ -n "$challenge" ] || exit 1
        {
            echo "espace=0&utilisateur=&nomdefonction=FonctionEmploiDuTemps&parametre=${requete[2]}&session=$numero&cryptage=Controle&numeroordrecommunication="
            "$build/bench/requete_emploi_du_temps" --numeros "$challenge" "$3"
        } >"$1/$i.txt"
    done
}
# One call checked by hand: its answer is the timetable nginx serves.
read -r session challenge <<<"$(ouvrir_session)"
[ -n "$challenge" ] || exit 1
corps="espace=0&utilisateur=&nomdefonction=FonctionEmploiDuTemps&parametre=${requete[2]}&session=$session&cryptage=Controle&numeroordrecommunication="
printf '%s' "$corps" >"$travail/corps.txt"
mkdir -p "$travail/www"
statut="$(curl -sS -o "$travail/www/reponse.txt" -w '%{http_code}' -H 'Content-Type: application/x-www-form-urlencoded' \
    --data "$corps$("$build/bench/requete_emploi_du_temps" --numeros "$challenge" 1)" "$url")"
texte="$("$build/bench/requete_emploi_du_temps" --decoder "$travail/www/reponse.txt")" ||
    { echo "the answer is not a coded answer (HTTP $statut)" >&2; exit 1; }
seances="$({ grep -io '<cours[ >/]' || true; } <<<"$texte" | wc -l)"
if [ "$statut" != 200 ] || [ "$seances" -eq 0 ]; then
    echo "the answer is no timetable (HTTP $statut): $(head -c 300 <<<"$texte")" >&2
    exit 1
fi
# The numbered calls of the warm-up (2 s) and of the measured run, each on sessions of their own, with room
# for 1,000 answers a second on each connection.
preparer_appels "$travail/echauffement" "$connexions" 3000
preparer_appels "$travail/appels" "$connexions" $((duree * 1000 + 2000))
taille="$(stat -c %s "$travail/www/reponse.txt")"

# nginx: one worker, its access log on, serving the saved answer on the server's core.
mkdir -p "$travail/nginx/logs"
chmod -R a+rwX "$travail"
port_nginx="$(port_libre $((port_nous + 1)))"
ecrire_conf_nginx "$travail" "$port_nginx" "access_log $travail/nginx/logs/access.log;" "text/html txt;"
taskset -c "$coeur" /usr/sbin/nginx -p "$travail/nginx" -e "$travail/nginx/logs/error.log" \
    -c "$travail/nginx/nginx.conf" &
pids+=($!)
for _ in $(seq 50); do (echo >"/dev/tcp/127.0.0.1/$port_nginx") 2>/dev/null && break; sleep 0.1; done

lua="$root/scripts/bench_http_session.lua"
if [ -n "${TV_ATTENDRE:-}" ]; then
    echo "server pid $serveur at $url, nginx at http://127.0.0.1:$port_nginx/reponse.txt;"
    echo "  TV_APPELS_NUMEROTES=$travail/appels taskset -c $coeurs_wrk wrk -t$connexions -c$connexions -d10s" \
        "--latency -s $lua $url"
    echo "Ctrl+C stops."
    wait "$serveur" || true
    echo "the server stopped; event journal lines: $(cat "$run/bin/journaux/evenements/"*.log 2>/dev/null |
        grep -c '^<SCRIPT>AjouterEvenement' || true)"
    exit 0
fi
mesurer() {  # url threads [numbered-calls-folder] -> "answers/s mean p99 answers non-2xx bytes-per-answer"
    TV_APPELS_NUMEROTES="${3:-}" taskset -c "$coeurs_wrk" wrk -t"$2" -c"$connexions" -d"${duree}s" --latency \
        -s "$lua" "$1" -- "" "${TV_DEFLATE:+deflate}" | tee -a "$travail/wrk.txt" | awk '/Requests\/sec/ {r = $2} $1 == "Latency" && m == "" {m = $2} $1 == "99%" {p = $2}
             /^BILAN/ {n = $2; e = $3; o = $4} END {print r, m, p, n, e, o}'
}

echo "server core(s) $coeur, wrk cores $coeurs_wrk, test peer core $coeur_pair; $connexions keep-alive connections," \
    "a session and a wrk thread on each (nginx: 2 threads), ${duree}s per run"
echo "teacher $enseignant ($cours course relations in week $semaine), display kind $affichage," \
    "$seances courses in the answer; answer body $taille bytes, request body $(($(stat -c %s "$travail/corps.txt") + 74)) bytes"
# A short warm-up of ours, then the measured runs.
TV_APPELS_NUMEROTES="$travail/echauffement" taskset -c "$coeurs_wrk" wrk -t"$connexions" -c"$connexions" -d2s \
    -s "$lua" "$url" >/dev/null
# CPU time (user + system, in clock ticks) of a process and its threads: on a shared machine the time each
# answer costs is steadier than the rate.
tics() { awk '{print $14 + $15}' "/proc/$1/stat"; }
if [ -n "${TV_PERF:-}" ]; then
    perf record ${TV_PERF_OPTIONS:--g} -o "$TV_PERF" -p "$serveur" -- sleep "$duree" 2>/dev/null &
    profil=$!
fi
# Instructions are counted when perf can (they do not depend on the machine's load).
if [ -z "${TV_PERF:-}" ] && command -v perf >/dev/null; then
    perf stat -x, -e instructions -o "$travail/instructions.txt" -p "$serveur" -- sleep "$duree" 2>/dev/null &
    compteur=$!
fi
t0="$(tics "$serveur")"
read -r s sm sp sn se so <<<"$(mesurer "$url" "$connexions" "$travail/appels")"
t1="$(tics "$serveur")"
instructions=""
if [ -n "${compteur:-}" ]; then
    wait "$compteur" || true
    instructions="$(awk -F, -v n="$sn" '$3 == "instructions" && $1 ~ /^[0-9]+$/ && n > 0 {printf "%.0f", $1 / n}' \
        "$travail/instructions.txt" 2>/dev/null || true)"
fi
[ -n "${TV_PERF:-}" ] && wait "$profil"
travailleur="$(pgrep -P "$(cat "$travail/nginx/nginx.pid")" | head -1)"
u0="$(tics "$travailleur")"
read -r n nm np nn ne no <<<"$(mesurer "http://127.0.0.1:$port_nginx/reponse.txt" 2)"
u1="$(tics "$travailleur")"
hz="$(getconf CLK_TCK)"
cpu_s="$(awk -v a="$t0" -v b="$t1" -v n="$sn" -v h="$hz" 'BEGIN {printf "%.1f", (n > 0 ? (b - a) * 1e6 / h / n : 0)}')"
cpu_n="$(awk -v a="$u0" -v b="$u1" -v n="$nn" -v h="$hz" 'BEGIN {printf "%.1f", (n > 0 ? (b - a) * 1e6 / h / n : 0)}')"
printf '%-8s %12s %10s %10s %12s %9s %12s %14s\n' server answers/s mean p99 answers non-2xx bytes/answer \
    cpu-us/answer
printf '%-8s %12s %10s %10s %12s %9s %12s %14s\n' ours "$s" "$sm" "$sp" "$sn" "$se" "$so" "$cpu_s"
printf '%-8s %12s %10s %10s %12s %9s %12s %14s\n' nginx "$n" "$nm" "$np" "$nn" "$ne" "$no" "$cpu_n"
[ -n "${TV_DETAILS:-}" ] && cat "$travail/wrk.txt"
[ -n "$instructions" ] && echo "server instructions per answer: $instructions"
awk -v a="$s" -v b="$n" 'BEGIN {printf "ours/nginx %.0f%%\n", (b > 0 ? 100 * a / b : 0)}'

# Every answer a 200 of the timetable's size (the order number may add a block: 32 hexadecimal digits).
ok=1
if [ "$se" != 0 ]; then echo "FAILED: $se answers were not 200" >&2; ok=0; fi
# Deflated, a timetable still takes a good part of its size; the error answer takes a few hundred bytes.
awk -v o="$so" -v t="$taille" -v d="${TV_DEFLATE:-}" 'BEGIN {exit !(d != "" ? o >= t / 10 : o >= t && o <= t + 400)}' ||
    { echo "FAILED: $so bytes per answer for a body of $taille (error answers?)" >&2; ok=0; }
lignes="$(cat "$run/bin/journaux/evenements/"*.log 2>/dev/null | grep -c '^<SCRIPT>AjouterEvenement' || true)"
echo "event journal lines: $lignes; nginx access log lines: $(wc -l <"$travail/nginx/logs/access.log")"
awk -v r="$s" -v p="$sp" 'BEGIN {
    ms = p + 0; if (p ~ /us$/) ms /= 1000; else if (p ~ /[0-9]s$/ && p !~ /ms$/) ms *= 1000;
    printf "goal (>= 10000 answers/s, p99 <= 5 ms): %s\n", (r >= 10000 && ms <= 5 ? "met" : "not met") }'
[ "$ok" = 1 ]
