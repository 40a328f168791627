#!/usr/bin/env python3
"""Runs the commands of README.md, so that none of them goes stale.

usage: check-readme.py --build BUILD_DIR [--readme README.md] [--sans-run]

Every line of a ```sh block of the README is a command (a line ending with "\\" goes on with the next). Each
must be one of the kinds below, or the check fails naming it:
  - a command with --help: run (a path under build/release/ taken in BUILD_DIR), exit code 0 and some output;
  - printf '...' | nc ... CONTROL_PORT: run against a test peer started here from BUILD_DIR, CONTROL_PORT
    replaced by its control port; the answer must end with "ok"; nc must be installed by
    scripts/install-deps.sh;
  - scripts/run.sh with options: every option must be one its --help lists; the plain form is run for real
    (headless, on a free HTTP port, building into BUILD_DIR, which is then already built) until the spaces
    answer, then stopped (left out with --sans-run);
  - scripts/test.sh: the CI's command (.ci/run runs it);
  - find PROGRAM_FOLDER/journaux ... -delete: run over a scratch program folder whose journals hold a file of
    each kind 100 days old and one of today; the old ones must go and today's stay. The README's
    systemd-tmpfiles rule for the journals (a line "e /opt/torvendalique/journaux/..." of an indented block)
    is applied the same way with systemd-tmpfiles --clean where the system has it.
Paths of the README under build/<dir>/ name build/release or build/ci only (the folders the commands make).
"""
import argparse
import os
import queue
import tempfile
import re
import shutil
import signal
import socket
import subprocess
import sys
import threading
import time
import urllib.request

RACINE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The check's own end (time.monotonic()), inside CTest's limit of readme_commandes (400 s) with room to stop
# what runs and say where it stood: no wait goes past it (reste).
DUREE_MAX = 330
FIN = time.monotonic() + DUREE_MAX


def reste(plafond):
    """A wait of at most plafond seconds that ends by the check's end FIN."""
    return max(1.0, min(plafond, FIN - time.monotonic()))


def lignes(flux, fin):
    """The lines of flux until time.monotonic() passes fin: a program that says nothing does not hold the
    check (a thread reads the stream, and goes on draining it afterwards)."""
    file = queue.Queue()

    def lire():
        for ligne in flux:
            file.put(ligne)
        file.put(None)

    threading.Thread(target=lire, daemon=True).start()
    while True:
        try:
            ligne = file.get(timeout=max(0.0, fin - time.monotonic()))
        except queue.Empty:
            return
        if ligne is None:
            return
        yield ligne


def commandes(texte):
    """The commands of the ```sh blocks, continuation lines joined."""
    resultat = []
    dans_bloc = False
    courante = ""
    for ligne in texte.splitlines():
        if ligne.strip().startswith("```"):
            dans_bloc = ligne.strip() == "```sh" if not dans_bloc else False
            continue
        if not dans_bloc or not ligne.strip() or ligne.strip().startswith("#"):
            continue
        courante += ligne.strip()
        if courante.endswith("\\"):
            courante = courante[:-1] + " "
            continue
        resultat.append(courante)
        courante = ""
    return resultat


def port_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def dans_build(commande, build):
    return commande.replace("build/release/", build.rstrip("/") + "/")


def verifier_aide(commande, build, erreurs):
    r = subprocess.run(dans_build(commande, build), shell=True, cwd=RACINE, capture_output=True,
                       timeout=reste(60))
    if r.returncode != 0 or not r.stdout.strip():
        erreurs.append(f"{commande}: exit {r.returncode}, {len(r.stdout)} bytes out: {r.stderr.decode()[-300:]}")


