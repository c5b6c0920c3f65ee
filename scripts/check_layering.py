#!/usr/bin/env python3
"""Layering check: every #include "..." of a target's file must name a header of that target or of a target it
links, directly or through others; and the top folders of src/ are layers in the order that the architecture page
lists them, so no library links one of a folder listed after its own. Reads the target manifest that
cmake/TavorinChecks.cmake writes at configure time. Usage: check_layering.py <targets.tsv> <architecture.md>"""

import os
import re
import sys
from dataclasses import dataclass, field

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
CODE_SUFFIXES = ('.h', '.hpp', '.cpp', '.cc')


@dataclass
class Target:
    name: str
    folder: str
    deps: list
    interface_deps: list
    include_dirs: list
    files: list = field(default_factory=list)


def cmake_list(text):
    return [item for item in text.split(';') if item]


def plain_path(item):
    """The path of a manifest entry, with the $<BUILD_INTERFACE:...> wrapper removed; None for other expressions."""
    match = re.fullmatch(r'\$<BUILD_INTERFACE:(.*)>', item)
    if match:
        return match.group(1)
    return None if item.startswith('$<') else item


def read_manifest(path):
    root = None
    targets = {}
    with open(path, encoding='utf-8') as manifest:
        for line in manifest.read().splitlines():
            fields = line.split('\t')
            if fields[0] == 'root':
                root = fields[1]
            elif fields[0] == 'target':
                name, folder, deps, interface_deps, include_dirs, sources = (fields[1:] + [''] * 6)[:6]
                target = Target(name, folder, cmake_list(deps), cmake_list(interface_deps),
                                [p for p in map(plain_path, cmake_list(include_dirs)) if p])
                for source in map(plain_path, cmake_list(sources)):
                    if source:
                        target.files.append(os.path.normpath(os.path.join(folder, source)))
                targets[name] = target
    return root, targets


def dependency_closure(targets):
    """For each target, the names of the targets whose headers it may use: itself, the targets it links, and
    what those pass on to their users, transitively (a private dependency of a library is not passed on)."""
    def passed_on(name, seen):
        for dep in targets[name].interface_deps:
            if dep in targets and dep not in seen:
                seen.add(dep)
                passed_on(dep, seen)

    closure = {}
    for name, target in targets.items():
        seen = {name}
        for dep in target.deps:
            if dep in targets and dep not in seen:
                seen.add(dep)
                passed_on(dep, seen)
        closure[name] = seen
    return closure


def owners_by_file_and_folder(targets):
    by_file, by_folder = {}, {}
    for target in targets.values():
        for path in target.files:
            by_file.setdefault(path, set()).add(target.name)
            by_folder.setdefault(os.path.dirname(path), set()).add(target.name)
    return by_file, by_folder


def check(root, targets):
    """Returns the layering faults as readable lines."""
    closure = dependency_closure(targets)
    by_file, by_folder = owners_by_file_and_folder(targets)
    include_roots = sorted({os.path.normpath(d) for t in targets.values() for d in t.include_dirs})
    faults = []
    for target in sorted(targets.values(), key=lambda t: t.name):
        for path in target.files:
            if not path.endswith(CODE_SUFFIXES) or not os.path.isfile(path):
                continue
            with open(path, encoding='utf-8', errors='replace') as source:
                includes = INCLUDE.findall(source.read())
            for include in includes:
                owners = header_owners(include, os.path.dirname(path), include_roots, by_file, by_folder)
                where = os.path.relpath(path, root)
                if owners is None:
                    faults.append(f'{where}: includes "{include}", which is no header of any target')
                elif not owners & closure[target.name]:
                    faults.append(f'{where}: includes "{include}" of {", ".join(sorted(owners))}, '
                                  f'which {target.name} does not link')
    return faults


