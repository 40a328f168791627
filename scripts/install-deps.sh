#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, and only those that are missing.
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
    qt6-base-dev
    libssl-dev
    zlib1g-dev
    chromium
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

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
