#!/usr/bin/python3
"""Checks what an unpacked package holds for each program, and that the copyright file
names every bundled file that comes under another licence.

Usage: check_contents.py ROOT

ROOT is the folder the package was unpacked into. Each program in usr/bin must have its
menu entry whose Exec and Icon name the installed program and icon, its metainfo file,
its man page, and its icon in the hicolor theme as SVG and at every PNG size. Every font
among the programs' files must be named by a Files paragraph of the copyright file other
than the project's own "Files: *".
"""

import configparser
import fnmatch
import os
import sys

SHARE_NAME = "photonen-laboratorien"
ICON_SIZES = (16, 24, 32, 48, 64, 128, 256)
FONT_SUFFIXES = (".ttf", ".otf", ".woff", ".woff2", ".pfb")


def program_failures(root, program):
    usr = os.path.join(root, "usr")
    failures = []

    def need(path, what):
        if not os.path.isfile(os.path.join(usr, path)):
            failures.append("%s: no %s (usr/%s)" % (program, what, path))

    need("share/metainfo/%s.metainfo.xml" % program, "metainfo file")
    need("share/man/man1/%s.1.gz" % program, "man page")
    need("share/icons/hicolor/scalable/apps/%s.svg" % program, "scalable icon")
    for size in ICON_SIZES:
        need("share/icons/hicolor/%dx%d/apps/%s.png" % (size, size, program),
             "%d pixel icon" % size)
    entry_path = os.path.join(usr, "share", "applications", program + ".desktop")
    if not os.path.isfile(entry_path):
        return failures + ["%s: no menu entry" % program]
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(entry_path, encoding="utf-8")
    fields = entry["Desktop Entry"]
    if fields.get("Exec", "").split()[:1] != [program]:
        failures.append("%s: the menu entry starts %r" % (program, fields.get("Exec")))
    if fields.get("Icon") != program:
        failures.append("%s: the menu entry shows icon %r" % (program, fields.get("Icon")))
    return failures


def copyright_paragraphs(path):
    """The Files patterns of each paragraph of a machine-readable copyright file."""
    paragraphs, current, field = [], {}, None
    with open(path, encoding="utf-8") as f:
        for line in f.read().splitlines() + [""]:
            if not line.strip():
                if current:
                    paragraphs.append(current)
                current, field = {}, None
            elif line[0] in " \t" and field:
                current[field] += " " + line.strip()
            else:
                field, _, value = line.partition(":")
                current[field] = value.strip()
    return [p["Files"].split() for p in paragraphs if "Files" in p]


def font_failures(root):
    data = os.path.join(root, "usr", "share", SHARE_NAME)
    copyright_path = os.path.join(root, "usr", "share", "doc", SHARE_NAME, "copyright")
    if not os.path.isfile(copyright_path):
        return ["no copyright file"]
    patterns = [p for files in copyright_paragraphs(copyright_path) if files != ["*"]
                for p in files]
    failures = []
    for folder, _, names in os.walk(data):
        for name in sorted(names):
            if not name.lower().endswith(FONT_SUFFIXES):
                continue
            source = "assets/" + os.path.relpath(os.path.join(folder, name), data)
            if not any(fnmatch.fnmatchcase(source, p) for p in patterns):
                failures.append("the copyright file names no licence for %s" % source)
    return failures


def main():
    root = sys.argv[1]
    programs = sorted(os.listdir(os.path.join(root, "usr", "bin")))
    failures = [f for p in programs for f in program_failures(root, p)] + font_failures(root)
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        sys.exit(1)
    print("contents: %s with menu entries, metainfo, man pages and icons; "
          "bundled licences named" % ", ".join(programs))


if __name__ == "__main__":
    main()
