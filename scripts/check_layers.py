#!/usr/bin/env python3
"""Fails when a source file includes a layer it may not see.

Reads every #include of the library folders under ROOT and checks it against the layer graph:
a core folder sees only the layers below it and never Qt; Qt belongs in widgets/, dialogs/ and app/.
Prints one line per wrong include, FILE:LINE: includes X: why, and exits 1 if there is one.
"""
import pathlib
import re
import sys

CORE = {"util", "palm", "ebook", "tools", "settings", "desktop"}
# What each folder may include besides itself and the standard library.
ALLOWED = {
    "util": set(),
    "palm": {"util"},
    "ebook": {"palm", "util"},
    "tools": {"ebook", "palm", "util"},
    "settings": {"util"},
    "desktop": {"util"},
    "cli": CORE,
    "fuzz": CORE,
    "widgets": CORE,
    "dialogs": CORE | {"widgets"},
    "app": CORE | {"widgets", "dialogs"},
}
QT_FOLDERS = {"widgets", "dialogs", "app"}
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
QT_HEADER = re.compile(r"^(Q[A-Z]\w*|Qt\w*)(/|$)")


def problems(root: pathlib.Path):
    for folder in sorted(ALLOWED):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
                continue
            name = path.relative_to(root).as_posix()
            lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, start=1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                bracket, header = match.groups()
                shown = f'"{header}"' if bracket == '"' else f"<{header}>"
                if QT_HEADER.match(header):
                    if folder not in QT_FOLDERS:
                        yield f"{name}:{number}: includes {shown}: Qt belongs in widgets/, dialogs/ and app/ only"
                    continue
                layer = header.split("/", 1)[0] if "/" in header else None
                if layer is None or layer == folder or layer not in ALLOWED:
                    continue
                if layer not in ALLOWED[folder]:
                    seen = ", ".join(sorted(ALLOWED[folder])) or "no other layer"
                    yield f"{name}:{number}: includes {shown}: {folder} may include only {seen}"


def main() -> int:
    if len(sys.argv) != 2:
        print("usage: check_layers.py ROOT", file=sys.stderr)
        return 2
    root = pathlib.Path(sys.argv[1])
    found = list(problems(root))
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} include(s) cross the layers")
        return 1
    print("layers: every include is allowed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
