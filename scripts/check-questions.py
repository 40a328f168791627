#!/usr/bin/env python3
"""Checks that every message box that asks a question is of a kind that shows its buttons and waits.

    scripts/check-questions.py [--liste] ROOT...

Reads every .h and .cpp file under each ROOT (tests excepted: they try every kind on purpose) and finds the
calls of the message entries AfficherMessage and AfficherMessageAvecDelai (plateforme:: and the toolkit's
own, which take the same arguments in the same order: the kind fourth, the buttons fifth), and of
AfficherQuestionSansCommande (a question the program asks by itself: the kind third, the buttons fourth;
it must ask one). A button set
that holds a button of a question (Oui, Non, Annuler, Reessayer, Oui pour tous, Non pour tous) asks one; the
call then fails the check when
  - it is a self-closing message (AfficherMessageAvecDelai): it answers nothing;
  - its kind is an information (0, 3) or the help assistant (4): the box shows "Fermer" alone, and an
    information asked while another box shows, or without Immediat, is queued and answers 0 at once;
  - its kind or its buttons cannot be read from the call (a variable): a wrapper that passes its caller's
    buttons with an information kind would lose them unseen.
Kinds and buttons are read from the literal numbers and the names of the platform's enumerations (GM_, BM_)
and of constexpr constants of the tree; a ternary's condition is skipped and both branches counted. The
message entries themselves (the units that implement them) are not callers.

With --liste every call found is printed with its kind, buttons and verdict. Exits 0 when every question is
asked so, 1 otherwise (or when no call at all was found: the reading is broken), 2 on bad arguments.
"""

import os
import re
import sys

SOURCES = ('.h', '.cpp')
# The units that implement the entries (their calls forward a request's kind and buttons as they are).
IMPLEMENTATIONS = {
    'src/platform/interface_utilisateur.h',
    'src/platform/interface_utilisateur.cpp',
    'src/platform/interface_utilisateur_enregistreuse.h',
    'src/ui/dialogs/messages/messages_krn.h',
    'src/ui/dialogs/messages/messages_krn.cpp',
    'src/ui/dialogs/messages/procedures_skin.h',
    'src/ui/dialogs/messages/procedures_skin.cpp',
    'src/ui/dialogs/messages/services_interface_fenetre.h',
    'src/ui/dialogs/messages/services_interface_fenetre.cpp',
}
QUESTION_BITS = 1 | 2 | 4 | 16 | 64 | 128
KINDS_WITHOUT_QUESTION = {0: 'une information', 3: 'une information', 4: "l'assistant d'aide"}
CALL = re.compile(r'(?<![\w.>])(?:::)?(?:plateforme::)?(AfficherMessage(?:AvecDelai)?|AfficherQuestionSansCommande)'
                  r'\s*\(')
# Where each entry takes the kind and the buttons, and how many arguments a call has at least.
POSITIONS = {'AfficherMessage': (3, 4, 5), 'AfficherMessageAvecDelai': (3, 4, 5),
             'AfficherQuestionSansCommande': (2, 3, 4)}
CONSTANT = re.compile(r'\b(?:constexpr|const)\b[^;=(){}]*?\b([A-Za-z_]\w*)\s*=\s*([^;{}]+);')
ENUM_VALUE = re.compile(r'\b((?:GM|BM)_\w+)\s*=\s*(\d+)\s*[,}]')
TOKEN = re.compile(r'[A-Za-z_]\w*|\d+[uU]?')
IGNORED = {'plateforme', 'std', 'uint8_t', 'uint32_t', 'int32_t', 'static_cast', 'int', 'unsigned'}


def blank(text):
    """The text with its comments, strings and character literals blanked (line breaks kept)."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            out.append(' ' * (j - i))
            i = j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r'[^\n]', ' ', text[i:j]))
            i = j
        elif c == '"' or c == "'":
            if c == '"' and i > 0 and text[i - 1] == 'R':
                close = text.find('(', i)
                end = ')' + text[i + 1:close] + '"'
                j = text.find(end, close)
                j = n if j < 0 else j + len(end)
            else:
                j = i + 1
                while j < n and text[j] != c:
                    j += 2 if text[j] == '\\' else 1
                j = min(j + 1, n)
            out.append(c + re.sub(r'[^\n]', ' ', text[i + 1:j - 1]) + c if j - i >= 2 else text[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at start, and the index after its ')'."""
    depth, args, current = 0, [], []
    i = start
    while i < len(text):
        c = text[i]
        if c in '([{':
            depth += 1
            if depth > 1:
                current.append(c)
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                args.append(''.join(current).strip())
                return args, i + 1
            current.append(c)
        elif c == ',' and depth == 1:
            args.append(''.join(current).strip())
            current = []
        else:
            current.append(c)
        i += 1
    return None, i


