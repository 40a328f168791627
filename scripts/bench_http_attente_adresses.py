#!/usr/bin/env python3
"""The wait of one address's calls while another address floods the server with expensive ones, by hand
(never part of the tests); driven by scripts/bench_http_attente_adresses.sh.

  bench_http_attente_adresses.py PORT FLOOD-FOLDER FLOOD-CONNECTIONS VICTIM-FILE CALLS SECONDS

FLOOD-FOLDER/<i>.txt and VICTIM-FILE hold a session's numbered calls (first line: the form up to
"numeroordrecommunication=", then one coded order number a line), as scripts/bench_http_session.sh writes
them. The victim (from 127.0.0.2, one keep-alive connection) makes CALLS calls one after the other alone,
then the flood (FLOOD-CONNECTIONS keep-alive connections from 127.0.0.1, each posting its session's calls
back to back) starts, and after 3 s the victim makes CALLS more; the flood stops then, or after SECONDS at
most. Prints the victim's median and worst time per call alone and under the flood, and the flood's answers
a second. Traffic goes to 127.0.0.1 only."""
import asyncio
import statistics
import sys
import time


def lire_appels(chemin):
    with open(chemin, "rb") as f:
        lignes = f.read().split(b"\n")
    return lignes[0], [l for l in lignes[1:] if l]


class Connexion:
    def __init__(self, port, source, chemin):
        self.port, self.source = port, source
        self.debut, self.numeros = lire_appels(chemin)
        self.rang = 0

    async def ouvrir(self):
        self.r, self.w = await asyncio.open_connection("127.0.0.1", self.port, local_addr=(self.source, 0))

    async def appeler(self):
        corps = self.debut + self.numeros[self.rang % len(self.numeros)]
        self.rang += 1
        self.w.write(b"POST /appelfonction HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: keep-alive\r\n"
                     b"Accept-Encoding: gzip, deflate\r\n"
                     b"Content-Type: application/x-www-form-urlencoded\r\nContent-Length: "
                     + str(len(corps)).encode() + b"\r\n\r\n" + corps)
        entete = await self.r.readuntil(b"\r\n\r\n")
        longueur = 0
        for ligne in entete.split(b"\r\n"):
            if ligne.lower().startswith(b"content-length:"):
                longueur = int(ligne.split(b":")[1])
        corps = await self.r.readexactly(longueur)
        if not entete.startswith(b"HTTP/1.1 200"):
            raise RuntimeError(entete[:40])
        return len(corps)


async def principal():
    port, dossier, n, victime, appels, secondes = (int(sys.argv[1]), sys.argv[2], int(sys.argv[3]),
                                                   sys.argv[4], int(sys.argv[5]), float(sys.argv[6]))
    v = Connexion(port, "127.0.0.2", victime)
    await v.ouvrir()

    async def mesurer():
        durees = []
        for _ in range(appels):
            t = time.monotonic()
            await v.appeler()
            durees.append(time.monotonic() - t)
        return durees

    seul = await mesurer()
    flot = [Connexion(port, "127.0.0.1", f"{dossier}/{i}.txt") for i in range(n)]
    await asyncio.gather(*(c.ouvrir() for c in flot))
    fin = time.monotonic() + secondes
    arret = asyncio.Event()
    reponses = [0]

    async def inonder(c):
        while not arret.is_set() and time.monotonic() < fin:
            await c.appeler()
            reponses[0] += 1

    t0 = time.monotonic()
    taches = [asyncio.create_task(inonder(c)) for c in flot]
    await asyncio.sleep(3)
    sous = await mesurer()
    arret.set()
    duree = time.monotonic() - t0
    await asyncio.gather(*taches, return_exceptions=True)

    def ms(x):
        return f"{x * 1000:.1f} ms"

    print(f"alone:      median {ms(statistics.median(seul))}, worst {ms(max(seul))} ({appels} calls)")
    print(f"under flood: median {ms(statistics.median(sous))}, worst {ms(max(sous))} ({appels} calls); "
          f"flood {reponses[0] / duree:.1f} answers/s on {n} connections")


asyncio.run(principal())
