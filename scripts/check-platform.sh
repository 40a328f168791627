#!/usr/bin/env bash
# The platform boundary (README, "Layout"): outside src/platform, the library units of src/ include no
# operating-system header and call no system routine of the list below; src/platform holds each such call
# behind a small routine of its own. Test programs and fuzz entry points (files whose name holds "_test",
# "_qtest" (the window's tests) or "_fuzz") may use the system to build their fixtures (raw sockets as peers, resource limits, file modes)
# and are not checked.
#
#   scripts/check-platform.sh [source folder]     (default: src beside this script)
#
# Prints each offending line as file:line:text and exits 1 when there is one, 0 otherwise. Run by CTest as
# the test "platform_boundary" (src/platform/CMakeLists.txt).
set -euo pipefail
racine="${1:-$(cd "$(dirname "$0")/.." && pwd)/src}"
racine="${racine%/}"

# POSIX and Linux headers (the C and C++ standard headers stay allowed).
entetes='(sys|netinet|arpa|net|linux|asm|bits)/[^>]+|(unistd|fcntl|pwd|grp|strings|netdb|poll|dirent|dlfcn|'
entetes+='execinfo|ifaddrs|endian|byteswap|iconv|langinfo|syslog|spawn|sched|pthread|link|termios|semaphore|'
entetes+='mqueue|utime|glob|fnmatch|wordexp|libgen|err|malloc|elf|shadow|utmp|pty|resolv|cxxabi|unwind)\.h'
# System routines that would reach the system through a header another one brings in.
appels='strn?casecmp|gethostname|getaddrinfo|freeaddrinfo|getnameinfo|gethostbyname|getpwuid(_r)?|'
appels+='getpwnam(_r)?|sendfile|htonl|htons|ntohl|ntohs|inet_ntop|inet_pton|inet_aton|inet_addr|getservbyname|'
appels+='setsockopt|getsockopt|localtime_r|gmtime_r'

fichiers=()
while IFS= read -r -d '' f; do
    case "${f##*/}" in
        *_test* | *_qtest* | *_fuzz*) ;;
        *) fichiers+=("$f") ;;
    esac
done < <(find "$racine" -path "$racine/platform" -prune -o -type f \( -name '*.h' -o -name '*.cpp' \) -print0)

if [[ ${#fichiers[@]} -eq 0 ]]; then
    echo "check-platform: no source file under $racine" >&2
    exit 2
fi

fautes=0
while IFS= read -r ligne; do
    echo "$ligne: system header outside src/platform"
    fautes=1
done < <(grep -nHE "^[[:space:]]*#[[:space:]]*include[[:space:]]*<($entetes)>" "${fichiers[@]}" || true)

# A call: the name not preceded by a letter, digit, "_", "." or "->" or "X::" (a member or a method of
# the program's own), then "("; the text of a "//" comment does not count.
while IFS= read -r ligne; do
    texte="${ligne#*:*:}"
    code="${texte%%//*}"
    if [[ "$code" =~ (^|[^A-Za-z0-9_.\>:])(::)?($appels)[[:space:]]*\( ]]; then
        echo "$ligne: system call outside src/platform"
        fautes=1
    fi
done < <(grep -nHE "($appels)[[:space:]]*\(" "${fichiers[@]}" || true)

if [[ $fautes -ne 0 ]]; then
    echo "check-platform: move these behind a routine of src/platform (see README, \"Layout\")" >&2
    exit 1
fi
