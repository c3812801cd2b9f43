"""A stand-in for sendmail in the transports' tests.

Started as: fake_sendmail.py RECORD_DIR [sendmail arguments...]. Each call
leaves two files in RECORD_DIR, numbered from 0 in call order: N.args with the
arguments it was given (each ended by a NUL byte) and N.stdin with the message
it read on standard input.
"""
import os
import sys


def main():
    record_dir = sys.argv[1]
    args = sys.argv[2:]
    message = sys.stdin.buffer.read()
    number = sum(1 for name in os.listdir(record_dir) if name.endswith(".args"))
    with open(os.path.join(record_dir, "%d.stdin" % number), "wb") as f:
        f.write(message)
    with open(os.path.join(record_dir, "%d.args" % number), "wb") as f:
        f.write(b"".join(a.encode() + b"\0" for a in args))


if __name__ == "__main__":
    main()
