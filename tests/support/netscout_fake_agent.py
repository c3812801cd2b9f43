#!/usr/bin/env python3
"""A scriptable SNMPv1 agent for what a real agent will not do on request.

Written from RFC 1157 alone: a message is SEQUENCE { version INTEGER,
community OCTET STRING, pdu }, a pdu is [context n] { request-id INTEGER,
error-status INTEGER, error-index INTEGER, variable-bindings SEQUENCE OF
SEQUENCE { name OBJECT IDENTIFIER, value } }, GetRequest is n = 0 and
GetResponse n = 2, all in BER.

    netscout_fake_agent.py SCRIPT.json

The script: {"address": "127.0.0.20", "log": PATH, "ready": PATH,
"replies": [R1, R2, ...]}. The i-th GetRequest received is answered by Ri
(the last one for all later requests); each Ri is a list of datagrams sent in
order, each datagram an object:
    {"values": [["int", 3], ["str", "x"], ["oid", "1.3.6"], ["counter", 7],
                ["ipaddr", "1.2.3.4"], ["null"]],   value per variable (NULL)
     "error_status": 0, "error_index": 0,
     "id_offset": 0,          added to the request id
     "pdu": 162,              the PDU tag (0xA2 GetResponse)
     "from": "127.0.0.21",    answer from another address (port 161)
     "delay": 0.0,            seconds before sending
     "raw": "hex"}            send these bytes instead
An empty list is silence. Every datagram received is logged as one JSON line
{"t": monotonic seconds, "port": source port, "id": request id,
"community": text, "names": ["1.3.6..."]} (id -1 when it does not decode).
"""
import json
import socket
import sys
import time


def encode_length(n):
    if n < 0x80:
        return bytes([n])
    body = n.to_bytes((n.bit_length() + 7) // 8, "big")
    return bytes([0x80 | len(body)]) + body


def tlv(tag, body):
    return bytes([tag]) + encode_length(len(body)) + body


def encode_integer(tag, value):
    length = 1
    while not -(1 << (8 * length - 1)) <= value < (1 << (8 * length - 1)):
        length += 1
    return tlv(tag, value.to_bytes(length, "big", signed=True))


def encode_unsigned(tag, value):
    body = value.to_bytes((value.bit_length() + 8) // 8 or 1, "big")
    return tlv(tag, body)


def encode_oid(text):
    parts = [int(p) for p in text.strip(".").split(".")]
    body = bytes([parts[0] * 40 + parts[1]])
    for p in parts[2:]:
        chunk = [p & 0x7F]
        p >>= 7
        while p:
            chunk.insert(0, 0x80 | (p & 0x7F))
            p >>= 7
        body += bytes(chunk)
    return tlv(0x06, body)


def encode_value(value):
    kind = value[0]
    if kind == "int":
        return encode_integer(0x02, value[1])
    if kind == "str":
        return tlv(0x04, value[1].encode("latin-1"))
    if kind == "oid":
        return encode_oid(value[1])
    if kind == "ipaddr":
        return tlv(0x40, socket.inet_aton(value[1]))
    if kind == "counter":
        return encode_unsigned(0x41, value[1])
    if kind == "gauge":
        return encode_unsigned(0x42, value[1])
    if kind == "timeticks":
        return encode_unsigned(0x43, value[1])
    return tlv(0x05, b"")


def encode_message(community, tag, request_id, status, index, bindings):
    varbinds = b"".join(tlv(0x30, encode_oid(name) + value) for name, value in bindings)
    pdu = tlv(tag, encode_integer(0x02, request_id) + encode_integer(0x02, status) +
              encode_integer(0x02, index) + tlv(0x30, varbinds))
    return tlv(0x30, encode_integer(0x02, 0) + tlv(0x04, community) + pdu)


class Decoder:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def header(self):
        tag = self.data[self.pos]
        n = self.data[self.pos + 1]
        self.pos += 2
        if n & 0x80:
            count = n & 0x7F
            n = int.from_bytes(self.data[self.pos:self.pos + count], "big")
            self.pos += count
        if self.pos + n > len(self.data):
            raise ValueError("short")
        return tag, n

    def take(self):
        tag, n = self.header()
        body = self.data[self.pos:self.pos + n]
        self.pos += n
        return tag, body


def decode_oid(body):
    parts = [body[0] // 40, body[0] % 40]
    value = 0
    for b in body[1:]:
        value = (value << 7) | (b & 0x7F)
        if not b & 0x80:
            parts.append(value)
            value = 0
    return ".".join(str(p) for p in parts)


def decode_request(data):
    d = Decoder(data)
    d.header()
    _, version = d.take()
    _, community = d.take()
    tag, _ = d.header()
    _, rid = d.take()
    d.take()
    d.take()
    d.header()
    names = []
    end = len(data)
    while d.pos < end:
        d.header()
        _, name = d.take()
        d.take()
        names.append(decode_oid(name))
    return tag, int.from_bytes(rid, "big", signed=True), community, names


def main():
    with open(sys.argv[1]) as f:
        script = json.load(f)
    address = script["address"]
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.bind((address, script.get("port", 161)))
    others = {}
    log = open(script["log"], "a", buffering=1)
    with open(script["ready"], "w") as ready:
        ready.write("ready\n")
    replies = script.get("replies", [[{}]])
    count = 0
    while True:
        data, peer = sock.recvfrom(65535)
        arrived = time.monotonic()
        try:
            tag, rid, community, names = decode_request(data)
        except (ValueError, IndexError):
            log.write(json.dumps({"t": arrived, "port": peer[1], "id": -1}) + "\n")
            continue
        log.write(json.dumps({"t": arrived, "port": peer[1], "id": rid,
                              "community": community.decode("latin-1"), "names": names}) + "\n")
        if tag != 0xA0:
            continue
        plan = replies[min(count, len(replies) - 1)] if replies else []
        count += 1
        for item in plan:
            if item.get("delay"):
                time.sleep(item["delay"])
            if "raw" in item:
                out = bytes.fromhex(item["raw"])
            else:
                values = item.get("values", [])
                bindings = [(n, encode_value(values[i]) if i < len(values) else tlv(0x05, b""))
                            for i, n in enumerate(names)]
                out = encode_message(community, item.get("pdu", 0xA2), rid + item.get("id_offset", 0),
                                     item.get("error_status", 0), item.get("error_index", 0), bindings)
            sender = sock
            if "from" in item:
                if item["from"] not in others:
                    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
                    s.bind((item["from"], 161))
                    others[item["from"]] = s
                sender = others[item["from"]]
            sender.sendto(out, peer)


if __name__ == "__main__":
    main()