def values(expression, names, seen=()):
    """The values an expression may take (a ternary gives both branches), or None when one is unknown."""
    expression = re.sub(r'[A-Za-z_]\w*\s*\?', ' ', expression)  # a ternary's condition
    result = set()
    for token in TOKEN.findall(expression):
        if token in IGNORED:
            continue
        if token[0].isdigit():
            result.add(int(token.rstrip('uU')))
        elif token in names and token not in seen:
            inner = values(names[token], names, seen + (token,))
            if inner is None:
                return None
            result |= inner
        else:
            return None
    return result


def main(argv):
    liste = '--liste' in argv
    roots = [a for a in argv if a != '--liste']
    if not roots or any(not os.path.isdir(r) for r in roots):
        print(__doc__, file=sys.stderr)
        return 2
    files = []
    for root in roots:
        for folder, _, names in os.walk(root):
            for name in sorted(names):
                if name.endswith(SOURCES) and not re.search(r'_q?test\.(h|cpp)$', name):
                    files.append(os.path.join(folder, name))
    texts = {}
    names = {}
    for path in files:
        with open(path, encoding='utf-8', errors='replace') as f:
            texts[path] = blank(f.read())
        for name, value in ENUM_VALUE.findall(texts[path]):
            names[name] = value
        for name, value in CONSTANT.findall(texts[path]):
            names.setdefault(name, value)
    calls, faults = 0, []
    for path in files:
        relative = os.path.relpath(path).replace(os.sep, '/')
        if any(relative.endswith(i) for i in IMPLEMENTATIONS):
            continue
        text = texts[path]
        local = dict(names)
        local.update(dict(CONSTANT.findall(text)))
        for match in CALL.finditer(text):
            args, _ = arguments(text, match.end() - 1)
            entry = match.group(1)
            genre, boutons, minimum = POSITIONS[entry]
            # A member of the same name (the application's two-argument message) or a declaration.
            if args is None or len(args) < minimum or re.match(r'(bool|int|const)\b', args[0]):
                continue
            calls += 1
            line = text.count('\n', 0, match.start()) + 1
            kinds = values(args[genre], local)
            buttons = values(args[boutons], local)
            bits = None if buttons is None else 0
            for b in buttons or ():
                bits |= b
            fault = None
            if entry == 'AfficherQuestionSansCommande' and bits is not None and not bits & QUESTION_BITS:
                fault = 'une question sans commande qui ne demande rien : ses boutons ne posent pas de question'
            elif bits is None or bits & QUESTION_BITS:
                if entry == 'AfficherMessageAvecDelai':
                    fault = 'une question en message qui se ferme seul : il ne rend aucune r\u00e9ponse'
                elif kinds is None:
                    fault = 'genre illisible pour une question'
                elif bits is None:
                    fault = 'boutons illisibles avec le genre %s' % sorted(kinds)
                else:
                    sans = [k for k in sorted(kinds) if k in KINDS_WITHOUT_QUESTION]
                    if sans:
                        fault = ('une question en genre %d (%s) : la bo\u00eete ne montre que "Fermer"'
                                 % (sans[0], KINDS_WITHOUT_QUESTION[sans[0]]))
            where = '%s:%d' % (relative, line)
            if liste:
                print('%s %s genre=%s boutons=%s %s' % (where, entry, args[genre], args[boutons],
                                                        'FAUTE : ' + fault if fault else 'ok'))
            if fault:
                faults.append('%s : %s (%s, %s)' % (where, fault, args[genre], args[boutons]))
    for fault in faults:
        print(fault, file=sys.stderr)
    if calls == 0:
        print('aucun appel de AfficherMessage trouv\u00e9 : la lecture des sources ne marche plus',
              file=sys.stderr)
        return 1
    if not liste:
        print('%d appels, %d fautes' % (calls, len(faults)))
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
