#!/usr/bin/env python3
"""Lays every picture of a generated pixmap tree out on one sheet, each
under its path, for a person to look over.

    contact_sheet.py MONTAGE PICTURES SHEET
"""

import os
import shutil
import subprocess
import sys


def label_font():
    """A font file for the labels: montage fails on a font it cannot find, and
    its default is often missing. None leaves the pictures unlabelled."""
    if not shutil.which("fc-match"):
        return None
    found = subprocess.run(["fc-match", "-f", "%{file}", "sans"], capture_output=True, text=True)
    path = found.stdout.strip()
    return path if found.returncode == 0 and os.path.isfile(path) else None


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: contact_sheet.py MONTAGE PICTURES SHEET")
    montage, pictures, sheet = argv[1:]
    files = []
    for folder, dirs, names in os.walk(pictures):
        dirs.sort()
        files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".xpm")]
    font = label_font()
    command = [montage, "-background", "#E4E4E4", "-geometry", "150x110>+6+6", "-tile", "12x"]
    if font:
        command += ["-font", font, "-pointsize", "9"]
    for path in files:
        if font:
            command += ["-label", os.path.relpath(path, pictures)[:-4]]
        command.append(path)
    subprocess.run(command + [sheet], check=True)


if __name__ == "__main__":
    main(sys.argv)
