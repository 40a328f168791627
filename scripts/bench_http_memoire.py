#!/usr/bin/env python3
"""Clients that ask a large answer and never read it, and the server's memory meanwhile, by hand (never part
of the tests); driven by scripts/bench_http_memoire.sh.

  bench_http_memoire.py PORT SOURCE CONNECTIONS PATH SECONDS SERVER-PID
      CONNECTIONS connections from SOURCE to 127.0.0.1:PORT (each with a 4 KiB receive buffer), each sends a
      GET of PATH and then reads nothing, for SECONDS; then they are closed. Meanwhile, every 0.2 s, the
      server's resident size (VmRSS) and how many of the connections the server still holds (ss). Prints the
      resident size before, at its highest and at the end, and the connections held at most and at the end.
  bench_http_memoire.py rss SERVER-PID
      Prints the server's resident size in MB.

Traffic goes to 127.0.0.1 only, bounded in count and time."""
import socket
import subprocess
import sys
import time


def rss(pid):
    with open(f"/proc/{pid}/status") as f:
        for ligne in f:
            if ligne.startswith("VmRSS:"):
                return int(ligne.split()[1]) / 1024
    return 0.0


def tenues(port, source, pid):
    sortie = subprocess.run(["ss", "-Htnp", "state", "established", f"( sport = :{port} and dst {source} )"],
                            capture_output=True, text=True).stdout
    return sum(1 for l in sortie.splitlines() if f"pid={pid}," in l)


def inonder(port, source, n, chemin, secondes, pid):
    avant = rss(pid)
    requete = f"GET {chemin} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n".encode()
    sockets = []
    debut = time.monotonic()
    for _ in range(n):
        s = socket.socket()
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        s.bind((source, 0))
        s.connect(("127.0.0.1", port))
        s.sendall(requete)
        sockets.append(s)
    pic, pic_tenues, instants = avant, 0, []
    while time.monotonic() - debut < secondes:
        r = rss(pid)
        t = tenues(port, source, pid)
        instants.append((time.monotonic() - debut, r, t))
        pic = max(pic, r)
        pic_tenues = max(pic_tenues, t)
        time.sleep(0.2)
    fin_tenues = tenues(port, source, pid)
    for s in sockets:
        s.close()
    echantillons = ", ".join(f"{t:.0f} s {r:.0f} MB/{c}" for t, r, c in instants[::max(1, len(instants) // 8)])
    print(f"  {n} non-readers of the export from {source}: RSS {avant:.0f} MB "
          f"before, {pic:.0f} MB at most; the server held at most {pic_tenues} of them, {fin_tenues} after "
          f"{secondes:.0f} s")
    print(f"  (time, RSS/connections held: {echantillons})")


if sys.argv[1] == "rss":
    print(f"{rss(int(sys.argv[2])):.0f}")
else:
    inonder(int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4], float(sys.argv[5]), int(sys.argv[6]))
