#!/usr/bin/env python3
"""Writes a compiled MIB file from an indented text tree.

Each line is one node: its label, its sub-identifier and optional settings,
indented two spaces per level below its parent:

    iso 1
      org 3
        dod 6 type=0 desc="the DoD"
          internet 1 enum=up:1 enum=down:2

Settings: type=N (the syntax code), desc=TEXT, enum=LABEL:VALUE (repeatable,
in file order), and for damaged files: unterminated (the label fills all 64
bytes with no zero byte), childflag=N, peerflag=N, enumflag=N (the raw flag
bytes written when the node has a child, a next peer or enumerations).

File layout, all numbers big-endian: per node the bytes has-child,
has-next-peer, reserved, a 64-byte label ended by a zero byte, the 4-byte
subid, 2-byte type, 2-byte description length and the description, then
has-enumerations (1: a list follows); per enumeration more (1: another
follows), a 2-byte value, a 2-byte label length and the label. Order: a node,
its enumerations, its first child's subtree, then its next peer's subtree.
"""
import shlex
import struct
import sys


class Node:
    def __init__(self, label, subid, settings):
        self.label = label
        self.subid = subid
        self.type = int(settings.get("type", ["0"])[-1])
        self.desc = settings.get("desc", [""])[-1].encode()
        self.enums = []
        for e in settings.get("enum", []):
            name, value = e.rsplit(":", 1)
            self.enums.append((name.encode(), int(value)))
        self.unterminated = "unterminated" in settings
        self.childflag = int(settings.get("childflag", ["1"])[-1])
        self.peerflag = int(settings.get("peerflag", ["1"])[-1])
        self.enumflag = int(settings.get("enumflag", ["1"])[-1])
        self.children = []


def parse(text):
    roots = []
    stack = []  # (indent, node)
    for number, line in enumerate(text.splitlines(), 1):
        if not line.strip() or line.lstrip().startswith("#"):
            continue
        indent = len(line) - len(line.lstrip(" "))
        words = shlex.split(line)
        if len(words) < 2:
            raise SystemExit(f"line {number}: need a label and a subid")
        settings = {}
        for w in words[2:]:
            key, _, value = w.partition("=")
            settings.setdefault(key, []).append(value)
        node = Node(words[0], int(words[1]), settings)
        while stack and stack[-1][0] >= indent:
            stack.pop()
        (stack[-1][1].children if stack else roots).append(node)
        stack.append((indent, node))
    return roots


def label_field(node):
    raw = node.label.encode()
    if node.unterminated:
        return (raw * 64)[:64] if raw else b"x" * 64
    if len(raw) > 63:
        raise SystemExit(f"label too long: {node.label}")
    return raw.ljust(64, b"\0")


def write_chain(nodes, out):
    # Iterative pre-order so that long peer chains and deep trees need no
    # deep recursion here either.
    work = [(nodes, 0)]
    while work:
        chain, index = work.pop()
        if index >= len(chain):
            continue
        node = chain[index]
        has_peer = index + 1 < len(chain)
        out += struct.pack(">BBB", node.childflag if node.children else 0,
                           node.peerflag if has_peer else 0, 0)
        out += label_field(node)
        out += struct.pack(">IHH", node.subid, node.type, len(node.desc)) + node.desc
        out += bytes([node.enumflag if node.enums else 0])
        for i, (name, value) in enumerate(node.enums):
            out += struct.pack(">BHH", 1 if i + 1 < len(node.enums) else 0, value, len(name)) + name
        work.append((chain, index + 1))
        work.append((node.children, 0))
    return out


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: netscout_mibgen.py TREE.txt OUT.cmib")
    with open(sys.argv[1]) as f:
        roots = parse(f.read())
    with open(sys.argv[2], "wb") as f:
        f.write(bytes(write_chain(roots, bytearray())))


if __name__ == "__main__":
    main()
