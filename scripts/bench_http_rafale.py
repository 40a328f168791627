#!/usr/bin/env python3
"""A burst of new connections each asking one file, by hand (never part of the tests); driven by
scripts/bench_http_rafale.sh.

  bench_http_rafale.py PORT PATH CONNECTIONS KEEP-ALIVE-SECONDS [SECONDS]

Opens CONNECTIONS connections to 127.0.0.1:PORT at once, sends on each one GET of PATH (HTTP/1.1, kept
alive, asking deflate as a browser does), reads the answer (its Content-Length) and then waits for the
server to close the idle connection, SECONDS at most (default 120). For each connection it records whether
the answer came whole, and the time from the answer's last byte to the server's end of stream (its FIN).
Prints the counts, the times (least, median, most) and how many connections were closed sooner than
KEEP-ALIVE-SECONDS after their answer; exits 1 when an answer is missing or a connection closed that soon.
Traffic goes to 127.0.0.1 only."""
import asyncio
import statistics
import sys
import time


async def une(port, chemin, limite):
    """(answered, seconds from the answer's last byte to the end of stream or None, reason)"""
    try:
        r, w = await asyncio.open_connection("127.0.0.1", port)
    except OSError as e:
        return False, None, f"connect: {e}"
    try:
        w.write(b"GET " + chemin.encode() + b" HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n"
                b"User-Agent: Mozilla/5.0 (X11; Linux x86_64; rv:128.0) Gecko/20100101 Firefox/128.0\r\n"
                b"Accept: */*\r\nAccept-Encoding: gzip, deflate\r\n\r\n")
        await w.drain()
        try:
            entete = await asyncio.wait_for(r.readuntil(b"\r\n\r\n"), limite)
        except (asyncio.IncompleteReadError, ConnectionError) as e:
            return False, None, f"closed before the answer ({len(getattr(e, 'partial', b''))} bytes)"
        except asyncio.TimeoutError:
            return False, None, "no answer in time"
        longueur = 0
        for ligne in entete.split(b"\r\n"):
            if ligne.lower().startswith(b"content-length:"):
                longueur = int(ligne.split(b":")[1])
        try:
            await asyncio.wait_for(r.readexactly(longueur), limite)
        except (asyncio.IncompleteReadError, ConnectionError):
            return False, None, "closed inside the answer"
        fin_reponse = time.monotonic()
        if not entete.startswith(b"HTTP/1.1 200"):
            return False, None, entete.split(b"\r\n")[0].decode("latin-1")
        try:
            reste = await asyncio.wait_for(r.read(1), limite)
        except ConnectionError:
            reste = b""
        except asyncio.TimeoutError:
            return True, None, "not closed in time"
        if reste:
            return True, None, "bytes after the answer"
        return True, time.monotonic() - fin_reponse, ""
    finally:
        w.close()


async def principal():
    port, chemin, n, ka = int(sys.argv[1]), sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    limite = float(sys.argv[5]) if len(sys.argv) > 5 else 120.0
    t0 = time.monotonic()
    resultats = await asyncio.gather(*(une(port, chemin, limite) for _ in range(n)))
    duree = time.monotonic() - t0
    repondues = [r for r in resultats if r[0]]
    perdues = [r for r in resultats if not r[0]]
    delais = sorted(r[1] for r in resultats if r[1] is not None)
    tot = [d for d in delais if d < ka]
    print(f"{n} connections at once, GET {chemin}: {len(repondues)} answered, {len(perdues)} without an answer"
          f" ({duree:.1f} s in all)")
    raisons = {}
    for r in resultats:
        if r[2]:
            raisons[r[2]] = raisons.get(r[2], 0) + 1
    for raison, compte in sorted(raisons.items()):
        print(f"  {compte} x {raison}")
    if delais:
        print(f"server's close after the answer's last byte: least {delais[0]:.2f} s, median "
              f"{statistics.median(delais):.2f} s, most {delais[-1]:.2f} s; {len(tot)} sooner than {ka:g} s")
    return 0 if not perdues and not tot and len(delais) == n else 1


if __name__ == "__main__":
    sys.exit(asyncio.run(principal()))
