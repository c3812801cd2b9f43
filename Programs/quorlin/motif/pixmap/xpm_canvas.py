"""Flat drawing on a grid of palette letters, written out as XPM.

The palette is fixed: every picture of the installation takes its colours
from it, so the set looks of one piece. Two entries are the symbolic colours
that the client binds to a widget's own colours ("background" and
"foreground"), and one is "None", the pixels a shape mask cuts away.
"""

# letter: (symbolic name or None, colour)
PALETTE = {
    ".": (None, "None"),
    "-": ("background", "#C8C8C8"),
    "+": ("foreground", "#000000"),
    "k": (None, "#1E1E1E"),
    "d": (None, "#5A5A5A"),
    "g": (None, "#9C9C9C"),
    "l": (None, "#D6D6D6"),
    "w": (None, "#FFFFFF"),
    "p": (None, "#F6F4EC"),
    "e": (None, "#C9DBEE"),
    "s": (None, "#7890A8"),
    "B": (None, "#203C70"),
    "b": (None, "#3A6FC0"),
    "c": (None, "#2FB0D2"),
    "m": (None, "#C23E9E"),
    "y": (None, "#F2D640"),
    "o": (None, "#EE9A1E"),
    "r": (None, "#D03030"),
    "G": (None, "#3C9E46"),
    "t": (None, "#B38A52"),
}

# A small pixel font of five by seven, only for the letters of the logos.
FONT = {
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["11111", "00100", "00100", "00100", "00100", "00100", "11111"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "N": ["10001", "11001", "10101", "10011", "10001", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
}
GLYPH_WIDTH, GLYPH_HEIGHT = 5, 7


class Canvas:
    def __init__(self, width, height, fill="."):
        if width < 1 or height < 1:
            raise ValueError("empty picture %dx%d" % (width, height))
        self.width, self.height = width, height
        self.rows = [[fill] * width for _ in range(height)]

    def dot(self, x, y, c):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.rows[y][x] = c

    def rect(self, x, y, w, h, c):
        for yy in range(max(0, y), min(self.height, y + h)):
            row = self.rows[yy]
            for xx in range(max(0, x), min(self.width, x + w)):
                row[xx] = c

    def frame(self, x, y, w, h, c, thick=1):
        self.rect(x, y, w, thick, c)
        self.rect(x, y + h - thick, w, thick, c)
        self.rect(x, y, thick, h, c)
        self.rect(x + w - thick, y, thick, h, c)

    def box(self, x, y, w, h, fill, edge="k"):
        """A filled rectangle with a one-pixel edge."""
        self.rect(x, y, w, h, fill)
        self.frame(x, y, w, h, edge)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def disc(self, cx, cy, r, c):
        for yy in range(cy - r, cy + r + 1):
            for xx in range(cx - r, cx + r + 1):
                if (xx - cx) ** 2 + (yy - cy) ** 2 <= r * r + r // 2:
                    self.dot(xx, yy, c)

    def polygon(self, points, c):
        """Fills the polygon by testing each pixel centre (even-odd rule)."""
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        for yy in range(max(0, min(ys)), min(self.height, max(ys) + 1)):
            for xx in range(max(0, min(xs)), min(self.width, max(xs) + 1)):
                if _inside(points, xx + 0.5, yy + 0.5):
                    self.rows[yy][xx] = c

    def text(self, x, y, word, c, scale=1, gap=1):
        """Letters of the logo font; returns the x after the last one."""
        for letter in word:
            glyph = FONT[letter]
            for gy, bits in enumerate(glyph):
                for gx, bit in enumerate(bits):
                    if bit == "1":
                        self.rect(x + gx * scale, y + gy * scale, scale, scale, c)
            x += (GLYPH_WIDTH + gap) * scale
        return x

    def paste(self, other, x, y):
        """Copies another canvas in, leaving its None pixels out."""
        for yy, row in enumerate(other.rows):
            for xx, c in enumerate(row):
                if c != ".":
                    self.dot(x + xx, y + yy, c)

    def xpm(self, name):
        used = sorted({c for row in self.rows for c in row})
        lines = ["/* XPM */", "static char *%s[] = {" % _identifier(name)]
        lines.append('"%d %d %d 1",' % (self.width, self.height, len(used)))
        for c in used:
            symbol, colour = PALETTE[c]
            keys = "c %s" % colour if symbol is None else "s %s c %s" % (symbol, colour)
            lines.append('"%s %s",' % (c, keys))
        body = ['"%s"' % "".join(row) for row in self.rows]
        lines.append(",\n".join(body))
        lines.append("};")
        return "\n".join(lines) + "\n"


def text_width(word, scale=1, gap=1):
    return len(word) * (GLYPH_WIDTH + gap) * scale - gap * scale


def _inside(points, px, py):
    inside = False
    n = len(points)
    for i in range(n):
        x0, y0 = points[i]
        x1, y1 = points[(i + 1) % n]
        if (y0 > py) != (y1 > py):
            cross = x0 + (py - y0) * (x1 - x0) / (y1 - y0)
            if px < cross:
                inside = not inside
    return inside


def _identifier(name):
    ident = "".join(ch if ch.isalnum() else "_" for ch in name)
    return ident if not ident[0].isdigit() else "p_" + ident
