#!/usr/bin/env bash
# Load test of the HTTP server against nginx on the loopback, by hand (never part of the tests).
#
#   scripts/bench_http.sh [seconds per run]      (default 10)
#
# Both servers serve the same temporary folder: nginx with one worker process and its access log off, ours
# through bench/serveur_http_dossier (built in release). wrk runs with 2 threads and 64 connections on a
# 2.7 KB and a 100 KB file, once with "Connection: keep-alive" and once with wrk's default request, which
# carries no Connection header: the HTTP server then closes after each answer (its keep-alive rule), while
# nginx keeps HTTP/1.1 connections open. Prints requests/s and the 99th percentile of latency of each run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
duree="${1:-10}"
"$root/scripts/install-deps.sh" wrk nginx-light

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF -DTV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 3 --target serveur_http_dossier

travail="$(mktemp -d /tmp/bench_http_XXXXXX)"
pids=()
nettoyer() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

mkdir -p "$travail/www" "$travail/nginx/logs"
head -c 2765 /dev/urandom | base64 -w 76 | head -c 2765 >"$travail/www/petit.htm"
head -c 102400 /dev/urandom >"$travail/www/grand.bin"
# nginx's worker may run under another user (when started by root): everything readable.
chmod -R a+rX "$travail"

# A loopback port nobody listens on, from $1 up.
port_libre() {
    local p="$1"
    while (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
    echo "$p"
}
port_nginx="$(port_libre 28080)"
port_http="$(port_libre $((port_nginx + 1)))"

cat >"$travail/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $travail/nginx/nginx.pid;
error_log $travail/nginx/logs/error.log warn;
events { worker_connections 1024; }
http {
    access_log off;
    sendfile on;
    tcp_nopush on;
    keepalive_requests 1000000;
    client_body_temp_path $travail/nginx/body;
    proxy_temp_path $travail/nginx/proxy;
    fastcgi_temp_path $travail/nginx/fastcgi;
    uwsgi_temp_path $travail/nginx/uwsgi;
    scgi_temp_path $travail/nginx/scgi;
    types { text/html htm; application/binary bin; }
    server {
        listen 127.0.0.1:$port_nginx;
        root $travail/www;
    }
}
CONF
/usr/sbin/nginx -p "$travail/nginx" -e "$travail/nginx/logs/error.log" -c "$travail/nginx/nginx.conf" &
pids+=($!)
"$build/bench/serveur_http_dossier" "$travail/www" "$port_http" >/dev/null &
pids+=($!)
sleep 1

mesurer() {  # name port file label wrk-args...
    local nom="$1" port="$2" fichier="$3" libelle="$4"
    shift 4
    local sortie
    sortie="$(wrk -t2 -c64 -d"${duree}s" --latency "$@" "http://127.0.0.1:$port/$fichier")"
    local rps p99 erreurs
    rps="$(awk '/Requests\/sec/ {print $2}' <<<"$sortie")"
    p99="$(awk '$1 == "99%" {print $2}' <<<"$sortie")"
    erreurs="$(awk '/Non-2xx|Socket errors/ {printf "%s ", $0}' <<<"$sortie")"
    printf '%-8s %-10s %-11s %12s %10s  %s\n' "$nom" "$fichier" "$libelle" "$rps" "$p99" "$erreurs"
}

printf '%-8s %-10s %-11s %12s %10s\n' server file connection requests/s p99
for fichier in petit.htm grand.bin; do
    for ka in keep-alive none; do
        for serveur in nginx http; do
            port="$port_nginx"
            [ "$serveur" = http ] && port="$port_http"
            if [ "$ka" = keep-alive ]; then
                mesurer "$serveur" "$port" "$fichier" keep-alive -H "Connection: keep-alive"
            else
                mesurer "$serveur" "$port" "$fichier" none
            fi
        done
    done
done
