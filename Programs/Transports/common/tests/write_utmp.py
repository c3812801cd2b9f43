"""Writes a login-records file in the C library's utmp layout (x86-64 glibc,
384 bytes a record) for the transports' tests.

Usage: write_utmp.py FILE TYPE:USER:LINE ...   (TYPE: user, dead, login, boot)
"""
import struct
import sys

TYPES = {"boot": 2, "login": 6, "user": 7, "dead": 8}
# type, pid, line, id, user, host, exit (2 shorts), session, tv (2 ints),
# address (16 bytes), unused (20 bytes)
RECORD = struct.Struct("<hxxi32s4s32s256shhiii16s20s")
assert RECORD.size == 384


def record(kind, user, line, pid):
    return RECORD.pack(TYPES[kind], pid, line.encode(), line[-4:].encode(), user.encode(),
                       b"", 0, 0, 0, 0, 0, b"", b"")


def main():
    with open(sys.argv[1], "wb") as out:
        for pid, entry in enumerate(sys.argv[2:], start=100):
            kind, user, line = entry.split(":", 2)
            out.write(record(kind, user, line, pid))


if __name__ == "__main__":
    main()
