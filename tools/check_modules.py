#!/usr/bin/env python3
"""Checks the engine's module order.

The modules and what each may use are the ironlane_engine_module(...) declarations in
engine/CMakeLists.txt; a module may use the modules it lists and, through them, everything below.
Fails (exit 1) when
  - an engine file includes a header of the game (or of anything else outside engine/),
  - an engine file includes a header of a module it may not use,
  - an engine folder is not a declared module, or a declaration names a module declared after it,
  - an accepted exception (ironlane_engine_known_edge) is no longer needed,
  - with --libs: a module's library needs a symbol that only a module it may not use defines.

  tools/check_modules.py [--root DIR] [--libs BUILD/engine] [--table]
"""
import argparse
import os
import re
import subprocess
import sys
from collections import defaultdict

SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".inl")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
MODULE_CALL = re.compile(r"ironlane_engine_module\(\s*(\w+)([^)]*)\)")
KNOWN_EDGE = re.compile(r'ironlane_engine_known_edge\(\s*(\w+)\s+(\w+)\s+(LINK|NOLINK)\s+"([^"]*)"\s*\)')
KEYWORDS = ("DEPS", "LIBS", "EXTRA_SOURCES")


def strip_cmake_comments(text):
    return "\n".join(line.split("#", 1)[0] if not line.lstrip().startswith("#") else "" for line in text.splitlines())


def read_declarations(cmake_file):
    """The modules in declaration order, their direct deps, and the accepted exceptions."""
    text = strip_cmake_comments(open(cmake_file, encoding="utf-8").read())
    order, deps, errors = [], {}, []
    for m in MODULE_CALL.finditer(text):
        name, words = m.group(1), m.group(2).split()
        listed, section = [], None
        for w in words:
            if w in KEYWORDS:
                section = w
            elif section == "DEPS":
                listed.append(w)
        for d in listed:
            if d not in deps:
                errors.append(f"engine/CMakeLists.txt: module {name} uses {d}, which is not declared before it")
        order.append(name)
        deps[name] = listed
    known = [(m.group(1), m.group(2), m.group(3), m.group(4)) for m in KNOWN_EDGE.finditer(text)]
    return order, deps, known, errors


def closure(deps):
    allowed = {}
    for name in deps:  # declaration order: every dep is already closed
        s = {name}
        for d in deps[name]:
            s |= allowed.get(d, {d})
        allowed[name] = s
    return allowed


def engine_files(engine_dir):
    for dirpath, _, files in os.walk(engine_dir):
        for f in sorted(files):
            if f.endswith(SOURCE_SUFFIXES):
                yield os.path.join(dirpath, f)


def scan_includes(root, modules):
    """(edges: (from, to) -> [where], errors) for every include of every engine file."""
    engine_dir = os.path.join(root, "engine")
    edges, errors = defaultdict(list), []
    for path in engine_files(engine_dir):
        rel = os.path.relpath(path, root)
        parts = rel.split(os.sep)
        if len(parts) < 3:
            errors.append(f"{rel}: engine sources belong in a module folder (engine/<module>/)")
            continue
        module = parts[1]
        with open(path, encoding="utf-8", errors="replace") as f:
            for lineno, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, target = m.groups()
                where = f"{rel}:{lineno}: includes {target}"
                segs = target.split("/")
                if segs[0] == "engine" and len(segs) >= 3:
                    if segs[1] not in modules:
                        errors.append(f"{where}: engine/{segs[1]} is not a declared module")
                    elif segs[1] != module:
                        edges[(module, segs[1])].append(where)
                elif len(segs) > 1 and segs[0] != "engine" and os.path.isdir(os.path.join(root, segs[0])):
                    errors.append(f"{where}: an engine file includes a header from outside the engine")
                elif quote == '"':
                    errors.append(f'{where}: write engine includes from the tree\'s root ("engine/<module>/...")')
    return edges, errors


