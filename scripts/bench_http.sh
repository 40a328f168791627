#!/usr/bin/env bash
# Load test of the HTTP server against nginx on the loopback, by hand (never part of the tests).
#
#   scripts/bench_http.sh [--service] [seconds per run]      (default 10)
#
# Both servers serve the same temporary folder in the same run, with wrk (2 threads, 64 connections) on a
# 2.7 KB and a 100 KB file, once with "Connection: keep-alive" and once with wrk's default request, which
# carries no Connection header: our server then closes after each answer (its keep-alive rule), while nginx
# keeps HTTP/1.1 connections open. Prints requests/s and the 99th percentile of latency of each run, and the
# ratio of ours to nginx's.
#
# Without --service: nginx with one worker and its access log off against bench/serveur_http_dossier, the
# bare HTTP server. With --service: nginx writing its access log to a file against bench/service_web_dossier,
# the web service, where every request passes the path whitelist and writes its event-journal line.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
service=0
if [ "${1:-}" = --service ]; then
    service=1
    shift
fi
duree="${1:-10}"
"$root/scripts/install-deps.sh" wrk nginx-light

cible=serveur_http_dossier
[ "$service" = 1 ] && cible=service_web_dossier
build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF -DTV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 3 --target "$cible"

travail="$(mktemp -d /tmp/bench_http_XXXXXX)"
pids=()
nettoyer() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

# The small file sits under css/, a folder the web service's whitelist opens.
mkdir -p "$travail/www/css" "$travail/nginx/logs" "$travail/programme"
head -c 2765 /dev/urandom | base64 -w 76 | head -c 2765 >"$travail/www/css/petit.htm"
head -c 102400 /dev/urandom >"$travail/www/grand.bin"
# nginx's worker may run under another user (when started by root): everything readable and its log writable.
chmod -R a+rwX "$travail"

# shellcheck source=scripts/banc_nginx.sh
. "$root/scripts/banc_nginx.sh"
port_nginx="$(port_libre 28080)"
port_nous="$(port_libre $((port_nginx + 1)))"

journal_nginx="access_log off;"
[ "$service" = 1 ] && journal_nginx="access_log $travail/nginx/logs/access.log;"
ecrire_conf_nginx "$travail" "$port_nginx" "$journal_nginx" "text/html htm; application/binary bin;"
/usr/sbin/nginx -p "$travail/nginx" -e "$travail/nginx/logs/error.log" -c "$travail/nginx/nginx.conf" &
pids+=($!)
if [ "$service" = 1 ]; then
    "$build/bench/service_web_dossier" "$travail/www" "$port_nous" "$travail/programme" >/dev/null &
else
    "$build/bench/serveur_http_dossier" "$travail/www" "$port_nous" >/dev/null &
fi
pids+=($!)
sleep 1

mesurer() {  # port file wrk-args... -> "requests/s p99"
    local port="$1" fichier="$2"
    shift 2
    wrk -t2 -c64 -d"${duree}s" --latency "$@" "http://127.0.0.1:$port/$fichier" |
        awk '/Requests\/sec/ {r = $2} $1 == "99%" {p = $2} END {print r, p}'
}

printf '%-10s %-11s %14s %10s %14s %10s %7s\n' file connection nginx-req/s p99 ours-req/s p99 ratio
for fichier in css/petit.htm grand.bin; do
    for mode in keep-alive none; do
        args=()
        [ "$mode" = keep-alive ] && args=(-H "Connection: keep-alive")
        read -r n np <<<"$(mesurer "$port_nginx" "$fichier" "${args[@]}")"
        read -r s sp <<<"$(mesurer "$port_nous" "$fichier" "${args[@]}")"
        printf '%-10s %-11s %14s %10s %14s %10s %6.0f%%\n' "$(basename "$fichier")" "$mode" "$n" "$np" "$s" "$sp" \
            "$(awk -v a="$s" -v b="$n" 'BEGIN {print (b > 0 ? 100 * a / b : 0)}')"
    done
done
if [ "$service" = 1 ]; then
    echo "journal lines written: $(cat "$travail"/programme/journaux/evenements/*.log | grep -c '^<SCRIPT>AjouterEvenement')"
    echo "nginx access log lines: $(wc -l <"$travail/nginx/logs/access.log")"
fi
