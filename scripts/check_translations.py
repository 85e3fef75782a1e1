#!/usr/bin/env python3
"""Checks every translation in assets/Languages against english, the reference.

For each file it lists the keys english holds that the file lacks (those would show in English),
the keys it holds that english does not (typos or removed keys), keys defined twice (only the first
line counts), placeholders ({0}, {1}, ...) and "//" line breaks that differ from the English text,
lines the game would skip, and bytes that are not UTF-8.

  scripts/check_translations.py            # every language file
  scripts/check_translations.py german     # only these
  scripts/check_translations.py --keys     # also print the English text of each missing key

Exits 1 when any file has a fault, so it can gate a merge.
"""
import argparse
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
LANG_DIR = ROOT / "assets" / "Languages"
REFERENCE = "english"
# The file names the game's language table knows (game/core/language_manager.cpp).
LANGUAGES = ["english", "french", "spanish", "russian", "portuguese", "dutch", "italian", "polish",
             "german", "greek", "indonesian", "turkish"]
PLACEHOLDER = re.compile(r"\{\d+\}")
TAG = re.compile(r"</?[a-zA-Z][^<>]*>")


def read(path):
    """(entries in file order as (line number, key, text), problems) of one resource."""
    problems = []
    raw = path.read_bytes()
    try:
        text = raw.decode("utf-8")
    except UnicodeDecodeError as e:
        problems.append(f"not valid UTF-8 at byte {e.start}")
        text = raw.decode("utf-8", errors="replace")
    if text.startswith("\ufeff"):
        problems.append("starts with a byte-order mark (the first key would not match)")
    entries = []
    for n, line in enumerate(text.split("\n"), 1):
        if line.endswith("\r"):
            problems.append(f"line {n}: carriage return")
            line = line.rstrip("\r")
        tab = line.find("\t")
        if tab < 0:
            if line.strip() and not line.startswith("#"):
                problems.append(f"line {n}: no tab, skipped by the game: {line[:40]!r}")
            continue
        if tab <= 2 or tab + 1 >= len(line):
            problems.append(f"line {n}: key shorter than 3 characters or empty text, skipped")
            continue
        entries.append((n, line[:tab], line[tab + 1:]))
    return entries, problems


def signature(text):
    return sorted(PLACEHOLDER.findall(text)), sorted(TAG.findall(text)), text.count("//")


def check(name, reference, show_keys):
    path = LANG_DIR / name
    if not path.exists():
        return [f"missing file {path.relative_to(ROOT)}"]
    entries, problems = read(path)
    table = {}
    for n, key, text in entries:
        if key in table:
            problems.append(f"line {n}: duplicate key {key} (first at line {table[key][0]})")
            continue
        table[key] = (n, text)
    missing = [k for k in reference if k not in table]
    extra = [k for k in table if k not in reference]
    for k in missing:
        problems.append(f"missing key {k}" + (f"\t{reference[k]}" if show_keys else ""))
    for k in extra:
        problems.append(f"extra key {k} (not in {REFERENCE})")
    for key, (n, text) in table.items():
        if key not in reference:
            continue
        want, got = signature(reference[key]), signature(text)
        if want[0] != got[0]:
            problems.append(f"line {n}: {key} placeholders {got[0]} differ from {REFERENCE}'s {want[0]}")
        if want[1] != got[1]:
            problems.append(f"line {n}: {key} rich-text tags {got[1]} differ from {REFERENCE}'s {want[1]}")
        if want[2] != got[2]:
            problems.append(f"line {n}: {key} has {got[2]} line breaks (//), {REFERENCE} has {want[2]}")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("languages", nargs="*", help="file names to check (default: all)")
    parser.add_argument("--keys", action="store_true", help="print the English text of missing keys")
    args = parser.parse_args()

    ref_entries, ref_problems = read(LANG_DIR / REFERENCE)
    reference = {}
    for n, key, text in ref_entries:
        if key in reference:
            ref_problems.append(f"line {n}: duplicate key {key}")
        reference.setdefault(key, text)
    names = args.languages or LANGUAGES
    stray = sorted(p.name for p in LANG_DIR.iterdir() if p.name not in LANGUAGES)
    failed = False
    if ref_problems:
        failed = True
        print(f"{REFERENCE}:")
        for p in ref_problems:
            print(f"  {p}")
    for name in stray:
        failed = True
        print(f"{name}: not a language of the game (file names: {', '.join(LANGUAGES)})")
    for name in names:
        if name == REFERENCE:
            continue
        problems = check(name, reference, args.keys)
        if problems:
            failed = True
            print(f"{name}: {len(problems)} problem(s)")
            for p in problems:
                print(f"  {p}")
        else:
            print(f"{name}: ok ({len(reference)} keys)")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
