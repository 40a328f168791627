# Shared by the by-hand load tests (sourced, never run): a free loopback port, and the configuration of the
# nginx that stands beside our server in the same run.

# A loopback port nobody listens on, from $1 up.
port_libre() {
    local p="$1"
    while (echo >"/dev/tcp/127.0.0.1/$p") 2>/dev/null; do p=$((p + 1)); done
    echo "$p"
}

# Writes $1/nginx/nginx.conf: one worker in the foreground, serving $1/www on 127.0.0.1:$2 with keep-alive,
# the access-log line $3 ("access_log off;" or a file) and the types block $4.
ecrire_conf_nginx() {
    local travail="$1" port="$2" journal="$3" types="$4"
    mkdir -p "$travail/nginx/logs"
    cat >"$travail/nginx/nginx.conf" <<CONF
worker_processes 1;
daemon off;
pid $travail/nginx/nginx.pid;
error_log $travail/nginx/logs/error.log warn;
events { worker_connections 1024; }
http {
    $journal
    sendfile on;
    tcp_nopush on;
    keepalive_requests 1000000;
    client_body_temp_path $travail/nginx/body;
    proxy_temp_path $travail/nginx/proxy;
    fastcgi_temp_path $travail/nginx/fastcgi;
    uwsgi_temp_path $travail/nginx/uwsgi;
    scgi_temp_path $travail/nginx/scgi;
    types { $types }
    server {
        listen 127.0.0.1:$port;
        root $travail/www;
    }
}
CONF
}
