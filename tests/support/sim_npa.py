#!/usr/bin/env python3
"""A simulated NPA device on one loopback address.

It takes commands on UDP port 9300 and logs the acknowledgements that arrive
on port 9301. How it answers each command is scripted in a JSON file:

    {"rules": [
      {"match": {"command": 224, "subcommand": 215, "data": "000615"},
       "uses": 1,          # commands this rule answers (default: every one)
       "silent": false,    # answer nothing
       "delay": 0.0,       # seconds before the reply goes out
       "times": 1,         # the whole reply this many times ...
       "gap": 0.0,         # ... this many seconds apart
       "data": "0006150082",
       "flags": 80,        # flags of the last packet (0x50); earlier ones get 0x20
       "packets": 1,       # the data split over this many packets
       "order": [2, 0, 1], # Seq order on the wire; a Seq twice is a duplicate
       "ident": 7,         # reply ident, ACK = ident + Seq; 0 asks for no ACK
       "packet_id": "echo",  # "echo" (header length 9), "none" (5) or a number
       "raw": ["0005..."],   # datagrams sent as they stand, before the reply
       "reply": true}        # false: the raw datagrams only
    ]}

"match" keys are all optional; "data" matches a prefix of the command's data.
The first rule that matches and is not used up answers; a command that no
rule answers gets no reply. Without "ident" every reply takes the next of a
counter that starts at 1.

Log: one JSON object a line, "t" in seconds since start:
    {"event": "command", "port_byte", "packet_id", "flags", "command",
     "subcommand", "data", "from"}, {"event": "malformed", "bytes"},
    {"event": "ack", "ack", "bytes", "from"}, {"event": "sent", "seq", "bytes"}.

"ready" is printed on standard output once both ports are bound. The device
stops on SIGTERM or after --lifetime seconds.
"""

import argparse
import heapq
import json
import selectors
import signal
import socket
import struct
import sys
import time

COMMAND_PORT = 9300
ACK_PORT = 9301


def parse_command(datagram):
    """A command datagram: INA header (length 5, port byte, packet id), then
    the NPA packet (0xA5, length, flags, command, subcommand, data)."""
    if len(datagram) < 7 + 6:
        return None
    header_length, port_byte, packet_id = struct.unpack(">HBI", datagram[:7])
    if header_length != 5:
        return None
    npa = datagram[7:]
    if npa[0] != 0xA5:
        return None
    (length,) = struct.unpack(">H", npa[1:3])
    if length + 3 != len(npa):
        return None
    return {
        "port_byte": port_byte,
        "packet_id": packet_id,
        "flags": npa[3],
        "command": npa[4],
        "subcommand": npa[5],
        "data": npa[6:],
    }


def reply_packet(seq, ack, port_byte, packet_id, flags, command, subcommand, chunk):
    """One reply datagram: receive header (length, ACK, Seq, port byte and,
    with a packet id, the id), then the NPA packet. Only the first packet of
    a reply carries the subcommand byte."""
    if packet_id is None:
        header = struct.pack(">HHHB", 5, ack, seq, port_byte)
    else:
        header = struct.pack(">HHHBI", 9, ack, seq, port_byte, packet_id)
    body = bytes([flags, command]) + (bytes([subcommand]) if seq == 0 else b"") + chunk
    return header + bytes([0xA5]) + struct.pack(">H", len(body)) + body


