#!/usr/bin/env bash
# Load test of the web service against nginx on the loopback, by hand (never part of the tests).
#
#   scripts/bench_service_web.sh [seconds per run]      (default 10)
#
# Both servers serve the same temporary folder in the same run: nginx with one worker process writing its
# access log to a file, ours through bench/service_web_dossier (built in release): every request passes the
# path whitelist and writes its event-journal line (the day's file is opened, appended to and closed for
# each request). wrk runs with 2 threads and 64 connections on a 2.7 KB and a 100 KB file, with
# "Connection: keep-alive" and with wrk's default request (no Connection header: our server then closes
# after each answer, while nginx keeps HTTP/1.1 connections open). Prints requests/s of each run and the
# ratio of ours to nginx's.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
duree="${1:-10}"
"$root/scripts/install-deps.sh" wrk nginx-light

build="$root/build/release"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTV_SANITIZE=OFF -DTV_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel 3 --target service_web_dossier

travail="$(mktemp -d /tmp/bench_service_web_XXXXXX)"
pids=()
nettoyer() {
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$travail"
}
trap nettoyer EXIT

mkdir -p "$travail/www/css" "$travail/nginx/logs" "$travail/programme"
head -c 2765 /dev/urandom | base64 -w 76 | head -c 2765 >"$travail/www/css/petit.htm"
head -c 102400 /dev/urandom >"$travail/www/grand.bin"
chmod -R a+rwX "$travail"

port_libre() {
    local p="$1"
    while (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
    echo "$p"
}
port_nginx="$(port_libre 28180)"
port_service="$(port_libre $((port_nginx + 1)))"

cat >"$travail/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $travail/nginx/nginx.pid;
error_log $travail/nginx/logs/error.log warn;
events { worker_connections 1024; }
http {
    access_log $travail/nginx/logs/access.log;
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
"$build/bench/service_web_dossier" "$travail/www" "$port_service" "$travail/programme" >/dev/null &
pids+=($!)
sleep 1

rps() {  # port file wrk-args...
    local port="$1" fichier="$2"
    shift 2
    wrk -t2 -c64 -d"${duree}s" "$@" "http://127.0.0.1:$port/$fichier" | awk '/Requests\/sec/ {print $2}'
}

printf "%-10s %-12s %14s %14s %8s\n" "file" "connection" "nginx req/s" "service req/s" "ratio"
for fichier in css/petit.htm grand.bin; do
    for mode in keep-alive default; do
        args=()
        if [ "$mode" = keep-alive ]; then args=(-H "Connection: keep-alive"); fi
        n="$(rps "$port_nginx" "$fichier" "${args[@]}")"
        s="$(rps "$port_service" "$fichier" "${args[@]}")"
        printf "%-10s %-12s %14s %14s %7.0f%%\n" "$(basename "$fichier")" "$mode" "$n" "$s" \
            "$(awk -v a="$s" -v b="$n" 'BEGIN {print (b > 0 ? 100 * a / b : 0)}')"
    done
done
echo "journal lines written: $(grep -c '^<SCRIPT>AjouterEvenement' "$travail"/programme/journaux/evenements/*.log)"
echo "nginx access log lines: $(wc -l <"$travail/nginx/logs/access.log")"
