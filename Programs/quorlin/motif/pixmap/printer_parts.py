"""The parts of a printer picture, drawn at the scale of a size group.

A part picture's file name says what it is: the part, an optional capacity,
number or toner colour, and the size group, as in "tray500_20" or
"tonerc_25". Size 20 is the drawing scale; the others scale every length by
size / 20. The graphic view stacks trays below and bins above the body, so
the heights here are the "h" values of the type's fullgui.def.
"""

import re

from xpm_canvas import Canvas

# Printer looks by definition directory: body width and height at size 20,
# body colour, trim colour and the kind of machine.
STYLES = {
    "plain": dict(body=(150, 80), fill="e", trim="s", kind="laser"),
    "office": dict(body=(150, 86), fill="l", trim="s", kind="laser"),
    "laser": dict(body=(160, 90), fill="w", trim="g", kind="laser"),
    "colour": dict(body=(170, 100), fill="l", trim="B", kind="laser"),
    "inkjet": dict(body=(170, 60), fill="e", trim="b", kind="ink"),
    "photo": dict(body=(160, 58), fill="w", trim="m", kind="ink"),
    "wide": dict(body=(340, 80), fill="l", trim="d", kind="ink"),
    "tower": dict(body=(160, 120), fill="e", trim="B", kind="laser"),
    "server": dict(body=(130, 44), fill="d", trim="k", kind="server"),
    "netbox": dict(body=(100, 36), fill="s", trim="k", kind="server"),
}

TRAY_HEIGHTS = {50: 10, 100: 12, 250: 16, 500: 24, 2000: 50}
TONER_COLOURS = {"b": "k", "c": "c", "m": "m", "y": "y"}

NAME = re.compile(
    r"^(sidejam|standby|manual|duplex|empty|cover|toner|alert|body|side|tray|full|port|head|jam|bin|env)"
    r"(\d+|[bcmy])?_(\d+)$"
)


