#!/usr/bin/env python3
"""An address at its cap of connections, by hand (never part of the tests); driven by
scripts/bench_http_plafond.sh.

  bench_http_plafond.py places PORT CAP NEWCOMERS PATH PID
      CAP connections from 127.0.0.1, each asks PATH once (kept alive) and reads its answer: the address at its
      cap, every connection idle. Then NEWCOMERS new connections, one at a time, each asking PATH and reading
      its answer: each takes the place of an idle one (all within the server's 10 s for an idle connection,
      for a few thousand newcomers). Prints the median and 99th percentile of a newcomer's
      time (from its connect to the end of its answer) and the CPU time the server (process PID) spent per
      newcomer.
  bench_http_plafond.py inactifs PORT SOURCE CONNECTIONS PATH SECONDS
      CONNECTIONS connections from SOURCE, each asks PATH (kept alive), reads its answer and stays idle; one
      the server closes is opened again at once, for SECONDS. Prints the connections opened a second and the
      answers 200 and 503 a second.
  bench_http_plafond.py cpu PID
      Prints the CPU time the process PID has used, in nanoseconds (every thread).

Traffic goes to 127.0.0.1 only, bounded in count and time."""
import asyncio
import glob
import socket
import statistics
import sys
import time


def cpu(pid):
    total = 0
    for f in glob.glob(f"/proc/{pid}/task/*/schedstat"):
        with open(f) as s:
            total += int(s.read().split()[0])
    return total


def requete(chemin):
    return f"GET {chemin} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n\r\n".encode()


def lire_reponse(s):
    """Reads one answer from the blocking socket s; answers its status line."""
    recu = b""
    while b"\r\n\r\n" not in recu:
        bloc = s.recv(65536)
        if not bloc:
            raise OSError("closed before the answer")
        recu += bloc
    entete, _, corps = recu.partition(b"\r\n\r\n")
    longueur = 0
    for ligne in entete.split(b"\r\n"):
        if ligne.lower().startswith(b"content-length:"):
            longueur = int(ligne.split(b":")[1])
    while len(corps) < longueur:
        bloc = s.recv(65536)
        if not bloc:
            raise OSError("closed within the answer")
        corps += bloc
    return entete.split(b"\r\n")[0].decode()


def places(port, cap, n, chemin, pid):
    demande = requete(chemin)
    # Quickly, well within the server's deadline for an idle connection (10 s): every connection first, then
    # every request, then every answer.
    tenues = [socket.create_connection(("127.0.0.1", port)) for _ in range(cap)]
    for s in tenues:
        s.sendall(demande)
    for s in tenues:
        lire_reponse(s)
    print(f"  {cap} idle connections: the address at its cap", flush=True)
    time.sleep(0.5)
    durees, autres = [], 0
    avant = cpu(pid)
    for _ in range(n):
        t = time.perf_counter()
        s = socket.create_connection(("127.0.0.1", port))
        s.sendall(demande)
        statut = lire_reponse(s)
        durees.append(time.perf_counter() - t)
        if " 200 " not in statut:
            autres += 1
        tenues.append(s)
    apres = cpu(pid)
    durees.sort()
    print(f"  {n} newcomers at the cap of {cap}: median {statistics.median(durees) * 1e6:.0f} us, "
          f"p99 {durees[int(len(durees) * 0.99)] * 1e6:.0f} us a newcomer; server CPU "
          f"{(apres - avant) / n / 1000:.1f} us a newcomer; {autres} not answered 200")
    for s in tenues:
        s.close()


async def inactifs(port, source, n, chemin, secondes):
    demande = requete(chemin)
    fin = time.monotonic() + secondes
    compte = {"ouvertures": 0, "200": 0, "503": 0, "echecs": 0}

    async def une():
        while time.monotonic() < fin:
            try:
                r, w = await asyncio.open_connection("127.0.0.1", port, local_addr=(source, 0))
            except OSError:
                compte["echecs"] += 1
                await asyncio.sleep(0.05)
                continue
            compte["ouvertures"] += 1
            try:
                w.write(demande)
                entete = await asyncio.wait_for(r.readuntil(b"\r\n\r\n"), max(0.01, fin - time.monotonic()))
                longueur = 0
                for ligne in entete.split(b"\r\n"):
                    if ligne.lower().startswith(b"content-length:"):
                        longueur = int(ligne.split(b":")[1])
                await r.readexactly(longueur)
                compte["503" if entete.startswith(b"HTTP/1.0 503") or b" 503 " in entete[:16] else "200"] += 1
                # Idle until the server closes it.
                while time.monotonic() < fin:
                    if not await asyncio.wait_for(r.read(4096), max(0.01, fin - time.monotonic())):
                        break
            except (asyncio.TimeoutError, asyncio.IncompleteReadError, OSError):
                pass
            w.close()

    t0 = time.monotonic()
    await asyncio.gather(*(une() for _ in range(n)))
    duree = time.monotonic() - t0
    print(f"  {n} idlers from {source}: {compte['ouvertures'] / duree:.0f} opened/s, {compte['200'] / duree:.0f} "
          f"answered 200/s, {compte['503'] / duree:.0f} answered 503/s, {compte['echecs']} connects failed")


if sys.argv[1] == "places":
    places(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6])
elif sys.argv[1] == "inactifs":
    asyncio.run(inactifs(int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5], float(sys.argv[6])))
else:
    print(cpu(sys.argv[2]))
