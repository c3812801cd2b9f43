"""The pictures the client loads under fixed names, whatever the printer type:
the icon directory (splash, window icons, bidirectional states, Find Printer,
button bar, tabs), the logos of each size folder, and the 20-pixel set
(tree, supply levels, panel lock).

Pictures shown on a widget take its colours through the symbolic colours
("-" background, "+" foreground); only the shaped printer parts use None.
"""

import math

from xpm_canvas import Canvas, text_width

SIZES = (10, 15, 20, 25, 30)
SUPPLY_COLOURS = {"b": "k", "c": "c", "m": "m", "y": "y"}


def logo(word, size):
    scale = (size + 4) // 10
    w = text_width(word, scale) + 4 * scale + 4
    h = 7 * scale + 4 * scale + 2
    c = Canvas(w, h, "-")
    c.text(2 * scale + 2, scale + 1, word, "B", scale)
    c.rect(2 * scale + 2, h - 2 * scale, text_width(word, scale), scale, "o")
    return c


def small_printer(c, x, y, w, h, fill="e", trim="s"):
    top = max(2, h // 5)
    c.polygon([(x + 2, y), (x + w - 2, y), (x + w, y + top), (x, y + top)], trim)
    c.box(x, y + top - 1, w, h - top + 1, fill)
    c.rect(x + w // 6, y + top - 1, w * 2 // 3, 2, "k")
    c.rect(x + w // 6, y + h - 3, w * 2 // 3, 2, "p")


def splash():
    c = Canvas(360, 200, "e")
    c.frame(0, 0, 360, 200, "B", 3)
    small_printer(c, 30, 40, 110, 80, "w", "s")
    c.box(40, 120, 90, 16, "l")
    c.rect(60, 30, 50, 12, "p")
    x = c.text(160, 60, "QUORLIN", "B", 4)
    c.rect(160, 100, x - 164, 4, "o")
    for i in range(5):
        c.disc(170 + i * 34, 150, 6, "bcmyk"[i])
    return c


def window_icon(letters):
    c = Canvas(48, 48, ".")
    small_printer(c, 4, 6, 40, 26, "w", "s")
    c.box(8, 32, 32, 6, "l")
    if letters:
        c.text(24 - text_width(letters) // 2, 39, letters, "B")
    return c


def queue_icon(w, h):
    """Sheets waiting in line: the queue tools."""
    c = Canvas(w, h, "-")
    sw, sh = w * 5 // 12, h * 7 // 12
    for i in range(3):
        x, y = 3 + i * (w // 8), 3 + i * (h // 10)
        c.box(x, y, sw, sh, "p", "k")
        for j in range(3):
            c.rect(x + 3, y + 4 + j * 4, sw - 6, 1, "g")
    ax, ay = w * 3 // 4, h * 3 // 4
    c.polygon([(ax - 8, ay - 4), (ax, ay - 4), (ax, ay - 8), (ax + 8, ay), (ax, ay + 8), (ax, ay + 4),
               (ax - 8, ay + 4)], "b")
    return c


def panel_icon(error):
    c = Canvas(50, 48, "-")
    c.box(3, 8, 44, 32, "s")
    c.box(7, 12, 26, 10, "G")
    for i in range(3):
        c.box(7 + i * 9, 27, 7, 7, "l")
    c.disc(40, 16, 3, "r" if error else "G")
    c.disc(40, 27, 3, "o" if error else "d")
    return c


def bidi(kind):
    c = Canvas(20, 20, "-")
    if kind == "blank":
        return c
    c.polygon([(3, 5), (13, 5), (13, 2), (18, 7), (13, 12), (13, 9), (3, 9)], "b")
    if kind in ("bidi", "bidi_esc"):
        c.polygon([(17, 12), (7, 12), (7, 9), (2, 14), (7, 19), (7, 16), (17, 16)], "G")
    if kind == "bidi_esc":
        c.rect(1, 9, 18, 2, "r")
    return c


def magnifier(c, x, y, r, colour):
    c.disc(x, y, r, colour)
    c.disc(x, y, r - 3, "w")
    c.line(x + r - 1, y + r - 1, x + r + 8, y + r + 8, colour)
    c.line(x + r, y + r - 1, x + r + 9, y + r + 8, colour)
    c.line(x + r - 1, y + r, x + r + 8, y + r + 9, colour)


def search_button(kind, lit):
    c = Canvas(48, 32, "y" if lit else "-")
    c.frame(0, 0, 48, 32, "k")
    if kind == "search":
        magnifier(c, 20, 13, 8, "B" if lit else "d")
    elif kind == "cancel":
        for d in (-1, 0, 1):
            c.line(14 + d, 6, 34 + d, 26, "r")
            c.line(34 + d, 6, 14 + d, 26, "r")
    else:  # the port connector
        colour = "o" if lit else "g"
        c.polygon([(10, 8), (38, 8), (34, 24), (14, 24)], colour)
        for i in range(5):
            c.disc(15 + i * 4, 13, 1, "k")
        for i in range(4):
            c.disc(17 + i * 4, 19, 1, "k")
    return c


def padlock(c, x, y, w, open_):
    h = w * 4 // 5
    c.box(x, y + w // 2, w, h, "y" if not open_ else "G")
    r = w // 3
    sx = x + w // 2 + (w // 3 if open_ else 0)
    sy = y + w // 2 - (4 if open_ else 0)
    for rr in (r, r - 1):
        for px in range(-rr, rr + 1):
            py = int((rr * rr - px * px) ** 0.5)
            c.dot(sx + px, sy - py, "k")
    c.rect(sx - r, sy, 1, 4 if not open_ else 2, "k")
    c.rect(sx + r, sy, 1, 4, "k")
    c.rect(x + w // 2 - 1, y + w // 2 + h // 3, 2, h // 3, "k")


def circular_arrow(c, cx, cy, r, colour):
    for a in range(0, 300, 4):
        t = math.radians(a)
        c.disc(cx + int(r * math.cos(t)), cy - int(r * math.sin(t)), 1, colour)
    c.polygon([(cx + r - 4, cy + 1), (cx + r + 4, cy + 1), (cx + r, cy + 6)], colour)


def bar_button(name):
    c = Canvas(32, 32, "-")
    if name == "chztkprt_icon":  # settings: three sliders
        for i in range(3):
            c.rect(6, 7 + i * 9, 20, 2, "d")
            c.box(8 + i * 6, 4 + i * 9, 5, 8, "b")
    elif name == "resource_icon1":  # resources: boxes on a shelf
        c.rect(3, 25, 26, 3, "t")
        c.box(5, 13, 9, 12, "o")
        c.box(15, 9, 11, 16, "b")
    elif name == "quickup1_icon":  # quick setup: a bolt
        c.polygon([(18, 2), (7, 18), (15, 18), (12, 30), (25, 12), (17, 12), (21, 2)], "y")
        c.line(18, 2, 7, 18, "k")
    elif name == "ztkprt_icon1":
        c.paste(queue_icon(32, 32), 0, 0)
    elif name in ("exitup_icon", "exitdown_icon"):  # a door and the way out
        d = 1 if name == "exitdown_icon" else 0
        c.box(5 + d, 4 + d, 14, 24, "t")
        c.disc(16 + d, 16 + d, 1, "k")
        c.polygon([(20 + d, 13 + d), (24 + d, 13 + d), (24 + d, 9 + d), (30, 16 + d), (24 + d, 23 + d),
                   (24 + d, 19 + d), (20 + d, 19 + d)], "r")
    elif name in ("lock_icon", "unlock_icon"):
        padlock(c, 7, 3, 18, name == "unlock_icon")
    elif name == "reset_printer_icon":
        small_printer(c, 8, 10, 16, 12, "w", "s")
        circular_arrow(c, 16, 16, 13, "b")
    elif name == "reset_adapter_icon":
        c.box(9, 12, 14, 8, "d")
        c.rect(11, 16, 3, 2, "G")
        circular_arrow(c, 16, 16, 13, "o")
    return c


def tab(name):
    c = Canvas(63, 50, "-")
    c.polygon([(2, 49), (8, 4), (55, 4), (61, 49)], "l")
    c.line(2, 49, 8, 4, "k")
    c.line(8, 4, 55, 4, "k")
    c.line(55, 4, 61, 49, "k")
    if name == "Taboppanel":
        c.box(17, 16, 29, 22, "s")
        c.box(20, 19, 17, 7, "G")
        c.disc(41, 22, 2, "G")
        c.box(20, 30, 6, 5, "l")
        c.box(29, 30, 6, 5, "l")
    elif name == "Taboption":
        for i in range(3):
            c.box(18 + i * 4, 15 + i * 8, 6, 6, "y")
            c.rect(26 + i * 4, 17 + i * 8, 16 - i * 4, 2, "d")
    elif name == "Tabstatus":
        for i, colour in enumerate("Gyr"):
            c.disc(22 + i * 10, 27, 4, colour)
    else:  # Tabink: a drop
        c.polygon([(31, 12), (39, 28), (23, 28)], "b")
        c.disc(31, 30, 8, "b")
        c.disc(28, 30, 2, "c")
    return c


def tree(name):
    """20 x 20 pictures of the information tree."""
    c = Canvas(20, 20, "-")
    if name in ("folder", "folder_open", "in_tree_icon", "out_tree_icon", "options_tree_icon"):
        c.box(1, 5, 8, 4, "o")
        c.box(1, 7, 18, 11, "y")
        if name == "folder_open":
            c.polygon([(4, 10), (19, 10), (16, 18), (1, 18)], "o")
        mark = {"in_tree_icon": "b", "out_tree_icon": "G", "options_tree_icon": "m"}.get(name)
        if mark:
            c.disc(10, 13, 3, mark)
    elif name in ("file_open", "noinfo"):
        c.polygon([(4, 1), (13, 1), (16, 4), (16, 19), (4, 19)], "p")
        c.frame(4, 1, 13, 19, "k")
        for i in range(4):
            c.rect(6, 6 + i * 3, 8, 1, "g")
        if name == "noinfo":
            c.line(3, 18, 17, 2, "r")
    elif name == "color_tree_icon":
        for i, colour in enumerate("cmy"):
            c.disc(6 + i * 4, 7 + (i % 2) * 6, 5, colour)
    elif name == "duplex_tree_icon":
        c.box(2, 2, 10, 13, "p")
        c.box(7, 6, 10, 13, "w")
        c.line(4, 17, 14, 17, "b")
    elif name == "serial_tree_icon":
        c.box(2, 6, 16, 8, "w")
        for i in range(7):
            c.rect(3 + i * 2, 7, 1, 6, "k")
    elif name == "manual_tree_icon":
        c.polygon([(2, 14), (10, 4), (18, 14)], "p")
        c.frame(2, 13, 16, 5, "k")
    elif name == "env_tree_icon":
        c.box(2, 5, 16, 11, "t")
        c.line(2, 5, 10, 11, "k")
        c.line(17, 5, 10, 11, "k")
    elif name == "tray_tree_icon":
        c.box(2, 8, 16, 8, "s")
        c.box(7, 11, 6, 2, "g")
    elif name == "paper_tree_icon":
        c.box(4, 2, 12, 16, "p")
        c.rect(6, 5, 8, 1, "g")
    elif name == "bin_tree_icon":
        c.polygon([(1, 17), (4, 9), (16, 9), (19, 17)], "s")
        c.rect(5, 10, 10, 3, "p")
    elif name == "flash_tree_icon":
        c.box(3, 5, 14, 10, "G")
        for i in range(4):
            c.rect(5 + i * 3, 15, 1, 3, "y")
    elif name == "driver_tree_icon":
        c.disc(10, 10, 7, "g")
        c.disc(10, 10, 3, "-")
        for dx, dy in ((0, -8), (0, 8), (-8, 0), (8, 0)):
            c.box(10 + dx - 1, 10 + dy - 1, 3, 3, "g")
    elif name == "ram_tree_icon":
        c.box(1, 6, 18, 8, "G")
        for i in range(3):
            c.box(3 + i * 5, 8, 4, 4, "k")
    elif name == "ina_tree_icon":
        c.box(3, 4, 14, 12, "d")
        c.rect(5, 14, 3, 4, "y")
        c.rect(12, 14, 3, 4, "y")
    elif name == "ink_tree_icon":
        c.polygon([(10, 2), (15, 11), (5, 11)], "b")
        c.disc(10, 12, 5, "b")
    return c


TREE = ("folder", "folder_open", "file_open", "noinfo", "color_tree_icon", "duplex_tree_icon",
        "serial_tree_icon", "in_tree_icon", "manual_tree_icon", "env_tree_icon", "tray_tree_icon",
        "paper_tree_icon", "out_tree_icon", "bin_tree_icon", "options_tree_icon",
        "flash_tree_icon", "driver_tree_icon", "ram_tree_icon", "ina_tree_icon", "ink_tree_icon")


def toner_gauge(step):
    """The one-toner card: a cartridge whose fill falls from step 1 to 5."""
    c = Canvas(180, 50, "-")
    c.box(0, 8, 170, 34, "d")
    c.box(170, 16, 10, 18, "g")
    fill = (6 - step) * 164 // 5
    colour = "G" if step <= 2 else ("o" if step <= 4 else "r")
    c.rect(3, 11, fill, 28, colour)
    return c


def level_tank(w, h, colour, level):
    """A supply whose fill stands at level tenths."""
    c = Canvas(w, h, "-")
    c.box(0, 0, w, h, "w")
    inner = h - 4
    filled = inner * level // 10
    c.rect(2, 2 + inner - filled, w - 4, filled, colour)
    for i in range(1, 10):
        c.rect(w - 6, 2 + inner * i // 10, 4, 1, "d")
    c.frame(0, 0, w, h, "k")
    return c


def panel_lock(locked):
    c = Canvas(25, 25, "-")
    padlock(c, 4, 1, 16, not locked)
    return c


def all_pictures():
    yield "icons/splash_screen", splash()
    yield "icons/qn2", window_icon("QN")
    yield "icons/ztkprt_icon", queue_icon(48, 48)
    yield "icons/fpicon", panel_icon(False)
    yield "icons/fperror", panel_icon(True)
    for kind in ("blank", "unidi", "bidi", "bidi_esc"):
        yield "icons/" + kind, bidi(kind)
    yield "icons/search_idle", search_button("search", False)
    yield "icons/search_start", search_button("search", True)
    yield "icons/search_cancel_red", search_button("cancel", False)
    yield "icons/search_cancel_yellow", search_button("cancel", True)
    yield "icons/search_port_gray", search_button("port", False)
    yield "icons/search_port_yellow", search_button("port", True)
    for name in ("chztkprt_icon", "resource_icon1", "quickup1_icon", "ztkprt_icon1", "exitup_icon",
                 "exitdown_icon", "lock_icon", "unlock_icon", "reset_printer_icon",
                 "reset_adapter_icon"):
        yield "icons/" + name, bar_button(name)
    for name in ("Taboppanel", "Taboption", "Tabstatus", "Tabink"):
        yield "icons/" + name, tab(name)
    for size in SIZES:
        yield "icons/%d/logo" % size, logo("QUORLIN", size)
        yield "icons/%d/zentrok" % size, logo("ZENTROK", size)
    yield "icons/20/qn", logo("QN", 20)
    for name in TREE:
        yield "icons/20/" + name, tree(name)
    for step in range(1, 6):
        yield "icons/20/toner_%d" % step, toner_gauge(step)
    for letter, colour in sorted(SUPPLY_COLOURS.items()):
        for level in range(1, 11):
            yield "icons/20/toners_%s_%d" % (letter, level), level_tank(160, 90, colour, level)
            yield "icons/20/tonerc_%s_%d" % (letter, level), level_tank(60, 70, colour, level)
    yield "icons/20/lock_oppanel", panel_lock(True)
    yield "icons/20/unlock_oppanel", panel_lock(False)