def split(data, count):
    size = -(-len(data) // count) if data else 0
    return [data[i * size:(i + 1) * size] for i in range(count)]


class Device:
    def __init__(self, address, script, log):
        self.commands = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.commands.bind((address, COMMAND_PORT))
        self.acks = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        self.acks.bind((address, ACK_PORT))
        self.rules = script.get("rules", [])
        self.used = [0] * len(self.rules)
        self.log_file = log
        self.start = time.monotonic()
        self.next_ident = 1
        self.pending = []  # (due time, order, datagram, log entry)
        self.order = 0

    def log(self, event, **fields):
        entry = {"t": round(time.monotonic() - self.start, 4), "event": event}
        entry.update(fields)
        self.log_file.write(json.dumps(entry) + "\n")
        self.log_file.flush()

    def rule_for(self, command):
        for index, rule in enumerate(self.rules):
            match = rule.get("match", {})
            if "command" in match and match["command"] != command["command"]:
                continue
            if "subcommand" in match and match["subcommand"] != command["subcommand"]:
                continue
            if "data" in match and not command["data"].startswith(bytes.fromhex(match["data"])):
                continue
            if "uses" in rule and self.used[index] >= rule["uses"]:
                continue
            self.used[index] += 1
            return rule
        return None

    def schedule(self, delay, datagram, **fields):
        self.order += 1
        heapq.heappush(self.pending, (time.monotonic() + delay, self.order, datagram, fields))

    def answer(self, command, sender):
        rule = self.rule_for(command)
        if rule is None or rule.get("silent"):
            return
        delay = float(rule.get("delay", 0))
        gap = float(rule.get("gap", 0))
        datagrams = [(None, bytes.fromhex(raw)) for raw in rule.get("raw", [])]
        if rule.get("reply", True):
            ident = rule.get("ident")
            if ident is None:
                ident = self.next_ident
                self.next_ident += 1
            packet_id = rule.get("packet_id", "echo")
            if packet_id == "echo":
                packet_id = command["packet_id"]
            elif packet_id == "none":
                packet_id = None
            count = int(rule.get("packets", 1))
            chunks = split(bytes.fromhex(rule.get("data", "")), count)
            last_flags = int(rule.get("flags", 0x50))
            for seq in rule.get("order", list(range(count))):
                flags = last_flags if seq == count - 1 else last_flags | 0x20
                ack = (ident + seq) & 0xFFFF if ident else 0
                datagrams.append((seq, reply_packet(seq, ack, command["port_byte"], packet_id, flags,
                                                    command["command"], command["subcommand"],
                                                    chunks[seq])))
        for repeat in range(int(rule.get("times", 1))):
            for seq, datagram in datagrams:
                self.schedule(delay + repeat * gap, datagram, seq=seq, to=sender)

    def on_command(self):
        datagram, sender = self.commands.recvfrom(65535)
        command = parse_command(datagram)
        if command is None:
            self.log("malformed", bytes=datagram.hex(), **{"from": list(sender)})
            return
        self.log("command", port_byte=command["port_byte"], packet_id=command["packet_id"],
                 flags=command["flags"], command=command["command"],
                 subcommand=command["subcommand"], data=command["data"].hex(),
                 **{"from": list(sender)})
        self.answer(command, sender)

    def on_ack(self):
        datagram, sender = self.acks.recvfrom(65535)
        ack = struct.unpack(">H", datagram)[0] if len(datagram) == 2 else None
        self.log("ack", ack=ack, bytes=datagram.hex(), **{"from": list(sender)})

    def send_due(self):
        now = time.monotonic()
        while self.pending and self.pending[0][0] <= now:
            _, _, datagram, fields = heapq.heappop(self.pending)
            to = tuple(fields.pop("to"))
            self.commands.sendto(datagram, to)
            self.log("sent", bytes=datagram.hex(), **fields)

    def run(self, lifetime):
        selector = selectors.DefaultSelector()
        selector.register(self.commands, selectors.EVENT_READ, self.on_command)
        selector.register(self.acks, selectors.EVENT_READ, self.on_ack)
        end = time.monotonic() + lifetime
        print("ready", flush=True)
        while time.monotonic() < end:
            self.send_due()
            wait = end - time.monotonic()
            if self.pending:
                wait = min(wait, self.pending[0][0] - time.monotonic())
            for key, _ in selector.select(max(wait, 0)):
                key.data()
        self.send_due()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--address", required=True, help="a 127.0.0.0/8 address")
    parser.add_argument("--script", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--lifetime", type=float, default=60)
    args = parser.parse_args()
    if not args.address.startswith("127."):
        sys.exit("sim_npa: loopback addresses only")
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    with open(args.script) as script_file:
        script = json.load(script_file)
    with open(args.log, "w") as log:
        Device(args.address, script, log).run(args.lifetime)


if __name__ == "__main__":
    main()
