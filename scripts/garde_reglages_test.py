#!/usr/bin/env python3
"""Tests of the settings fixture (scripts/garde_reglages.py), on a tree of its own under the temporary folder.

Each change a test could make to a settings place fails the picture taken after it: a unit rewritten in place
(same size), a mode or an owner changed, a link added under a `.wants/` folder or pointed elsewhere, an entry
added or removed; nothing changed passes. Run by another account than the one that ran the program (root here:
the tree's 0600 files and 0700 folders are root's), the picture neither fails nor counts what that account
could not have written, and still sees what it could: a file it may write but not read, rewritten. The cases
that need two accounts run when the test runs as root (the fixture's picture is then taken as nobody); as
another account, the unreadable files are its own, made unreadable.
"""

import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import traceback
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'garde_reglages.py')
_spec = importlib.util.spec_from_file_location('garde_reglages', SCRIPT)
script = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(script)
PERSONNE = 65534


def ecrire(chemin, texte, mode=0o644):
    os.makedirs(os.path.dirname(chemin), exist_ok=True)
    with open(chemin, 'w', encoding='utf-8') as f:
        f.write(texte)
    os.chmod(chemin, mode)


def en_tant_que(compte, fonction):
    """fonction() run in a child process of this one that has become the account compte (this one is root's);
    its answer (a number) and what it wrote. The script and the interpreter may lie where that account cannot
    reach them (a private home): the child has them already."""
    lecture, ecriture = os.pipe()
    pid = os.fork()
    if pid == 0:
        code = 3
        try:
            os.close(lecture)
            os.dup2(ecriture, 1)
            os.dup2(ecriture, 2)
            sys.stdout = os.fdopen(1, 'w', closefd=False)
            sys.stderr = os.fdopen(2, 'w', closefd=False)
            os.setgroups([])
            os.setgid(compte)
            os.setuid(compte)
            code = fonction()
        except BaseException:
            traceback.print_exc()
        finally:
            sys.stdout.flush()
            sys.stderr.flush()
            os._exit(code)
    os.close(ecriture)
    with os.fdopen(lecture, encoding='utf-8', errors='replace') as f:
        sortie = f.read()
    return os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1]), sortie


