#!/usr/bin/env python3
"""Silent connections from one address, each reopened as soon as the server closes it, and the time other
clients wait meanwhile, by hand (never part of the tests); driven by scripts/bench_http_inondation.sh.

  bench_http_inondation.py inonder PORT SOURCE CONNECTIONS PAUSE-MS SECONDS SERVER-PID
      CONNECTIONS connections from SOURCE to 127.0.0.1:PORT that never send a byte; each one the server
      closes (a 503 answer or a plain close) is opened again after PAUSE-MS (0: at once), for SECONDS.
      Once a second it counts the connections of SOURCE that the server process holds (ss). Prints the
      connections opened a second, the refusals (503) and the closes without answer a second, and the most
      connections of SOURCE the server held.
  bench_http_inondation.py sonder PORT SOURCE COUNT PATH SECONDS [SECONDS-BEFORE-SENDING]
      COUNT times, 100 ms apart, a new connection from SOURCE, a GET of PATH, the whole answer read; none
      begun after SECONDS, and none waited for past them. Prints the median and worst time from the connect
      to the end of the answer, and the answers that were not 200 or did not come. With
      SECONDS-BEFORE-SENDING, the request is sent that long after the connect (a slow client), and that wait
      is not counted.

Traffic goes to 127.0.0.1 only, bounded in count and time."""
import asyncio
import socket
import statistics
import subprocess
import sys
import time


async def inonder(port, source, n, pause, secondes, pid):
    fin = time.monotonic() + secondes
    compte = {"ouvertures": 0, "refus": 0, "fermetures": 0, "echecs": 0}

    async def une():
        while time.monotonic() < fin:
            try:
                r, w = await asyncio.open_connection("127.0.0.1", port, local_addr=(source, 0))
            except OSError:
                compte["echecs"] += 1
                await asyncio.sleep(0.05)
                continue
            compte["ouvertures"] += 1
            recu = b""
            try:
                while time.monotonic() < fin:
                    bloc = await asyncio.wait_for(r.read(4096), timeout=max(0.01, fin - time.monotonic()))
                    if not bloc:
                        break
                    recu += bloc
            except (asyncio.TimeoutError, OSError):
                pass
            w.close()
            if time.monotonic() >= fin:
                break
            compte["refus" if recu.startswith(b"HTTP/1.0 503") else "fermetures"] += 1
            if pause > 0:
                await asyncio.sleep(pause)

    async def relever(tenues):
        while time.monotonic() < fin:
            await asyncio.sleep(1)
            sortie = await asyncio.create_subprocess_exec(
                "ss", "-Htnp", "state", "established", f"( sport = :{port} and dst {source} )",
                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
            texte, _ = await sortie.communicate()
            tenues.append(sum(1 for l in texte.decode().splitlines() if f"pid={pid}," in l))

    tenues = []
    t0 = time.monotonic()
    await asyncio.gather(relever(tenues), *(une() for _ in range(n)))
    duree = time.monotonic() - t0
    print(f"flood {n} silent connections from {source}, reopened after {pause * 1000:.0f} ms: "
          f"{compte['ouvertures'] / duree:.0f} opened/s, {compte['refus'] / duree:.0f} refused (503)/s, "
          f"{compte['fermetures'] / duree:.0f} closed unanswered/s, {compte['echecs']} connects failed; "
          f"the server held at most {max(tenues, default=0)} of them")


def sonder(port, source, n, chemin, secondes, avant):
    durees, ratees = [], []
    requete = f"GET {chemin} HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n".encode()
    fin = time.monotonic() + secondes
    for i in range(n):
        if time.monotonic() >= fin:
            break
        s = socket.socket()
        s.settimeout(max(0.1, fin - time.monotonic()))
        recu = b""
        try:
            s.bind((source, 0))
            t = time.monotonic()
            s.connect(("127.0.0.1", port))
            if avant > 0:
                time.sleep(avant)
                t += avant
            s.sendall(requete)
            while True:
                bloc = s.recv(65536)
                if not bloc:
                    break
                recu += bloc
            d = time.monotonic() - t
            if recu.startswith(b"HTTP/1.1 200"):
                durees.append(d)
            else:
                ratees.append(recu[:12].decode(errors="replace") or "closed")
        except OSError as e:
            ratees.append("no answer" if isinstance(e, socket.timeout) else type(e).__name__)
        finally:
            s.close()
        time.sleep(0.1)
    faites = len(durees) + len(ratees)
    if durees:
        print(f"  {source} GET {chemin}: median {statistics.median(durees) * 1000:.1f} ms, "
              f"worst {max(durees) * 1000:.1f} ms ({len(durees)}/{faites} answered 200)", end="")
    else:
        print(f"  {source} GET {chemin}: none answered 200 of {faites}", end="")
    print(f"; not 200: {', '.join(sorted(set(ratees)))} x{len(ratees)}" if ratees else "")


if sys.argv[1] == "inonder":
    asyncio.run(inonder(int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), float(sys.argv[5]) / 1000,
                        float(sys.argv[6]), sys.argv[7]))
else:
    sonder(int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5], float(sys.argv[6]),
           float(sys.argv[7]) if len(sys.argv) > 7 else 0)
