#!/usr/bin/env python3
"""Readers that take an answer slowly, and one that never reads, by hand (never part of the tests); driven by
scripts/bench_http_lecteurs_lents.sh.

  bench_http_lecteurs_lents.py PORT SEGMENT[/BUFFER] NAME=PATH@RATE ... [muet=PATH]
      Each NAME=PATH@RATE is a client of 127.0.0.1:PORT that sends one GET of PATH (Connection: close) and
      reads its answer at RATE bytes a second (a tenth of a second's worth every 100 ms), all at once. SEGMENT
      (bytes, 0: the system's) is the largest segment each client's connection takes (TCP_MAXSEG), as on a
      real network (1460 on Ethernet; the loopback's is 64 KiB, and the peer's window opens by one segment
      at a time). BUFFER (bytes), when given, is each reader's receive buffer (SO_RCVBUF): a small one
      stands for a peer behind a slow link, whose system holds little that its reader has not read; with the
      system's (about 128 KiB, as many browsers' systems have), the system tells the server of the reader's
      progress only once its reader has drained most of it. muet=PATH is a client that sends its GET and then reads nothing; it watches (ss) for the
      server to drop its connection.
      Prints, for each reader, the answer's length, the bytes received, whole or not, the seconds taken and
      the mean rate; for the silent one, the seconds after its request at which the server dropped it.

Traffic goes to 127.0.0.1 only, bounded in count and time (a reader stops after length / rate + 120 s)."""
import subprocess
import sys
import threading
import time

from lecture_http import ReponseLue, ouvrir_get

# How long the non-reader waits to be dropped: past the server's send deadline (two minutes).
ATTENTE_MUET = 180


def lire_lentement(port, segment, tampon, nom, chemin, debit, resultats):
    s = ouvrir_get(port, chemin, segment, tampon)
    debut = time.monotonic()
    r = ReponseLue(s)
    limite = None
    s.settimeout(1.0)
    while True:
        tranche = max(1, int(debit / 10))
        prochain = debut + (len(r.recu) + tranche) / debit
        if not r.recevoir(tranche):
            break
        if limite is None and r.longueur is not None:
            limite = debut + r.longueur / debit + 120
        if r.entiere:
            break
        if limite is not None and time.monotonic() > limite:
            break
        attente = prochain - time.monotonic()
        if attente > 0:
            time.sleep(attente)
    duree = time.monotonic() - debut
    s.close()
    resultats[nom] = (r.longueur, r.corps, r.entiere, duree, r.fermee and not r.entiere)


def muet(port, chemin, resultats):
    s = ouvrir_get(port, chemin, tampon=4096)
    local = s.getsockname()[1]
    debut = time.monotonic()
    lache = None
    while time.monotonic() - debut < ATTENTE_MUET:
        sortie = subprocess.run(["ss", "-Htn", "state", "all", f"( sport = :{port} and dport = :{local} )"],
                                capture_output=True, text=True).stdout
        if not any(l.startswith("ESTAB") for l in sortie.splitlines()):
            lache = time.monotonic() - debut
            break
        time.sleep(0.2)
    s.close()
    resultats["muet"] = lache


def main():
    port = int(sys.argv[1])
    segment, _, tampon = sys.argv[2].partition("/")
    segment, tampon = int(segment), int(tampon or 0)
    resultats = {}
    fils = []
    noms = []
    for arg in sys.argv[3:]:
        nom, reste = arg.split("=", 1)
        if nom == "muet":
            fils.append(threading.Thread(target=muet, args=(port, reste, resultats)))
        else:
            chemin, debit = reste.rsplit("@", 1)
            noms.append(nom)
            fils.append(threading.Thread(target=lire_lentement,
                                         args=(port, segment, tampon, nom, chemin, float(debit), resultats)))
    for f in fils:
        f.start()
    for f in fils:
        f.join()
    for nom in noms:
        longueur, corps, entier, duree, coupe = resultats[nom]
        print(f"  {nom:<28} length {longueur or 0:>9,} received {corps:>9,} "
              f"{'WHOLE' if entier else 'TRUNCATED' + (' (closed by the server)' if coupe else '')} "
              f"in {duree:6.1f} s ({corps / duree / 1000:6.1f} KB/s)")
    if "muet" in resultats:
        lache = resultats["muet"]
        print(f"  {'non-reader':<28} " +
              (f"dropped {lache:.1f} s after its request" if lache is not None else f"not dropped within {ATTENTE_MUET} s"))


main()