def garde(etape, image, places, compte=None):
    """Runs the fixture's step over places, as the account compte when given; its exit code and output."""
    if compte is not None:
        return en_tant_que(compte, lambda: script.main([etape, image, *places]))
    r = subprocess.run([sys.executable, SCRIPT, etape, image, *places], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


class Arbre:
    """A tree of settings places under the temporary folder: a machine's settings place, service units with a
    `.wants/` link, the credentials of the account that made it (0600 in a 0700 folder), a place absent."""

    def __init__(self):
        self.racine = tempfile.mkdtemp(prefix='garde_reglages_')
        os.chmod(self.racine, 0o755)
        self.etc = os.path.join(self.racine, 'etc')
        self.unites = os.path.join(self.racine, 'systemd')
        self.unite = os.path.join(self.unites, 'torvendalique.service')
        self.wants = os.path.join(self.unites, 'multi-user.target.wants')
        ecrire(os.path.join(self.etc, 'Reglages.ini'), '[Software]\nPort=80\n', 0o600)
        ecrire(self.unite, '[Service]\nExecStart=/opt/a\n')
        os.makedirs(self.wants)
        self.lien = os.path.join(self.wants, 'e2scrub_reap.service')
        os.symlink('/lib/systemd/system/e2scrub_reap.service', self.lien)
        secret = os.path.join(self.racine, 'ombrelys', 'services')
        ecrire(os.path.join(secret, 'torvendalique.cred'), 'secret', 0o600)
        os.chmod(secret, 0o700)
        self.absent = os.path.join(self.racine, 'absent')
        self.places = [self.etc, self.unites, os.path.join(self.racine, 'ombrelys'), self.absent]
        # The pictures, where any account may write them.
        images = os.path.join(self.racine, 'images')
        os.makedirs(images)
        os.chmod(images, 0o1777)
        self.image = os.path.join(images, 'avant.txt')

    def garde(self, etape, compte=None):
        return garde(etape, self.image, self.places, compte)

    def supprimer(self):
        # A folder a case made unwritable is given back its rights first.
        os.chmod(self.etc, 0o755)
        shutil.rmtree(self.racine, ignore_errors=True)


class GardeReglages(unittest.TestCase):
    def arbre(self):
        a = Arbre()
        self.addCleanup(a.supprimer)
        return a

    def test_each_change_of_a_place_is_seen(self):
        def reecrire(a):
            with open(a.unite, 'r+', encoding='utf-8') as f:
                f.write('[Service]\nExecStart=/opt/b\n')

        def repointer(a):
            os.remove(a.lien)
            os.symlink('/dev/null', a.lien)

        soi = f'{os.getuid()}:{os.getgid()}'
        # Each change, and the line of the picture after it that names it.
        changements = [
            ('a unit rewritten in place, same size', reecrire, lambda a: f'{a.unite} fichier 0644 {soi} '),
            ("a unit's mode", lambda a: os.chmod(a.unite, 0o600), lambda a: f'{a.unite} fichier 0600 {soi} '),
            ("a folder's mode", lambda a: os.chmod(a.wants, 0o700), lambda a: f'{a.wants} dossier 0700 {soi}'),
            ('a link added under .wants/',
             lambda a: os.symlink(a.unite, os.path.join(a.wants, 'torvendalique.service')),
             lambda a: f'after only:  {a.wants}/torvendalique.service lien {soi} -> {a.unite}'),
            ('a link pointed elsewhere', repointer, lambda a: f'after only:  {a.lien} lien {soi} -> /dev/null'),
            ('a file made where a place was absent', lambda a: ecrire(os.path.join(a.absent, 'x.ini'), ''),
             lambda a: f'before only: {a.absent} absent'),
            ('a settings file removed', lambda a: os.remove(os.path.join(a.etc, 'Reglages.ini')),
             lambda a: f'before only: {a.etc}/Reglages.ini fichier 0600'),
        ]
        if os.getuid() == 0:
            changements.append(("a file's owner", lambda a: os.chown(a.unite, PERSONNE, PERSONNE),
                                lambda a: f'after only:  {a.unite} fichier 0644 {PERSONNE}:{PERSONNE} '))
        for nom, changer, attendu in changements:
            with self.subTest(nom):
                a = self.arbre()
                code, sortie = a.garde('avant')
                self.assertEqual(code, 0, sortie)
                code, sortie = a.garde('apres')
                self.assertEqual(code, 0, sortie)
                changer(a)
                code, sortie = a.garde('apres')
                self.assertEqual(code, 1, sortie)
                self.assertIn("the tests changed the machine's or the user's settings places", sortie)
                self.assertIn(attendu(a), sortie)

    def test_another_account_is_judged_on_what_it_could_write(self):
        # Root ran the program: its credentials (0600 in a 0700 folder) and its 0600 settings file. Another
        # account runs the tests: it reads neither and could write neither, and they count for nothing but
        # their kind, mode and owner; a file that account may write but not read is still seen when rewritten.
        a = self.arbre()
        propre = os.path.join(a.etc, 'propre.ini')
        ecrire(propre, 'a', 0o200)
        if os.getuid() == 0:
            compte = PERSONNE
            os.chown(propre, PERSONNE, PERSONNE)
            # Whether nobody reaches the tree at all (a temporary folder under a private home would hide it).
            if en_tant_que(compte, lambda: int(not os.access(a.racine, os.X_OK)))[0] != 0:
                self.skipTest(f'{a.racine} is out of reach of uid {PERSONNE}')
        else:
            # Without a second account: only its own file made unreadable, in a folder it cannot write.
            compte = None
            os.chmod(a.etc, 0o555)
        code, sortie = a.garde('avant', compte)
        self.assertEqual(code, 0, sortie)
        with open(a.image, encoding='utf-8') as f:
            image = f.read().splitlines()
        if compte is not None:
            self.assertIn(f'{a.etc}/Reglages.ini fichier 0600 0:0 illisible', image)
            self.assertIn(f'{a.racine}/ombrelys/services dossier 0700 0:0 illisible', image)
            self.assertFalse([l for l in image if 'torvendalique.cred' in l], image)
        code, sortie = a.garde('apres', compte)
        self.assertEqual(code, 0, sortie)
        # Rewritten in place by that account, at the same size: its modification time says so.
        with open(propre, 'w', encoding='utf-8') as f:
            f.write('b')
        code, sortie = a.garde('apres', compte)
        self.assertEqual(code, 1, sortie)
        self.assertIn(f'propre.ini fichier 0200', sortie)
        self.assertIn('illisible 1 octets modifié', sortie)

    def test_a_picture_not_taken_fails(self):
        a = self.arbre()
        code, sortie = a.garde('apres')
        self.assertEqual(code, 1, sortie)
        self.assertIn('run reglages_machine_avant first', sortie)


if __name__ == '__main__':
    unittest.main()