def scaled(length, size):
    return max(1, (length * size + 10) // 20)


def parse(name):
    """(part, argument, size) of a part picture name, or None."""
    m = NAME.match(name)
    if not m:
        return None
    return m.group(1), m.group(2) or "", int(m.group(3))


def base_size(style, part, arg):
    """Width and height of a part at size 20."""
    bw, bh = style["body"]
    if part == "body":
        return bw, bh
    if part == "side":
        return bw * 3 // 4, bh + 70
    if part in ("tray", "jam", "empty"):
        return bw - 10, TRAY_HEIGHTS[int(arg)]
    if part == "duplex":
        return bw - 10, 14
    if part in ("bin", "full"):
        return bw - 60, 12
    if part == "env":
        return 44, 30
    if part == "manual":
        return 14, 44
    if part == "head":
        return 18, 24
    if part == "cover":
        return bw - 20, 18
    if part == "toner":
        return 34, 14
    if part == "alert":
        return 24, 22
    if part == "standby":
        return 20, 20
    if part == "sidejam":
        return 36, 24
    if part == "port":
        return 20, 14
    raise ValueError("no such part: %s" % part)


def part_size(style, part, arg, size):
    w, h = base_size(style, part, arg)
    return scaled(w, size), scaled(h, size)


def draw(style, name):
    """The canvas of a part picture, or None when the name is no part."""
    parsed = parse(name)
    if not parsed:
        return None
    part, arg, size = parsed
    w, h = part_size(style, part, arg, size)
    c = Canvas(w, h)
    k = size / 20.0
    DRAWERS[part](c, style, arg, k)
    return c


def s(k, length):
    return max(1, int(round(length * k)))


def _body(c, st, arg, k):
    w, h = c.width, c.height
    fill, trim = st["fill"], st["trim"]
    if st["kind"] == "server":
        c.box(0, 0, w, h, fill)
        c.rect(1, 1, w - 2, s(k, 4), trim)
        ports = 3
        pw, ph = s(k, 14), s(k, 10)
        for i in range(ports):
            x = s(k, 10) + i * (pw + s(k, 6))
            c.box(x, h - ph - s(k, 6), pw, ph, "k", "g")
        c.disc(w - s(k, 12), s(k, 16), max(1, s(k, 3)), "G")
        c.disc(w - s(k, 22), s(k, 16), max(1, s(k, 3)), "o")
        return
    top = s(k, 14) if st["kind"] == "laser" else s(k, 8)
    c.polygon([(s(k, 6), 0), (w - s(k, 6), 0), (w, top), (0, top)], trim)
    c.box(0, top - 1, w, h - top + 1, fill)
    c.rect(s(k, 20), top - 1, w - s(k, 40), s(k, 3), "k")  # paper exit slot
    # operator panel strip on the right, a window on the left
    px = w - s(k, 46)
    c.box(px, top + s(k, 8), s(k, 36), s(k, 16), "d")
    c.rect(px + s(k, 3), top + s(k, 11), s(k, 20), s(k, 6), "G")
    c.disc(px + s(k, 29), top + s(k, 14), max(1, s(k, 2)), "y")
    if st["kind"] == "ink":
        c.box(s(k, 16), top + s(k, 6), w // 2, h - top - s(k, 14), "B", "k")
    else:
        c.rect(s(k, 10), h - s(k, 10), w - s(k, 20), max(1, s(k, 2)), trim)
    c.frame(0, top - 1, w, h - top + 1, "k")


def _side(c, st, arg, k):
    w, h = c.width, c.height
    bh = s(k, st["body"][1])
    c.box(0, s(k, 10), w, bh - s(k, 10), st["fill"])
    c.polygon([(s(k, 6), 0), (w - s(k, 20), 0), (w, s(k, 10)), (0, s(k, 10))], st["trim"])
    c.box(0, bh - 1, w, h - bh + 1, "l")
    # the paper path: up from the trays, through the fuser, out at the top
    x = w - s(k, 18)
    c.rect(x, s(k, 6), max(1, s(k, 3)), h - s(k, 14), "p")
    c.rect(s(k, 8), s(k, 6), x - s(k, 8), max(1, s(k, 3)), "p")
    c.disc(x + 1, s(k, 30), s(k, 7), "o")  # fuser
    c.disc(s(k, 34), bh // 2, s(k, 12), "d")  # drum
    for i in range(3):
        y = bh + s(k, 6) + i * s(k, 20)
        c.box(s(k, 6), y, x - s(k, 10), s(k, 14), "w", "g")
    c.frame(0, s(k, 10), w, h - s(k, 10), "k")


def _tray(c, st, arg, k, face=None, edge="k"):
    w, h = c.width, c.height
    c.box(0, 0, w, h, face or st["fill"], edge)
    c.rect(1, 0, w - 2, max(1, s(k, 2)), "d")
    hw = s(k, 30)
    c.box((w - hw) // 2, h // 2 - s(k, 2), hw, max(2, s(k, 5)), "g")
    if int(arg) >= 500:
        c.rect(s(k, 8), h // 2, s(k, 14), max(1, s(k, 2)), "p")


def _jam(c, st, arg, k):
    _tray(c, st, arg, k, face="o", edge="r")
    # a crumpled sheet: a zigzag across the drawer
    y0, y1 = 1, c.height - 2
    x, step, up = s(k, 10), max(2, s(k, 8)), True
    while x + step < c.width - s(k, 10):
        c.line(x, y1 if up else y0, x + step, y0 if up else y1, "r")
        x += step
        up = not up


def _empty(c, st, arg, k):
    c.frame(0, 0, c.width, c.height, "o", max(1, s(k, 2)))
    c.rect(s(k, 6), c.height // 2, c.width - s(k, 12), max(1, s(k, 2)), "o")


def _duplex(c, st, arg, k):
    c.box(0, 0, c.width, c.height, st["trim"])
    for i in range(3):
        c.disc(s(k, 20) + i * s(k, 14), c.height // 2, max(1, s(k, 3)), "l")


def _bin(c, st, arg, k):
    w, h = c.width, c.height
    c.polygon([(0, h), (s(k, 8), 0), (w - s(k, 8), 0), (w, h)], st["trim"])
    c.rect(s(k, 12), max(1, s(k, 3)), w - s(k, 24), max(1, s(k, 4)), "p")


def _full(c, st, arg, k):
    w, h = c.width, c.height
    for i in range(3):
        c.rect(s(k, 10) + i, i * max(1, s(k, 4)), w - s(k, 20), max(1, s(k, 3)), "p")
    c.frame(0, 0, w, h, "o")


def _env(c, st, arg, k):
    w, h = c.width, c.height
    c.polygon([(0, h), (s(k, 6), 0), (w - s(k, 6), 0), (w, h)], st["trim"])
    ew, eh = w - s(k, 14), h - s(k, 12)
    c.box(s(k, 7), s(k, 6), ew, eh, "t")
    c.line(s(k, 7), s(k, 6), s(k, 7) + ew // 2, s(k, 6) + eh // 2, "k")
    c.line(s(k, 7) + ew - 1, s(k, 6), s(k, 7) + ew // 2, s(k, 6) + eh // 2, "k")


def _manual(c, st, arg, k):
    c.polygon([(0, 0), (c.width, s(k, 8)), (c.width, c.height), (0, c.height - s(k, 8))], st["trim"])
    c.rect(s(k, 4), s(k, 8), max(1, s(k, 3)), c.height - s(k, 16), "p")


def _head(c, st, arg, k):
    colour = "kcmy"[(int(arg) - 1) % 4]
    c.box(0, 0, c.width, c.height, colour)
    c.rect(s(k, 3), c.height - s(k, 6), c.width - s(k, 6), s(k, 3), "g")


def _cover(c, st, arg, k):
    w, h = c.width, c.height
    c.polygon([(0, h), (s(k, 10), 0), (w, 0), (w - s(k, 4), h)], st["trim"])
    c.line(0, h - 1, s(k, 10), 0, "r")
    c.line(w - 1, 0, w - s(k, 4), h - 1, "r")


def _toner(c, st, arg, k):
    colour = TONER_COLOURS.get(arg, "k")
    c.box(0, 0, c.width, c.height, colour, "r")
    c.rect(1, 1, c.width // 4, c.height - 2, "w")


def _alert(c, st, arg, k):
    w, h = c.width, c.height
    c.polygon([(w // 2, 0), (w, h), (0, h)], "y")
    c.line(w // 2, 0, w - 1, h - 1, "r")
    c.line(w // 2, 0, 0, h - 1, "r")
    c.rect(0, h - 1, w, 1, "r")
    c.rect(w // 2 - 1, h // 3, 2, h // 3, "k")
    c.rect(w // 2 - 1, h - s(k, 5), 2, 2, "k")


def _standby(c, st, arg, k):
    r = c.width // 2 - 1
    c.disc(c.width // 2, c.height // 2, r, "y")
    c.disc(c.width // 2 + r // 2, c.height // 2 - r // 3, r, ".")


def _sidejam(c, st, arg, k):
    w, h = c.width, c.height
    cx, cy = w // 2, h // 2
    c.polygon([(0, cy), (cx - 3, cy - 3), (cx, 0), (cx + 3, cy - 3), (w, cy),
               (cx + 3, cy + 3), (cx, h), (cx - 3, cy + 3)], "r")
    c.disc(cx, cy, max(1, min(w, h) // 6), "y")


def _port(c, st, arg, k):
    c.box(0, 0, c.width, c.height, "r", "k")
    c.line(2, 2, c.width - 3, c.height - 3, "w")
    c.line(c.width - 3, 2, 2, c.height - 3, "w")


DRAWERS = {
    "body": _body, "side": _side, "tray": _tray, "jam": _jam, "empty": _empty,
    "duplex": _duplex, "bin": _bin, "full": _full, "env": _env, "manual": _manual,
    "head": _head, "cover": _cover, "toner": _toner, "alert": _alert,
    "standby": _standby, "sidejam": _sidejam, "port": _port,
}
