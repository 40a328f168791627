#!/usr/bin/env python3
"""The machine's and the user's settings places as the tests found them (the CTest fixture "reglages_machine").

    scripts/garde_reglages.py avant IMAGE [PLACE...]
    scripts/garde_reglages.py apres IMAGE [PLACE...]

avant writes to IMAGE a picture of the places (cmake/GardeReglages.cmake): one line per entry below each place
and the place itself, never following a symbolic link: its path, its kind, and
  - a folder: "dossier", its permission bits and its owner (uid:gid);
  - a symbolic link: "lien", its owner and its target (a `.wants/` link of a unit among them);
  - a file: "fichier", its permission bits, its owner and the SHA-256 of its content;
  - anything else (a socket, a fifo, a device): "autre", its type bits, permission bits and owner.
A place that does not exist is one line "absent", one below a folder the running account cannot search
"inaccessible". What the running account cannot read is pictured by what it
can see of it (its kind, permission bits and owner: a stat needs no read right) and judged only as far as that
account could have changed it: a file it cannot read but could write (its own write right, its own file, whose
mode it may change, or the write right of its folder, where it could be replaced) is pictured by its size and
modification time instead of its content; a folder it cannot list but could write into, by its modification
time (an entry made or removed there moves it); one it could not have written is pictured without those, so that the files of another account, root's
0600 credentials and 0700 folders left by the program run as root, neither fail the picture nor count.
apres takes the picture again and fails (exit code 1), naming each line that differs, when it is not IMAGE's.

The places, unless named: /etc/Torvendalique, $XDG_CONFIG_HOME/Torvendalique (~/.config when unset),
/etc/ombrelys and /etc/systemd/system, all of it: a unit rewritten in place and a link added under a `.wants/`
folder are changes of the machine's service settings as much as a new unit.
"""

import hashlib
import os
import stat
import sys


def places_par_defaut():
    utilisateur = os.environ.get('XDG_CONFIG_HOME') or os.path.join(os.path.expanduser('~'), '.config')
    return ['/etc/Torvendalique', os.path.join(utilisateur, 'Torvendalique'), '/etc/ombrelys', '/etc/systemd/system']


def modifiable(chemin, st):
    """Whether the running account could have written the file chemin in place (its write right, or its own
    file, whose mode it may change), or replaced it in its folder."""
    parent = os.path.dirname(chemin.rstrip('/')) or '/'
    return st.st_uid == os.geteuid() or os.access(chemin, os.W_OK) or os.access(parent, os.W_OK | os.X_OK)


def empreinte(chemin):
    h = hashlib.sha256()
    with open(chemin, 'rb') as f:
        for bloc in iter(lambda: f.read(1 << 16), b''):
            h.update(bloc)
    return h.hexdigest()


def ligne(chemin, st):
    """The picture's line of one entry, and whether it is a folder to go into."""
    proprietaire = f'{st.st_uid}:{st.st_gid}'
    droits = f'{stat.S_IMODE(st.st_mode):04o}'
    if stat.S_ISLNK(st.st_mode):
        return f'{chemin} lien {proprietaire} -> {os.readlink(chemin)}', False
    if stat.S_ISDIR(st.st_mode):
        if os.access(chemin, os.R_OK | os.X_OK):
            return f'{chemin} dossier {droits} {proprietaire}', True
        texte = f'{chemin} dossier {droits} {proprietaire} illisible'
        if st.st_uid == os.geteuid() or os.access(chemin, os.W_OK | os.X_OK):
            texte += f' modifié {st.st_mtime_ns}'
        return texte, False
    if stat.S_ISREG(st.st_mode):
        if os.access(chemin, os.R_OK):
            try:
                return f'{chemin} fichier {droits} {proprietaire} {empreinte(chemin)}', False
            except PermissionError:
                pass
        texte = f'{chemin} fichier {droits} {proprietaire} illisible'
        if modifiable(chemin, st):
            texte += f' {st.st_size} octets modifié {st.st_mtime_ns}'
        return texte, False
    return f'{chemin} autre {stat.S_IFMT(st.st_mode):o} {droits} {proprietaire}', False


def image_place(place):
    try:
        st = os.lstat(place)
    except FileNotFoundError:
        return [f'{place} absent']
    except PermissionError:
        # Below a folder the running account cannot search: nothing there is its to write.
        return [f'{place} inaccessible']
    lignes = []
    a_voir = [(place, st)]
    while a_voir:
        chemin, st = a_voir.pop()
        texte, dossier = ligne(chemin, st)
        lignes.append(texte)
        if not dossier:
            continue
        for nom in sorted(os.listdir(chemin)):
            entree = os.path.join(chemin, nom)
            try:
                a_voir.append((entree, os.lstat(entree)))
            except FileNotFoundError:
                # Removed since the listing (by another program than the tests: a picture holds what is there).
                continue
    return sorted(lignes)


def image(places):
    lignes = []
    for place in places:
        lignes.extend(image_place(place))
    return lignes


def main(args):
    if len(args) < 2 or args[0] not in ('avant', 'apres'):
        print(__doc__.strip().split('\n\n')[1], file=sys.stderr)
        return 2
    etape, fichier = args[0], args[1]
    places = args[2:] or places_par_defaut()
    maintenant = image(places)
    if etape == 'avant':
        with open(fichier, 'w', encoding='utf-8', errors='surrogateescape') as f:
            f.write(''.join(l + '\n' for l in maintenant))
        return 0
    try:
        with open(fichier, encoding='utf-8', errors='surrogateescape') as f:
            avant = f.read().splitlines()
    except FileNotFoundError:
        print(f'no picture taken before the tests ({fichier}): run reglages_machine_avant first', file=sys.stderr)
        return 1
    deja, apres = set(avant), set(maintenant)
    differences = [f'  before only: {l}' for l in avant if l not in apres]
    differences += [f'  after only:  {l}' for l in maintenant if l not in deja]
    if differences:
        print("the tests changed the machine's or the user's settings places:", file=sys.stderr)
        print('\n'.join(differences), file=sys.stderr)
        return 1
    print("the machine's and the user's settings places are as the tests found them")
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
