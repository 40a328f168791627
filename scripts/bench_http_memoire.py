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
  bench_http_memoire.py disque SERVER-PID
      Prints the disk, in MB, that the server's answers moved to temporary files hold (its open files whose
      name was removed, "reponse-http-...").
  bench_http_memoire.py attaque PORT SOURCES PER-SOURCE PATH SECONDS SERVER-PID
      PER-SOURCE connections from each of the comma-separated SOURCES, with the system's default receive
      buffer and 1460-byte segments, each sends a GET of PATH and reads nothing for SECONDS; as the first
      form otherwise, the disk of the moved answers sampled too.
  bench_http_memoire.py churn PORT SOURCE CONNECTIONS PER-SECOND PATH SECONDS SERVER-PID
      As the first form, on connections whose segments are at most 1460 bytes (so that the server's system
      holds what it would for a network peer), and PER-SECOND more such connections a second for SECONDS (a
      crowd that never reads, renewed).
  bench_http_memoire.py lecteurs PORT READERS PATH RATE SECONDS
      READERS clients, each on a connection whose segments are at most 1460 bytes (Ethernet's) with the
      system's receive buffer, send a GET of PATH and read the answer at RATE bytes a second for SECONDS, then
      as fast as it comes. Prints how many got their answer whole, how many were refused (503) and how many
      were cut (closed before the end), with the bytes each cut one had.

Traffic goes to 127.0.0.1 only, bounded in count and time."""
import os
import socket
import subprocess
import sys
import threading
import time

from lecture_http import ReponseLue, ouvrir_get


def rss(pid):
    with open(f"/proc/{pid}/status") as f:
        for ligne in f:
            if ligne.startswith("VmRSS:"):
                return int(ligne.split()[1]) / 1024
    return 0.0


def disque(pid):
    """The MB that the server's open, unnamed answer files hold on disk."""
    total = 0
    dossier = f"/proc/{pid}/fd"
    try:
        descripteurs = os.listdir(dossier)
    except OSError:
        return 0.0
    for d in descripteurs:
        try:
            cible = os.readlink(f"{dossier}/{d}")
            if "reponse-http-" in cible and cible.endswith("(deleted)"):
                total += os.stat(f"{dossier}/{d}").st_blocks * 512
        except OSError:
            continue
    return total / 1e6


def tenues(port, source, pid):
    sortie = subprocess.run(["ss", "-Htnp", "state", "established", f"( sport = :{port} and dst {source} )"],
                            capture_output=True, text=True).stdout
    return sum(1 for l in sortie.splitlines() if f"pid={pid}," in l)


def ouvrir(port, source, requete, segment=0, tampon=4096):
    s = socket.socket()
    if tampon:
        s.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, tampon)
    if segment:
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, segment)
    s.bind((source, 0))
    s.connect(("127.0.0.1", port))
    s.sendall(requete)
    return s


def inonder(port, source, n, chemin, secondes, pid, par_seconde=0, segment=0, tampon=4096):
    avant = rss(pid)
    requete = f"GET {chemin} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n".encode()
    sockets = []
    debut = time.monotonic()
    sources = source.split(",")
    for _ in range(n):
        for src in sources:
            sockets.append(ouvrir(port, src, requete, segment, tampon))
    pic, pic_tenues, instants, pic_disque = avant, 0, [], 0.0
    ouvertes = 0
    while time.monotonic() - debut < secondes:
        # The renewed crowd: as many new connections as the time elapsed calls for.
        while par_seconde > 0 and ouvertes < (time.monotonic() - debut) * par_seconde:
            sockets.append(ouvrir(port, source, requete, segment))
            ouvertes += 1
        r = rss(pid)
        t = sum(tenues(port, src, pid) for src in sources)
        instants.append((time.monotonic() - debut, r, t))
        pic_disque = max(pic_disque, disque(pid))
        pic = max(pic, r)
        pic_tenues = max(pic_tenues, t)
        time.sleep(0.2)
    fin_tenues = sum(tenues(port, src, pid) for src in sources)
    fin_disque = disque(pid)
    for s in sockets:
        s.close()
    echantillons = ", ".join(f"{t:.0f} s {r:.0f} MB/{c}" for t, r, c in instants[::max(1, len(instants) // 8)])
    renouvelees = f" (and {ouvertes} more, {par_seconde} a second)" if par_seconde else ""
    print(f"  {n} non-readers{renouvelees} of {chemin[-40:]} from each of {source}: RSS {avant:.0f} MB "
          f"before, {pic:.0f} MB at most; the server held at most {pic_tenues} of them, {fin_tenues} after "
          f"{secondes:.0f} s; its answer files held {pic_disque:.0f} MB of disk at most, {fin_disque:.0f} MB "
          f"at the end")
    print(f"  (time, RSS/connections held: {echantillons})")


def lire(port, chemin, debit, secondes, resultats, i):
    s = ouvrir_get(port, chemin, segment=1460)
    s.settimeout(1.0)
    debut = time.monotonic()
    r = ReponseLue(s)
    while True:
        lent = time.monotonic() - debut < secondes
        if not r.recevoir(max(1, int(debit / 10)) if lent else 65536):
            break
        if r.entiere:
            break
        if time.monotonic() - debut > secondes + 300:
            break
        if lent:
            attente = debut + len(r.recu) / debit - time.monotonic()
            if attente > 0:
                time.sleep(attente)
    s.close()
    resultats[i] = (bytes(r.recu[:12]), r.longueur, r.corps, r.fermee)


def lecteurs(port, n, chemin, debit, secondes):
    resultats = {}
    fils = [threading.Thread(target=lire, args=(port, chemin, debit, secondes, resultats, i)) for i in range(n)]
    for f in fils:
        f.start()
    for f in fils:
        f.join()
    entiers = sum(1 for st, l, c, _ in resultats.values() if st.endswith(b" 200") and l is not None and c >= l)
    refuses = sum(1 for st, _, _, _ in resultats.values() if st.endswith(b" 503"))
    coupes = [(c, l) for st, l, c, _ in resultats.values() if st.endswith(b" 200") and (l is None or c < l)]
    print(f"  {n} readers at {debit / 1000:g} KB/s for {secondes:g} s: {entiers} whole, {refuses} refused (503), "
          f"{len(coupes)} cut" + (": " + ", ".join(f"{c:,}/{l or 0:,}" for c, l in coupes) if coupes else ""))


if sys.argv[1] == "rss":
    print(f"{rss(int(sys.argv[2])):.0f}")
elif sys.argv[1] == "disque":
    print(f"{disque(int(sys.argv[2])):.0f}")
elif sys.argv[1] == "attaque":
    a = sys.argv
    inonder(int(a[2]), a[3], int(a[4]), a[5], float(a[6]), int(a[7]), 0, 1460, 0)
elif sys.argv[1] == "churn":
    a = sys.argv
    inonder(int(a[2]), a[3], int(a[4]), a[6], float(a[7]), int(a[8]), float(a[5]), 1460)
elif sys.argv[1] == "lecteurs":
    a = sys.argv
    lecteurs(int(a[2]), int(a[3]), a[4], float(a[5]), float(a[6]))
else:
    inonder(int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), sys.argv[4], float(sys.argv[5]), int(sys.argv[6]))
