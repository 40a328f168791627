#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that are missing, then the browser
# client's npm packages from its lock file.
# This is the one list of the project's packages: a change that first uses a package adds it here.
# Packages given as arguments are installed too (tools run by hand, such as the fuzzer's compiler).
set -euo pipefail

packages=(
    cmake
    ninja-build
    g++
    pkg-config
    googletest
    libgtest-dev
    libgmock-dev
    libbenchmark-dev
    libicu-dev
    libpugixml-dev
    libxslt1-dev
    qt6-base-dev
    libxcb1-dev
    libssl-dev
    zlib1g-dev
    chromium
    xvfb
    x11-apps
    openbox
    xsltproc
    lld
    clang
    libclang-rt-14-dev
    python3
    fonts-liberation2
    netcat-openbsd
    "$@"
)
# Benchmark dependencies (scripts/bench.sh sets TV_BENCH_DEPS=1; the build and the tests do without them).
if [ "${TV_BENCH_DEPS:-0}" = 1 ]; then
    packages+=(libsqlite3-dev)
fi

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

# Node.js and npm bundle and test the browser client: the machine's own when present, else Debian's.
if ! command -v node >/dev/null 2>&1 || ! command -v npm >/dev/null 2>&1; then
    missing+=(nodejs npm)
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# apt-get that waits for the package lock: a new machine's automatic updates may hold it for minutes. apt
# waits for dpkg's lock itself (DPkg::Lock::Timeout) but not for the package lists' lock, which `update`
# takes: that refusal is tried again until the same ten minutes have passed. Says once that it waits.
apt_attendant() {
    local deadline=$((SECONDS + 600)) said=0 log status
    log="$(mktemp)"
    while :; do
        set +e
        $SUDO apt-get -o DPkg::Lock::Timeout=600 "$@" 2>&1 | tee "$log"
        status=${PIPESTATUS[0]}
        set -e
        if [ "$status" -eq 0 ]; then
            rm -f "$log"
            return 0
        fi
        if grep -q -e "Could not get lock" -e "Unable to lock" "$log" && [ "$SECONDS" -lt "$deadline" ]; then
            if [ "$said" = 0 ]; then
                echo "Another apt or dpkg holds the package lock: waiting for it (at most 10 minutes)..."
                said=1
            fi
            sleep 5
            continue
        fi
        rm -f "$log"
        return "$status"
    done
}

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt_attendant update -q
    apt_attendant install -y -q --no-install-recommends "${missing[@]}"
fi

# The browser client's packages, exactly as its lock file records them (again only when the lock file
# changed since the last install).
web="$(cd "$(dirname "$0")/.." && pwd)/resources/web"
if [ ! -f "$web/node_modules/.package-lock.json" ] || [ "$web/package-lock.json" -nt "$web/node_modules/.package-lock.json" ]; then
    (cd "$web" && npm ci --no-audit --no-fund --loglevel=error)
fi
