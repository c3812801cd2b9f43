"""The few facts the picture generator needs from the printer-type definition
files: which types there are, which part pictures a type's fullgui.def names,
and where its oppanel.def puts the panel's screens, lights and keys.

The strings are taken out of a file as the client's reader takes them: the
quoted strings between the first "{" and its "}", outside nesting comments,
after the file's last byte is dropped.
"""


def strings(path):
    with open(path, "rb") as f:
        text = f.read()[:-1].decode("latin-1")
    out, depth, i, started = [], 0, 0, False
    while i < len(text):
        two = text[i:i + 2]
        if two == "/*":
            depth += 1
            i += 2
            continue
        if two == "*/":
            depth = max(0, depth - 1)
            i += 2
            continue
        ch = text[i]
        if depth == 0:
            if not started:
                started = ch == "{"
            elif ch == '"':
                end = text.index('"', i + 1)
                out.append(text[i + 1:end])
                i = end
            elif ch == "}":
                return out
        i += 1
    raise ValueError("%s: no closing brace" % path)


def printer_types(path):
    """(type, directory, [three icon names]) for each row of printers.def."""
    rows = strings(path)
    count = int(rows[0])
    out = []
    for row in rows[1:1 + count]:
        words = row.split()
        out.append((int(words[0]), words[1], words[2:5]))
    return out


def fullgui_pictures(path):
    """The picture file names of the type's picture areas and items."""
    lines = strings(path)
    header = [int(w) for w in lines[0].split()[:6]]
    panels, bars, areas, graphics = header[2:6]
    at = 1 + panels
    for _ in range(bars):
        at += 1 + int(lines[at].split()[5])
    names = set()
    for _ in range(areas):
        items = int(lines[at].split()[5])
        for item in lines[at + 1:at + 1 + items]:
            second = item.split()[1]
            if second != "*":
                names.add(second)
        at += 1 + items
    for _ in range(graphics):
        fields = lines[at].split()
        count, groups = int(fields[9]), int(fields[10])
        for line in lines[at + 1:at + 1 + count]:
            words = line.split(" ")[1:]
            for g in range(groups):
                names.add(words[4 * g + 3])
        at += 1 + count
    return sorted(names)


def oppanel_places(path):
    """The picture-form places of the panel: ("screen", x, y, rows, columns),
    ("light", x, y, w, h, shape) and ("key", x, y, w, h)."""
    lines = strings(path)
    head = [int(w) for w in lines[0].split()[:6]]
    screens, lights, keys = head[2:5]
    at, out = 1, []
    for _ in range(screens):
        n = [int(w) for w in lines[at].split()[:11]]
        out.append(("screen", n[4], n[5], n[0], n[1]))
        at += 1 + n[10]
    for _ in range(lights):
        n = [int(w) for w in lines[at].split()[:14]]
        out.append(("light", n[4], n[5], n[6], n[7], n[8]))
        at += 1 + n[11]
    for _ in range(keys):
        n = [int(w) for w in lines[at].split()[:12]]
        out.append(("key", n[6], n[7], n[8], n[9]))
        at += 1
    return out