def demarrer_pair(build):
    pair = subprocess.Popen(
        [os.path.join(build, "tools/dbpeer/dbpeer"), "--port", "0", "--base",
         os.path.join(build, "sample/DEMO.flux"), "--users", os.path.join(build, "sample/DEMO.scenario.json")],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    ligne = next(lignes(pair.stdout, time.monotonic() + reste(60)), "")
    m = re.search(r"control=(\d+)", ligne)
    if not m:
        pair.kill()
        raise RuntimeError("the test peer did not start: " + ligne + pair.stderr.read())
    return pair, m.group(1)


def verifier_nc(commande, build, erreurs):
    with open(os.path.join(RACINE, "scripts/install-deps.sh")) as f:
        if "netcat-openbsd" not in f.read():
            erreurs.append(f"{commande}: nc is not installed by scripts/install-deps.sh")
    pair, controle = demarrer_pair(build)
    try:
        r = subprocess.run(commande.replace("CONTROL_PORT", controle), shell=True, capture_output=True,
                           text=True, timeout=reste(60))
        if r.returncode != 0 or not r.stdout.strip().splitlines()[-1:] == ["ok"]:
            erreurs.append(f"{commande}: exit {r.returncode}, answer {r.stdout[-200:]!r} {r.stderr[-200:]}")
    finally:
        pair.kill()
        pair.wait()


def journaux_essai(dossier):
    """A program folder whose journals hold, per kind, a file 100 days old and one of today."""
    anciens, recents = [], []
    for genre in ("evenements", "Erreurs", "Securite"):
        os.makedirs(os.path.join(dossier, "journaux", genre))
        ancien = os.path.join(dossier, "journaux", genre, "2020-01-01.log")
        recent = os.path.join(dossier, "journaux", genre, time.strftime("%Y-%m-%d") + ".log")
        for chemin in (ancien, recent):
            with open(chemin, "w") as f:
                f.write("<HTML>\n")
        il_y_a = time.time() - 100 * 86400
        os.utime(ancien, (il_y_a, il_y_a))
        anciens.append(ancien)
        recents.append(recent)
    return anciens, recents


def verifier_elagage(commande, dossier, erreurs):
    anciens, recents = journaux_essai(dossier)
    r = subprocess.run(commande, shell=True, capture_output=True, text=True, timeout=reste(60))
    restes = [c for c in anciens if os.path.exists(c)]
    perdus = [c for c in recents if not os.path.exists(c)]
    if r.returncode != 0 or restes or perdus:
        erreurs.append(f"{commande}: exit {r.returncode} {r.stderr[-200:]}, old files left {restes}, "
                       f"today's removed {perdus}")


def verifier_find(commande, erreurs):
    with tempfile.TemporaryDirectory() as dossier:
        verifier_elagage(commande.replace("PROGRAM_FOLDER", dossier), dossier, erreurs)


def verifier_tmpfiles(texte, erreurs):
    """The README's systemd-tmpfiles rule for the journals, applied over a scratch program folder."""
    regles = re.findall(r"^\s+(e /opt/torvendalique/journaux/\S*\s.*)$", texte, re.MULTILINE)
    if not regles:
        return
    if not shutil.which("systemd-tmpfiles"):
        print("check-readme: no systemd-tmpfiles here, its rule is not applied")
        return
    with tempfile.TemporaryDirectory() as dossier:
        conf = os.path.join(dossier, "journaux.conf")
        with open(conf, "w") as f:
            f.write("\n".join(r.replace("/opt/torvendalique", dossier) for r in regles) + "\n")
        verifier_elagage(f"systemd-tmpfiles --clean {conf}", dossier, erreurs)


def options_run():
    r = subprocess.run([os.path.join(RACINE, "scripts/run.sh"), "--help"], capture_output=True, text=True,
                       timeout=reste(60))
    return set(re.findall(r"run\.sh\s+(--[a-z-]+)", r.stdout)) | {"--help", "-h"}


def executer_run(build, erreurs):
    """scripts/run.sh headless on a free port, until the spaces answer; then Ctrl+C."""
    port = port_libre()
    env = dict(os.environ, TV_BUILD_DIR=build, TV_HTTP_PORT=str(port), TV_JOBS="2")
    env.pop("DISPLAY", None)
    run = subprocess.Popen([os.path.join(RACINE, "scripts/run.sh")], cwd=RACINE, env=env,
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, start_new_session=True)
    sortie = []
    ok = False
    try:
        for ligne in lignes(run.stdout, time.monotonic() + reste(240)):
            sortie.append(ligne)
            if "Web spaces:" in ligne:
                with urllib.request.urlopen(f"http://127.0.0.1:{port}/", timeout=reste(60)) as reponse:
                    ok = reponse.status == 200
                break
    finally:
        os.killpg(run.pid, signal.SIGINT)
        try:
            run.wait(timeout=30)
        except subprocess.TimeoutExpired:
            os.killpg(run.pid, signal.SIGKILL)
            run.wait()
        # The run's folder is kept by run.sh for its user; this one is the check's own.
        shutil.rmtree(os.path.join(build, "run", str(port)), ignore_errors=True)
        try:
            os.remove(os.path.join(build, "run", f"{port}.lock"))
        except FileNotFoundError:
            pass
    if ok:
        print(f"check-readme: scripts/run.sh published the sample on port {port}")
    else:
        erreurs.append("scripts/run.sh: the spaces did not answer" +
                       (f" within the check's {DUREE_MAX} s" if time.monotonic() >= FIN - 1 else "") + ":\n" +
                       "".join(sortie[-30:]))


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--build", required=True)
    p.add_argument("--readme", default=os.path.join(RACINE, "README.md"))
    p.add_argument("--sans-run", action="store_true")
    a = p.parse_args()
    build = os.path.abspath(a.build)
    with open(a.readme, encoding="utf-8") as f:
        texte = f.read()
    erreurs = []
    for chemin in sorted(set(re.findall(r"\bbuild/([A-Za-z0-9_-]+)/", texte))):
        if chemin not in ("release", "ci", "<dir>"):
            erreurs.append(f"README: build/{chemin}/ is made by none of its commands")
    liste = commandes(texte)
    if not liste:
        erreurs.append("README: no ```sh block")
    run_fait = False
    for c in liste:
        mots = c.split()
        programme = next((m for m in mots if "=" not in m), "")
        if programme == "scripts/run.sh":
            inconnues = [m for m in mots[mots.index(programme) + 1:] if m not in options_run()]
            if inconnues:
                erreurs.append(f"{c}: unknown options {inconnues}")
            elif len(mots) == 1 and not a.sans_run and not run_fait:
                executer_run(build, erreurs)
                run_fait = True
        elif programme == "scripts/test.sh":
            with open(os.path.join(RACINE, ".ci/run")) as f:
                if "scripts/test.sh" not in f.read():
                    erreurs.append(f"{c}: the CI does not run it")
        elif "--help" in mots:
            verifier_aide(c, build, erreurs)
        elif programme == "printf" and "| nc " in c:
            verifier_nc(c, build, erreurs)
        elif programme == "find" and "PROGRAM_FOLDER/journaux" in c and "-delete" in mots:
            verifier_find(c, erreurs)
        else:
            erreurs.append(f"{c}: a command this check does not run")
    verifier_tmpfiles(texte, erreurs)
    for e in erreurs:
        print("check-readme:", e, file=sys.stderr)
    print(f"check-readme: {len(liste)} commands, {len(erreurs)} failures")
    return 1 if erreurs else 0


if __name__ == "__main__":
    sys.exit(main())
