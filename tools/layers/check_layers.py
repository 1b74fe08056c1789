#!/usr/bin/env python3
"""Checks that the folders of Game/src include only the folders below them.

Reads every #include line of the game code, maps each file and each included path to its
top folder, prints the folder graph (includes per pair of folders) and fails when a folder
includes one above it or one beside it that it may not use.

    check_layers.py [GAME_SRC]        check the tree (default: Game/src beside this script's repository)
    check_layers.py --self-test       check the checker on small trees of its own
"""
import os
import re
import sys
import tempfile

# Layer of each top folder of Game/src, lowest first. A folder may include folders of a lower
# layer, and folders of its own layer only where PEERS allows it. level/ is the lowest: profiles/
# reads the configuration and the players through its services accessor.
LAYERS = {
    'level': 1,
    'profiles': 2,
    'objects': 3,
    'persons': 3,
    'windows': 4,
    'play': 5,
    'frontend': 6,
    'editor': 6,
}
# Folders of one layer that may use each other.
PEERS = {frozenset(('objects', 'persons'))}
# The game scene's header belongs to play/ alone.
PLAY_ONLY = {'play/SceneDuskhollow.h'}

INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
SOURCE_ENDINGS = ('.h', '.hpp', '.cpp', '.inl')


def top_folder(path):
    return path.split('/')[0] if '/' in path else ''


def read_includes(src):
    """Yields (file, line number, included path) for every game include, paths relative to src."""
    for root, dirs, files in os.walk(src):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            full = os.path.join(root, name)
            rel = os.path.relpath(full, src).replace(os.sep, '/')
            with open(full, encoding='utf-8', errors='replace') as f:
                for number, line in enumerate(f, 1):
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    if not os.path.exists(os.path.join(src, target)):
                        # Relative to the including file, or an engine or system header.
                        beside = os.path.normpath(os.path.join(os.path.dirname(rel), target))
                        if not os.path.exists(os.path.join(src, beside)):
                            continue
                        target = beside.replace(os.sep, '/')
                    yield rel, number, target


def allowed(a, b):
    if a == b:
        return True
    if frozenset((a, b)) in PEERS:
        return True
    return LAYERS[a] > LAYERS[b]


def check(src, out=sys.stdout):
    """Prints the graph and the faults; returns the number of faults."""
    edges = {}
    faults = []
    for rel, number, target in read_includes(src):
        a, b = top_folder(rel), top_folder(target)
        if not a or not b:
            continue
        for folder in (a, b):
            if folder not in LAYERS:
                faults.append(f'{folder}/ has no layer (add it to LAYERS in {os.path.basename(__file__)})')
                LAYERS[folder] = 0
        if target in PLAY_ONLY and a != top_folder(target):
            faults.append(f'{rel}:{number}: includes {target}, which only play/ may include')
        if a == b:
            continue
        edges[(a, b)] = edges.get((a, b), 0) + 1
        if not allowed(a, b):
            faults.append(f'{rel}:{number}: {a}/ (layer {LAYERS[a]}) includes {target} '
                          f'({b}/, layer {LAYERS[b]})')
    print('Folder graph of the game code (includes per pair):', file=out)
    for (a, b) in sorted(edges, key=lambda e: (LAYERS.get(e[0], 0), e[0], LAYERS.get(e[1], 0), e[1])):
        mark = '' if allowed(a, b) else '   <- upward'
        print(f'  {a:>9} -> {b:<9} {edges[(a, b)]:4}{mark}', file=out)
    for fault in sorted(set(faults)):
        print('ERROR: ' + fault, file=out)
    if faults:
        print(f'{len(set(faults))} layer faults', file=out)
    else:
        print('No folder includes one above it.', file=out)
    return len(set(faults))


def self_test():
    """Runs the check on small trees with known faults."""
    cases = [
        # (files and their includes, faults expected)
        ({'level/Field.h': ['level/GamePoint.h', 'core/Config.h'], 'level/GamePoint.h': []}, 0),
        ({'objects/A.h': ['persons/B.h'], 'persons/B.h': ['objects/A.h']}, 0),
        ({'level/Field.cpp': ['play/SceneDuskhollow.h'], 'play/SceneDuskhollow.h': []}, 2),
        ({'profiles/P.cpp': ['level/L.h'], 'level/L.h': []}, 0),
        ({'level/L.cpp': ['profiles/P.h'], 'profiles/P.h': []}, 1),
        ({'windows/W.h': ['play/P.h'], 'play/P.h': []}, 1),
        ({'frontend/F.cpp': ['editor/E.h'], 'editor/E.h': []}, 1),
        ({'frontend/F.cpp': ['play/SceneDuskhollow.h'], 'play/SceneDuskhollow.h': []}, 1),
        ({'play/windows/X.cpp': ['../level/L.h'], 'level/L.h': []}, 0),
        ({'persons/orders/O.cpp': ['../../play/P.h'], 'play/P.h': []}, 1),
    ]
    failed = 0
    for number, (files, expected) in enumerate(cases, 1):
        with tempfile.TemporaryDirectory() as src:
            for path, includes in files.items():
                os.makedirs(os.path.dirname(os.path.join(src, path)), exist_ok=True)
                with open(os.path.join(src, path), 'w') as f:
                    f.writelines(f'#include "{i}"\n' for i in includes)
            with open(os.devnull, 'w') as quiet:
                found = check(src, quiet)
        if found != expected:
            print(f'ERROR: case {number}: {found} faults found, {expected} expected')
            failed += 1
    print('self-test ' + ('failed' if failed else 'passed'))
    return failed


def main(argv):
    if len(argv) > 1 and argv[1] == '--self-test':
        return 1 if self_test() else 0
    here = os.path.dirname(os.path.abspath(__file__))
    src = argv[1] if len(argv) > 1 else os.path.join(here, '..', '..', 'Game', 'src')
    if not os.path.isdir(src):
        print(f'ERROR: no game source folder at {src}')
        return 1
    return 1 if check(src) else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
