#!/usr/bin/env python3
"""Checks that the includes between the layers of the source tree follow their declared order.

    scripts/check-layers.py [--graph] SRC SCOPE LAYER...
    scripts/check-layers.py [--graph] SRC SCOPE --from-cmake CMAKELISTS

SRC is the include root (the folder that project includes are written from, src/); SCOPE is the folder, under
SRC, whose layers are checked ("." for SRC itself); each LAYER is a folder under SCOPE, lowest first. With
--from-cmake the layers are the folders of add_subdirectory(src/...) in CMAKELISTS, in their order.

Every .h, .hpp and .cpp file under SCOPE, tests included, belongs to the longest LAYER its path starts with
(publishing/sessions before publishing); a file under no LAYER is an error, so that a new folder gets its
place in the order. An include "a/b.h" is read from SRC, else from the including file's folder. An include of
a file of a higher layer is an arrow up and fails; so does a cycle between layers, reported on its own
(a cycle always holds an arrow up, but it says which folders to untangle first). --graph prints the includes
between layers (from, to, count) as well. Exits 0 when the layers are clean, 1 otherwise, 2 on bad arguments.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = ('.h', '.hpp', '.cpp')


def layers_from_cmake(path):
    with open(path, encoding='utf-8') as f:
        text = f.read()
    text = re.sub(r'#[^\n]*', '', text)
    return re.findall(r'add_subdirectory\s*\(\s*src/([^\s)]+)', text)


def layer_of(relative, layers):
    """The longest layer that holds the path relative to SCOPE, or None."""
    best = None
    for layer in layers:
        if layer == '.' or relative == layer or relative.startswith(layer + '/'):
            if best is None or len(layer) > len(best):
                best = layer
    return best


def strongly_connected(nodes, edges):
    """Tarjan's components of more than one node."""
    index = {}
    low = {}
    stack = []
    on_stack = set()
    found = []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            component = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                component.append(w)
                if w == v:
                    break
            if len(component) > 1:
                found.append(sorted(component))

    for v in nodes:
        if v not in index:
            visit(v)
    return found


def main(argv):
    graph = '--graph' in argv
    args = [a for a in argv if a != '--graph']
    if len(args) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    src, scope = args[0], args[1]
    if args[2] == '--from-cmake':
        if len(args) != 4:
            print('check-layers: --from-cmake takes one file', file=sys.stderr)
            return 2
        layers = layers_from_cmake(args[3])
    else:
        layers = args[2:]
    src = os.path.normpath(src)
    scope_dir = os.path.normpath(os.path.join(src, scope))
    if not os.path.isdir(scope_dir) or not layers:
        print(f'check-layers: no folder {scope_dir} or no layers', file=sys.stderr)
        return 2
    missing = [l for l in layers if not os.path.isdir(os.path.join(scope_dir, l))]
    if missing:
        print(f'check-layers: declared layers not found under {scope_dir}: {" ".join(missing)}', file=sys.stderr)
        return 1
    rank = {layer: i for i, layer in enumerate(layers)}

    faults = []
    edges = {}
    counts = {}
    for folder, subfolders, files in os.walk(scope_dir):
        subfolders.sort()
        for name in sorted(files):
            if not name.endswith(SOURCES):
                continue
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, scope_dir).replace(os.sep, '/')
            source = layer_of(relative, layers)
            if source is None:
                faults.append(f'{path}: in no declared layer of {scope_dir}')
                continue
            with open(path, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    included = os.path.normpath(os.path.join(src, m.group(1)))
                    if not os.path.isfile(included):
                        included = os.path.normpath(os.path.join(folder, m.group(1)))
                    target_relative = os.path.relpath(included, scope_dir).replace(os.sep, '/')
                    if target_relative.startswith('../'):
                        continue
                    target = layer_of(target_relative, layers)
                    if target is None or target == source:
                        continue
                    edges.setdefault(source, set()).add(target)
                    counts[(source, target)] = counts.get((source, target), 0) + 1
                    if rank[target] > rank[source]:
                        faults.append(f'{path}:{number}: arrow up, {source} includes {m.group(1)} ({target})')

    for component in strongly_connected(layers, edges):
        faults.append(f'{scope_dir}: cycle between {", ".join(component)}')
    if graph:
        for (source, target), n in sorted(counts.items(), key=lambda e: (rank[e[0][0]], rank[e[0][1]])):
            print(f'{source} -> {target}  {n}')
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f'check-layers: {len(faults)} fault(s) against the order {" < ".join(layers)}', file=sys.stderr)
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