def check_edges(edges, allowed, known):
    errors = []
    accepted = {(a, b) for a, b, _, _ in known}
    for (a, b), where in sorted(edges.items()):
        if b in allowed[a] or (a, b) in accepted:
            continue
        for w in where:
            errors.append(f"{w}: {a} may not use {b} (it may use: {', '.join(sorted(allowed[a] - {a})) or 'nothing'})")
    for a, b, _, why in known:
        if (a, b) not in edges:
            errors.append(f"engine/CMakeLists.txt: the accepted use {a} -> {b} ({why}) is gone: remove its "
                          "ironlane_engine_known_edge")
        elif b in allowed[a]:
            errors.append(f"engine/CMakeLists.txt: {a} -> {b} is allowed by the order; remove its ironlane_engine_known_edge")
    return errors


def library_symbols(lib):
    """(strongly defined, undefined) external symbols of a static library."""
    out = subprocess.run(["nm", "-g", "-P", lib], check=True, capture_output=True, text=True).stdout
    defined, undefined = set(), set()
    for line in out.splitlines():
        f = line.split()
        if len(f) < 2 or line.endswith(":"):
            continue
        name, kind = f[0], f[1]
        if kind == "U":
            undefined.add(name)
        elif kind in "TDBRGSC":
            defined.add(name)
    return defined, undefined - defined


def demangle(names):
    try:
        return subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True).stdout.split("\n")
    except OSError:
        return list(names)


def check_libraries(lib_dir, order, allowed, known):
    errors = []
    linked = {(a, b) for a, b, how, _ in known if how == "LINK"}
    symbols = {}
    for m in order:
        lib = os.path.join(lib_dir, f"libironlane_engine_{m}.a")
        if not os.path.isfile(lib):
            errors.append(f"{lib}: missing (build the engine first)")
            continue
        symbols[m] = library_symbols(lib)
    owner = defaultdict(set)
    for m, (defined, _) in symbols.items():
        for s in defined:
            owner[s].add(m)
    for m, (_, undefined) in symbols.items():
        reach = allowed[m] | {b for a, b in linked if a == m}
        bad = defaultdict(list)
        for s in sorted(undefined):
            owners = owner.get(s)
            if owners and not owners & reach:
                bad[min(owners)].append(s)
        for higher, names in sorted(bad.items()):
            shown = demangle(names[:3])
            errors.append(f"libironlane_engine_{m}.a needs {len(names)} symbol(s) of {higher}, which {m} may not "
                          f"use: {'; '.join(shown[:3])}")
    return errors


def print_table(order, edges):
    used = [m for m in order]
    width = max(len(m) for m in used)
    print("who includes whom (files including a header of the column's module), rows and columns in module order")
    print(" " * (width + 1) + " ".join(m[:4].rjust(4) for m in used))
    for a in used:
        cells = []
        for b in used:
            n = len({w.split(":")[0] for w in edges.get((a, b), [])})
            cells.append(("·" if a != b else "-").rjust(4) if n == 0 else str(n).rjust(4))
        print(a.ljust(width) + " " + " ".join(cells))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--root", default=os.path.dirname(here), help="the source tree (default: this tool's)")
    p.add_argument("--libs", help="the build's engine folder, to check the libraries' symbols too")
    p.add_argument("--table", action="store_true", help="print who includes whom between the modules")
    args = p.parse_args()

    order, deps, known, errors = read_declarations(os.path.join(args.root, "engine", "CMakeLists.txt"))
    if not order:
        print("engine/CMakeLists.txt declares no engine module", file=sys.stderr)
        return 1
    folders = sorted(e for e in os.listdir(os.path.join(args.root, "engine"))
                     if os.path.isdir(os.path.join(args.root, "engine", e)))
    errors += [f"engine/{f}: not declared as an engine module in engine/CMakeLists.txt" for f in folders
               if f not in deps]
    allowed = closure(deps)
    edges, scan_errors = scan_includes(args.root, set(deps))
    errors += scan_errors + check_edges(edges, allowed, known)
    if args.libs:
        errors += check_libraries(args.libs, order, allowed, known)
    if args.table:
        print_table(order, edges)
    for e in errors:
        print(e, file=sys.stderr)
    if errors:
        print(f"module order: {len(errors)} problem(s)", file=sys.stderr)
        return 1
    print(f"module order: {len(order)} modules, {len(edges)} module-to-module uses, all downward"
          + (f" (accepted for now: {', '.join(f'{a} -> {b}' for a, b, _, _ in known)})" if known else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