def header_owners(include, including_folder, include_roots, by_file, by_folder):
    """The targets owning the header an include names, searched as the compiler does; a header that is not
    listed as a source (one generated at configure time) belongs to the targets of the source folder it names."""
    candidates = [os.path.normpath(os.path.join(d, include)) for d in [including_folder] + include_roots]
    for candidate in candidates:
        if candidate in by_file:
            return by_file[candidate]
    # An unlisted header that is on disk in a target's folder is the one the compiler finds there; a generated
    # header belongs to the first target folder it names.
    in_folders = [candidate for candidate in candidates if os.path.dirname(candidate) in by_folder]
    existing = [candidate for candidate in in_folders if os.path.isfile(candidate)]
    return by_folder[os.path.dirname((existing or in_folders)[0])] if in_folders else None


LAYER_ENTRY = re.compile(r'^- `src/([^/`]+)/', re.MULTILINE)


def listed_layers(architecture_text):
    """The top folders of src/ in the order the page's "Layers" section lists them."""
    section = architecture_text.split('## Layers', 1)[-1].split('\n## ', 1)[0]
    layers = []
    for folder in LAYER_ENTRY.findall(section):
        if folder not in layers:
            layers.append(folder)
    return layers


def layer_of(root, target):
    """The top folder of src/ that holds a target, or None for targets outside src/ (tests, tools)."""
    parts = os.path.relpath(target.folder, root).split(os.sep)
    return parts[1] if len(parts) > 1 and parts[0] == 'src' else None


def layer_links(root, targets):
    """(user's layer, used layer, user, used) for every link between libraries of two different top folders."""
    links = []
    for target in sorted(targets.values(), key=lambda t: t.name):
        layer = layer_of(root, target)
        for dep in target.deps:
            if layer and dep in targets and layer_of(root, targets[dep]) not in (None, layer):
                links.append((layer, layer_of(root, targets[dep]), target.name, dep))
    return links


def order_from_targets(root, targets, preferred):
    """The layers sorted so that each comes after every layer it links, ties in the preferred order; None when the
    links between layers form a cycle."""
    layers = sorted({layer_of(root, t) for t in targets.values()} - {None},
                    key=lambda name: (preferred.index(name) if name in preferred else len(preferred), name))
    below = {layer: set() for layer in layers}
    for user, used, _, _ in layer_links(root, targets):
        below[user].add(used)
    order = []
    while len(order) < len(layers):
        ready = [layer for layer in layers if layer not in order and below[layer] <= set(order)]
        if not ready:
            return None
        order.append(ready[0])
    return order


def check_layer_list(root, targets, listed):
    """Returns the faults of the architecture page's layer list against the folders and links of the targets."""
    faults = []
    present = {layer_of(root, t) for t in targets.values()} - {None}
    for layer in sorted(present - set(listed)):
        faults.append(f'src/{layer}/ holds libraries but is missing from the layer list')
    for layer in listed:
        if layer not in present:
            faults.append(f'src/{layer}/ is in the layer list but holds no library')
    for user, used, user_target, used_target in layer_links(root, targets):
        if user in listed and used in listed and listed.index(used) > listed.index(user):
            faults.append(f'{user_target} (src/{user}/) links {used_target} (src/{used}/), '
                          f'which the layer list places above it')
    if order_from_targets(root, targets, listed) is None:
        faults.append('the links between the top folders of src/ form a cycle')
    return faults


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    root, targets = read_manifest(sys.argv[1])
    with open(sys.argv[2], encoding='utf-8') as page:
        listed = listed_layers(page.read())
    order = order_from_targets(root, targets, listed)
    if order:
        print('Layers from the targets, lowest first: ' + ', '.join(order))
    layer_faults = check_layer_list(root, targets, listed)
    for fault in layer_faults:
        print(fault)
    if layer_faults:
        print(f'The layer list of {os.path.relpath(sys.argv[2], root)} and the targets disagree: '
              'move the library or correct the list.')
    faults = check(root, targets)
    for fault in faults:
        print(fault)
    if faults:
        print(f'{len(faults)} include(s) reach a library that is not linked: link it in the CMakeLists.txt '
              'or move the code to the layer that may use it.')
    if faults or layer_faults:
        return 1
    print(f'Layering holds for {len(targets)} targets.')
    return 0


if __name__ == '__main__':
    sys.exit(main())
