#!/usr/bin/env python3
"""Fails when a shipped translation is incomplete or does not fit its English source.

Usage: check_translations.py [--lupdate LUPDATE --sources LIST --include DIR] TS...

Every message of each .ts file needs a finished, non-empty translation (each plural form of a
%n message, as many as the language has) with the same placeholders (%1, %2, %n) as its source,
and an access key (&) exactly where the source has one. With --lupdate, a copy of each file is
first brought up to date with the sources named in LIST (one a line, as lupdate reads an @list
file), so a string the program shows but no file translates yet fails too.
Prints one line per problem, FILE: CONTEXT: "SOURCE": what is wrong, and exits 1 if there is one.
"""
import argparse
import collections
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

PLACEHOLDER = re.compile(r"%L?(\d+|n)")
# Plural forms per language, as Qt's numerus rules count them.
PLURAL_FORMS = {"de": 2, "en": 2, "pl": 3}


def placeholders(text):
    return collections.Counter(m.group(1) for m in PLACEHOLDER.finditer(text or ""))


def access_keys(text):
    # "&&" is a literal ampersand, not an access key.
    return len(re.findall(r"&(?!&)", (text or "").replace("&&", "")))


def message_problems(message, forms):
    source = message.findtext("source") or ""
    translation = message.find("translation")
    kind = translation.get("type") if translation is not None else None
    if kind in ("vanished", "obsolete"):
        return []
    if translation is None or kind == "unfinished":
        return [(source, "not translated")]
    if message.get("numerus") == "yes":
        texts = [form.text or "" for form in translation.findall("numerusform")]
        if forms is not None and len(texts) != forms:
            return [(source, f"{len(texts)} plural forms where the language has {forms}")]
    else:
        texts = [translation.text or ""]
    problems = []
    for text in texts:
        if not text.strip():
            problems.append((source, "empty translation"))
        elif placeholders(text) != placeholders(source):
            problems.append((source, f'placeholders differ in "{text}"'))
        elif access_keys(text) != access_keys(source):
            problems.append((source, f'access keys differ in "{text}"'))
    return problems


def file_problems(path, shown_name):
    root = ET.parse(path).getroot()
    language = (root.get("language") or "").split("_")[0]
    forms = PLURAL_FORMS.get(language)
    lines = []
    for context in root.iter("context"):
        name = context.findtext("name")
        for message in context.iter("message"):
            for source, what in message_problems(message, forms):
                source = source.replace("\n", "\\n")
                lines.append(f'{shown_name}: {name}: "{source}": {what}')
    return lines


def updated_copy(lupdate, sources, include, ts_file, folder):
    copy = folder / ts_file.name
    shutil.copyfile(ts_file, copy)
    subprocess.run([lupdate, "-silent", "-locations", "none", "-I", include, f"@{sources}",
                    "-ts", str(copy)], check=True)
    return copy


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lupdate")
    parser.add_argument("--sources")
    parser.add_argument("--include", default=".")
    parser.add_argument("ts_files", nargs="+", type=pathlib.Path)
    args = parser.parse_args()
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        for ts_file in args.ts_files:
            checked = ts_file
            if args.lupdate:
                checked = updated_copy(args.lupdate, args.sources, args.include, ts_file,
                                       pathlib.Path(folder))
            problems += file_problems(checked, ts_file.name)
    for line in problems:
        print(line)
    if problems:
        print(f"{len(problems)} translation problem(s)")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
