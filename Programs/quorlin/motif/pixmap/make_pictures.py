#!/usr/bin/env python3
"""Draws every picture of the installation's pixmap directory.

    make_pictures.py DEFS OUT

DEFS is the folder of committed definition files (printers.def and one folder
per printer type); OUT receives the XPM files in the same layout: the icon
directory "icons" with its size folders, and one folder per printer type
with its icons, its panel picture and the part pictures its fullgui.def
names. Output depends on nothing but the definition files, so two runs give
the same bytes. Earlier XPM files in OUT are removed first, so that a
picture the definitions no longer name does not linger.
"""

import os
import sys

import def_files
import fixed_pictures
import printer_parts
from xpm_canvas import Canvas

PANEL_LIMIT = (405, 280)  # the panel card's area
CHAR_W, CHAR_H = 7, 13  # the panel font's cell


def write(out, relative, canvas):
    path = os.path.join(out, relative + ".xpm")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write(canvas.xpm(os.path.basename(relative)))


def clear(out):
    for folder, _, files in os.walk(out):
        for name in files:
            if name.endswith(".xpm"):
                os.remove(os.path.join(folder, name))


def type_icon(style, state):
    """50 x 48: the printer in small, with a light for its state."""
    c = Canvas(50, 48, "-")
    fill, trim = style["fill"], style["trim"]
    if style["kind"] == "server":
        c.box(5, 18, 40, 16, fill)
        for i in range(3):
            c.box(9 + i * 11, 27, 8, 5, "k", "g")
    else:
        c.polygon([(8, 10), (42, 10), (46, 16), (4, 16)], trim)
        c.box(4, 15, 42, 22, fill)
        c.rect(10, 15, 30, 2, "k")
        c.box(7, 37, 36, 6, "l")
    colour = {"ok": "G", "err": "r", "unk": "g"}[state]
    c.disc(40, 8 if style["kind"] != "server" else 10, 5, colour)
    c.frame(35, 3 if style["kind"] != "server" else 5, 11, 11, "k")
    if state == "err":
        c.line(36, 4, 44, 12, "w")
    return c


def panel_picture(places):
    """The panel face under the panel's widgets, cut to the card's area."""
    right = bottom = 0
    for p in places:
        if p[0] == "screen":
            w, h = p[4] * CHAR_W + 8, p[3] * CHAR_H + 8
        else:
            w, h = p[3], p[4]
        right, bottom = max(right, p[1] + w), max(bottom, p[2] + h)
    width, height = min(PANEL_LIMIT[0], right + 16), min(PANEL_LIMIT[1], bottom + 14)
    c = Canvas(width, height, "s")
    c.frame(0, 0, width, height, "k")
    c.frame(1, 1, width - 2, height - 2, "l")
    for p in places:
        kind, x, y = p[0], p[1], p[2]
        if kind == "screen":
            w, h = p[4] * CHAR_W + 8, p[3] * CHAR_H + 8
            c.box(x - 4, y - 4, w + 8, h + 8, "d")
            c.box(x - 1, y - 1, w + 2, h + 2, "G")
        elif kind == "light":
            w, h = p[3], p[4]
            if p[5]:
                c.disc(x + w // 2, y + h // 2, w // 2 + 2, "k")
            else:
                c.box(x - 2, y - 2, w + 4, h + 4, "k")
        else:
            w, h = p[3], p[4]
            c.box(x - 2, y - 2, w + 4, h + 4, "d")
            c.box(x, y, w, h, "l")
            c.rect(x + 1, y + h - 3, w - 2, 2, "g")
    return c


def head_tool():
    """55 x 55: the head tool's button, an ink cartridge over a nozzle."""
    c = Canvas(55, 55, "-")
    c.box(14, 6, 27, 30, "b")
    c.rect(17, 9, 8, 24, "c")
    c.box(20, 36, 15, 8, "d")
    for i in range(4):
        c.rect(22 + i * 3, 44, 1, 4 + i % 2 * 2, "B")
    c.disc(44, 44, 6, "y")
    c.disc(44, 44, 2, "-")
    return c


def printer_types(defs, out):
    for number, directory, icons in def_files.printer_types(os.path.join(defs, "printers.def")):
        style = printer_parts.STYLES[directory]
        for icon, state in zip(icons, ("ok", "err", "unk")):
            write(out, os.path.join(directory, icon), type_icon(style, state))
        folder = os.path.join(defs, directory)
        places = def_files.oppanel_places(os.path.join(folder, "oppanel.def"))
        write(out, os.path.join(directory, "oppanel_GUI"), panel_picture(places))
        if number in (13, 14):
            write(out, os.path.join(directory, "cart1"), head_tool())
        for name in def_files.fullgui_pictures(os.path.join(folder, "fullgui.def")):
            canvas = printer_parts.draw(style, name)
            if canvas is None:
                sys.exit("%s/fullgui.def names %s, which is no printer part" % (directory, name))
            write(out, os.path.join(directory, name), canvas)


def main(argv):
    if len(argv) != 3:
        sys.exit("usage: make_pictures.py DEFS OUT")
    defs, out = argv[1], argv[2]
    os.makedirs(out, exist_ok=True)
    clear(out)
    for relative, canvas in fixed_pictures.all_pictures():
        write(out, relative, canvas)
    printer_types(defs, out)


if __name__ == "__main__":
    main(sys.argv)
