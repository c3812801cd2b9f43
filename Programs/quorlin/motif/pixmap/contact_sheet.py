#!/usr/bin/env python3
"""Lays every picture of a generated pixmap tree out on one sheet, each
under its path, for a person to look over.

    contact_sheet.py MONTAGE PICTURES SHEET
"""

import os
import subprocess
import sys


def main(argv):
    if len(argv) != 4:
        sys.exit("usage: contact_sheet.py MONTAGE PICTURES SHEET")
    montage, pictures, sheet = argv[1:]
    files = []
    for folder, dirs, names in os.walk(pictures):
        dirs.sort()
        files += [os.path.join(folder, n) for n in sorted(names) if n.endswith(".xpm")]
    command = [montage, "-font", "DejaVu-Sans", "-pointsize", "9", "-background", "#E4E4E4",
               "-geometry", "150x110>+6+6", "-tile", "12x"]
    for path in files:
        command += ["-label", os.path.relpath(path, pictures)[:-4], path]
    subprocess.run(command + [sheet], check=True)


if __name__ == "__main__":
    main(sys.argv)
