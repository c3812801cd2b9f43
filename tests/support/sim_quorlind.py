#!/usr/bin/env python3
"""A simulated management server (quorlind) for tests and demonstrations.

It speaks the server side of the command protocol over UDP: it acknowledges
and reassembles the client's commands, closes each with a FIN and waits for
the client's DONE, answers with scripted replies split into packets, resends
what the client does not acknowledge, and answers the client's FIN with DONE.
It is written from the protocol's rules, independently of the client.

Command line:
  sim_quorlind.py [--address 127.0.0.1] [--port 9199] [--foreign-address A]
                  [--scenario FILE] [--log FILE] [--lifetime SECONDS]
                  [--detached]

It binds only to loopback addresses. With --port 0 it takes a free port.
Once bound it prints "READY <address> <port>" on standard output. It ends
after --lifetime seconds (default 120), when its standard input reaches its
end (its parent went away), or on the input line "quit"; with --detached it
does not read its input and only the lifetime ends it.

Input lines while it runs:
  ping            send a PING to the last client seen
  push NAME       send the next of the printer's "statuses" to its status
                  registrations
  quit            end

The scenario (JSON; every key optional):
  packet_size        data bytes per reply packet (default 1474)
  retransmit_after   seconds before unacknowledged reply packets go again
                     with RETRANSMIT (default 3; null: never)
  fin_retransmit_after  seconds before an unanswered FIN goes again (null)
  answer_delay       seconds between a command's FIN and its answer (0)
  unregistration_ident  "own" (default): a 2/5 or 3/6 reply carries the
                     unregistration's client ident; "registration": the
                     ident of the registration it ends
  ping_after         seconds after the first command to send a PING
  answers            {"C/S": ANSWER or [ANSWER, ...]}: replies to command C,
                     subcommand S; a list is used in turn, its last entry
                     for the rest
  updates            {"2/4": [ANSWER...], "3/5": [...]}: sent to a
                     registration after its answer, update_interval apart
  update_interval    seconds (default 0.05)
  printers           [PRINTER...]: the printer list and the printer entries
  tags               [TAG...]: the tag table of the 6/7 stream and of the
                     tag-variable lists
  tag_values         {"4/240": [[tag, value]...], "5/240": ...}; a key
                     "C/240/AREA" (or "C/240/AREA/INDEX" for an array
                     element) answers the get of that area before "C/240".
                     A set (C/241) stores its values in the list its area's
                     get answers from, so that the next get shows them.
  faults             [FAULT...]
  unknown_printer_code  the error code of the entry (1/2) of a printer the
                     server does not know (default 1; the protocol's own is 4)
  added_printer      PRINTER keys that an added printer (1/3) takes, such
                     as the "adapter_type" the server learnt of it

ANSWER: {"reply": "C/S", "error": {"code": N, "text": "..."},
         "fields": [FIELD...], "unsolicited": bool, "none": bool,
         "delay": seconds,
         "sequence_numbers": [N...], "final": index, "runt_before": bool,
         "from_foreign": bool}
  "none" sends no answer; "delay" holds this answer back (after
  answer_delay); "sequence_numbers" numbers the packets as given
  (a gap or numbers beyond the final packet; one for every packet, else the
  answer is a scenario error and is not sent), "final" is the index of the
  packet without CONTINUE; "runt_before" sends a 10-byte datagram first;
  "from_foreign" sends the reply from --foreign-address.
FIELD: ["byte", n] ["word", n] ["long", n] ["ip", "a.b.c.d"] ["string", s]
       ["hex", "00ff"] ["adapter", kind, "a.b.c.d", port] ["printer", PRINTER]
       ["panel", PANEL] ["status", STATUS] ["tag_stream"] ["tag_values", key]
       ["printer_list"] ["echo"] (the command's own data)
PRINTER: {"address": [kind, "a.b.c.d", port], "name", "description",
          "read_community", "write_community", "printer_type",
          "adapter_type", "features", "general": GENERAL or null,
          "statuses": [STATUS...], "status_interval": seconds,
          "panels": [PANEL...]}
  "statuses": the first is sent to each status registration (3/5) of the
  printer, the next ones on "push NAME" or every "status_interval" seconds,
  in turn; a refresh (1/10) sends the present one again. A removed printer
  (1/4) leaves the printer list. "panels": the first is sent (2/7) to each
  panel registration (2/4) of the printer, the next to all of them after
  each button press (2/6), in turn.
GENERAL: {"color", "duplex", "memory", "name", "npa_revision", "serial",
          "extra": [b1, b2] or null, "padding": n, "inputs": [[b, number,
          b, b, capacity, name, b5]...], "outputs": [[capacity, name,
          number]...], "options": [name...], "supplies": [[number, b,
          name]...], "print_heads": [[id, location, description]...],
          "row_padding": n}   (a table left out is not sent)
PANEL: {"format": 100, "second": n, "rows": r, "columns": c,
        "lines": [text...], "lock_state": n, "leds": [[blink, lit]...]}
       or {"format": n, "rows", "columns", "screen": text,
        "attributes": hex or null}
STATUS: {"type": t, "state": n, "code": n} (types 1, 5, 6, 255),
        {"type": 2 or 3, "state": n, "blocks": [[area, location, id,
         alert, value_type, value]...]},
        {"type": 4, "state": n, "rows": r, "columns": [[id, [values]]...]}
TAG: [name, type, access, description, extra, command, sub_command] with
     extra by type: info area; [area, parameter tag]; [min, max];
     [[value, text]...]; command (default 4) and sub_command (default 1)
     may be left out
FAULT: {"dir": "in" or "out", "what": "data", "ack", "fin", "done",
        "ping" or "any", "nth": n (1 = the first match), "count": n
        (-1: every match from the nth on), "action": "drop",
        "duplicate", "delay", "reorder" or "foreign", "seconds": s}

The log (--log) has one line per event, with a monotonic time stamp:
  <seconds> in|out|drop-in|drop-out <a.b.c.d>:<port> len=<n> flags=<hex>
      seq=<n> cli=<n> srv=<n> cmd=<n> sub=<n> hex=<datagram>
  <seconds> runt-in <a.b.c.d>:<port> len=<n> hex=<datagram>
  <seconds> command cli=<n> cmd=<n> sub=<n> hex=<data>
  <seconds> error <what>     a step that failed ("scenario:..." for a
                             scenario the server cannot carry out)
Commands are told apart by the client's address, port and ident, so one
server can serve several clients, or several runs of one.
"""

import argparse
import ipaddress
import json
import os
import select
import socket
import struct
import sys
import time

HEADER = 17
ACK, FIN, RETRANSMIT, CONTINUE, ERROR, UNSOLICITED, DONE, PING = 1, 2, 4, 8, 16, 32, 64, 128
COMMAND_LIFE = 180.0


class ScenarioError(Exception):
    """A scenario the server cannot carry out."""


# ---- wire encodings ----

def word(n):
    return struct.pack('>H', n & 0xFFFF)


def long_(n):
    return struct.pack('>I', n & 0xFFFFFFFF)


def ip_bytes(text):
    return socket.inet_aton(text)


def wire_string(text):
    data = text.encode('latin-1') if isinstance(text, str) else bytes(text)
    return bytes([len(data) & 0xFF]) + data + b'\0'


def data_string(data):
    return bytes([len(data)]) + bytes(data) + b'\0'


def adapter(kind, ip, port):
    out = bytes([kind]) + ip_bytes(ip)
    if kind == 1:
        out += port.encode('latin-1') if isinstance(port, str) else bytes([port])
    elif kind == 2:
        out += word(port)
    return out


def header(length, flags, seq, cli, srv, cmd, sub):
    return bytes([0xBA]) + struct.pack('>HHHHH', length & 0xFFFF, flags, seq, cli, srv) + b'\0' * 4 + bytes([cmd, sub])


def parse_header(datagram):
    _, length, flags, seq, cli, srv = struct.unpack('>BHHHHH', datagram[:11])
    return {'length': length, 'flags': flags, 'seq': seq, 'cli': cli, 'srv': srv,
            'cmd': datagram[15], 'sub': datagram[16]}


def control_from(datagram, flags):
    """The first 18 bytes of a datagram (a 17-byte one padded with 0), new flags."""
    head = bytearray(datagram[:18].ljust(18, b'\0'))
    head[3:5] = word(flags)
    return bytes(head)


# ---- replies' data ----

def encode_printer(p):
    a = p.get('address', [1, '127.0.0.1', '1'])
    out = adapter(*a)
    out += wire_string(p.get('name', ''))
    out += wire_string(p.get('description', ''))
    out += wire_string(p.get('read_community', 'public'))
    out += word(p.get('printer_type', 0)) + word(p.get('adapter_type', 0)) + word(p.get('features', 0))
    out += wire_string(p.get('write_community', 'private'))
    g = p.get('general')
    if not g:
        return out + word(0) + word(0) * 5
    block = bytes([g.get('color', 0), g.get('duplex', 0)]) + long_(g.get('memory', 0))
    block += wire_string(g.get('name', '')) + wire_string(g.get('npa_revision', '')) + wire_string(g.get('serial', ''))
    if g.get('extra') is not None:
        block += bytes(g['extra'])
    block += b'\xee' * g.get('padding', 0)
    out += word(len(block)) + block
    pad = b'\xdd' * g.get('row_padding', 0)

    def table(rows, encode_row):
        if rows is None:
            return word(0)
        body = bytes([len(rows) & 0xFF])
        for row in rows:
            r = encode_row(row) + pad
            body += word(len(r)) + r
        return word(len(body)) + body

    out += table(g.get('inputs'), lambda r: bytes(r[0:4]) + word(r[4]) + wire_string(r[5]) + bytes([r[6]]))
    out += table(g.get('outputs'), lambda r: word(r[0]) + wire_string(r[1]) + bytes([r[2]]))
    out += table(g.get('options'), lambda r: wire_string(r))
    out += table(g.get('supplies'), lambda r: bytes(r[0:2]) + wire_string(r[2]))
    out += table(g.get('print_heads'), lambda r: bytes(r[0:2]) + wire_string(r[2]))
    return out


def encode_panel(p):
    fmt = p.get('format', 100)
    rows, cols = p.get('rows', 0), p.get('columns', 0)
    out = word(fmt) + word(p.get('second', 0)) + word(rows) + word(cols)
    if fmt == 100:
        if rows * cols:
            lines = p.get('lines', [])
            out += word(len(lines)) + b''.join(wire_string(t) for t in lines)
        leds = p.get('leds', [])
        out += word(p.get('lock_state', 3)) + word(p.get('led_count', len(leds)))
        out += b''.join(long_(b) for b, _ in leds) + b''.join(long_(l) for _, l in leds)
        return out
    screen = p.get('screen', '').encode('latin-1')
    out += screen[:rows * cols].ljust(rows * cols, b' ')
    attributes = p.get('attributes')
    if attributes is None:
        return out + b'\x01'
    return out + b'\x00' + bytes.fromhex(attributes)


def encode_status(s):
    t = s.get('type', 1)
    out = bytes([t]) + word(s.get('state', 0))
    if t in (1, 5, 6, 255):
        return out + word(s.get('code', 0))
    if t in (2, 3):
        blocks = s.get('blocks', [])
        out += word(s.get('block_count', len(blocks)))
        for block in blocks:
            area, location, ident, alert, value_type = block[:5]
            value = block[5] if len(block) > 5 else None
            out += bytes([area, location, ident, alert, value_type])
            out += {0: lambda v: b'', 1: lambda v: bytes([v]), 2: word, 3: long_,
                    4: wire_string}.get(value_type, lambda v: b'')(value)
        return out
    if t == 4:
        columns = s.get('columns', [])
        out += word(len(columns)) + word(s.get('rows', 0))
        for ident, values in columns:
            out += word(ident) + word(len(values))
            out += b''.join(wire_string(v) if ident == 8 else long_(v) for v in values)
        return out
    return out


class TagTable:
    """The sim's own copy of the tag table, by tag index."""

    def __init__(self, tags):
        self.tags = tags

    def type_of(self, index):
        return self.tags[index][1] if 0 <= index < len(self.tags) else 0

    def stream(self):
        out = word(len(self.tags))
        for index, tag in enumerate(self.tags):
            name, kind, access, description, extra = tag[:5]
            command, sub_command = (list(tag[5:7]) + [4, 1][len(tag[5:7]):])
            out += word(command) + word(sub_command) + word(index) + wire_string(name) + wire_string(description)
            out += bytes([kind, access])
            if kind == 1:
                out += data_string([extra])
            elif kind == 2:
                out += data_string(bytes([extra[0]]) + word(extra[1]))
            elif kind == 3:
                out += data_string(bytes(extra))
            elif kind in (5, 6):
                out += data_string(struct.pack('>hh' if kind == 5 else '>HH', *extra))
            elif kind in (7, 8):
                out += data_string(struct.pack('>ii' if kind == 7 else '>II', *extra))
            elif kind == 9:
                out += b'\0'
            elif kind in (4, 11, 14, 12, 15, 13, 16):
                size = {4: 1, 11: 1, 14: 1, 12: 4, 15: 4, 13: 2, 16: 2}[kind]
                out += data_string(word(len(extra)))
                for value, text in extra:
                    out += value.to_bytes(size, 'big') + wire_string(text)
        return out

    def values(self, pairs):
        out = word(len(pairs))
        for index, value in pairs:
            kind = self.type_of(index)
            out += word(index)
            if kind in (1, 2, 18):
                out += b'\0\0'
            elif kind == 3:
                out += wire_string(value)
            elif kind in (4, 11, 14, 17):
                out += bytes([value & 0xFF])
            elif kind in (5, 6, 13, 16):
                out += word(value)
            elif kind in (7, 8, 12, 15):
                out += long_(value)
            elif kind == 9:
                out += ip_bytes(value)
        return out

    def parse_values(self, data):
        """The (tag, value) pairs of a tag-variable list; None when the
        data does not hold one whole."""
        if len(data) < 2:
            return None
        count, at, pairs = struct.unpack('>H', data[:2])[0], 2, []
        try:
            for _ in range(count):
                index = struct.unpack('>H', data[at:at + 2])[0]
                at += 2
                kind = self.type_of(index)
                if kind in (1, 2, 18):
                    value, at = 0, at + 2
                elif kind == 3:
                    n = data[at]
                    value, at = data[at + 1:at + 1 + n].decode('latin-1'), at + n + 2
                elif kind in (4, 11, 14, 17):
                    value, at = data[at], at + 1
                elif kind in (5, 6, 13, 16):
                    value, at = struct.unpack('>H', data[at:at + 2])[0], at + 2
                elif kind in (7, 8, 12, 15):
                    value, at = struct.unpack('>I', data[at:at + 4])[0], at + 4
                elif kind == 9:
                    value, at = socket.inet_ntoa(data[at:at + 4]), at + 4
                else:
                    return None
                pairs.append([index, value])
        except (IndexError, struct.error):
            return None
        return pairs if at <= len(data) else None


DEFAULT_TAGS = [
    ['INFO', 1, 1, 'Information', 1],
    ['INFOPARAM', 2, 1, 'Port information', [2, 16]],
    ['NAME', 3, 2, 'Printer name', [1, 32]],
    ['COPIES', 4, 2, 'Copies', [[1, 'One'], [2, 'Two']]],
    ['OFFSET', 5, 2, 'Offset', [-100, 100]],
    ['TIMEOUT', 6, 3, 'Timeout', [0, 600]],
    ['DELTA', 7, 2, 'Delta', [-100000, 100000]],
    ['MEMORY', 8, 1, 'Memory', [0, 4000000000]],
    ['ADDRESS', 9, 4, 'IP address', None],
    ['RATIO', 10, 1, 'Ratio', None],
    ['MODE', 11, 2, 'Mode', [[0, 'Off'], [1, 'On']]],
    ['SPEED', 12, 2, 'Speed', [[10, '10 Mbit'], [100, '100 Mbit']]],
    ['FRAME', 13, 2, 'Frame type', [[1, 'Ethernet II'], [2, '802.3']]],
    ['FLAGS', 14, 2, 'Flags', [[1, 'Banner'], [2, 'Trailer']]],
    ['LONGMASK', 15, 2, 'Protocols', [[1, 'TCP'], [32, 'NPA']]],
    ['WORDMASK', 16, 2, 'Options', [[1, 'Duplex'], [16, 'Stapler']]],
    ['PORT', 17, 1, 'Port index', None],
    ['ENDPORT', 18, 1, 'End of ports', None],
]

DEFAULT_PRINTERS = [
    {'address': [1, '10.1.0.1', '1'], 'name': 'alpha', 'description': 'First printer',
     'printer_type': 4, 'adapter_type': 7, 'features': 0x00E7},
    {'address': [2, '10.1.0.2', 9100], 'name': 'beta', 'description': 'Second printer',
     'printer_type': 2002, 'adapter_type': 5, 'features': 0x0041},
    {'address': [3, '10.1.0.3', 0], 'name': 'gamma', 'description': 'Print server',
     'printer_type': 1001, 'adapter_type': 8, 'features': 0x0008},
]

def address_size(request):
    return {1: 6, 2: 7, 3: 5}.get(request[0], 5) if request else 0


def tag_request(request):
    """The area, the array index (or None) and the rest of a tag-variable
    request: the address, the area, an index flag and the index."""
    at = address_size(request)
    area, flagged = request[at], request[at + 1]
    index = struct.unpack('>H', request[at + 2:at + 4])[0] if flagged else None
    return area, index, request[at + (4 if flagged else 2):]


# The reply to each request when the scenario gives none.
DEFAULT_REPLY = {
    (6, 1): (6, 3), (6, 4): (6, 5), (6, 6): (6, 7), (1, 1): (1, 9), (1, 2): (1, 8), (1, 3): (1, 8),
    (4, 1): (4, 3), (4, 240): (4, 242), (5, 240): (5, 242),
}


# ---- the server ----

class Response:
    def __init__(self, packets, addr, cli, srv):
        self.packets = packets      # datagrams, in sending order
        self.addr = addr
        self.cli, self.srv = cli, srv
        self.acked = set()
        self.finished = False       # the client's FIN came
        self.sent_at = time.monotonic()
        self.last_resend = self.sent_at


class Server:
    def __init__(self, args, scenario):
        self.s = scenario
        self.sock = self._bind(args.address, args.port)
        self.foreign = self._bind(args.foreign_address, 0) if args.foreign_address else None
        self.log_file = open(args.log, 'a', buffering=1) if args.log else None
        self.start = time.monotonic()
        self.deadline = self.start + args.lifetime
        self.packet_size = scenario.get('packet_size', 1474)
        self.next_srv = 0x100
        # Commands are told apart by the client's address, port and ident:
        # two runs of a client, or two clients, may use the same idents.
        self.commands = {}          # (addr, client ident) -> {seq: packet header and data}
        self.answered = set()       # (addr, client ident) already answered
        self.fins = {}              # (addr, client ident) -> (FIN datagram, time) awaiting DONE
        self.responses = {}         # server ident -> Response
        self.registrations = {}     # (addr, client ident) -> (command, payload)
        self.timers = []            # (time, function)
        self.status_subscribers = {}  # printer name -> [(cli, addr, request)]
        self.status_index = {}      # printer name -> index of its status now
        self.panel_subscribers = {}  # printer name -> [(cli, addr, request)]
        self.panel_index = {}       # printer name -> index of its panel now
        self.held = {'in': None, 'out': None}  # reordered datagrams
        self.fault_counts = [0] * len(scenario.get('faults', []))
        self.answer_uses = {}
        self.client = None
        self.tags = TagTable(scenario.get('tags', DEFAULT_TAGS))
        self.printers = scenario.get('printers', DEFAULT_PRINTERS)
        self.by_address = None
        self.pinged = False
        self.detached = args.detached

    def _bind(self, address, port):
        if not ipaddress.ip_address(address).is_loopback:
            sys.exit('sim_quorlind: only loopback addresses')
        sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        sock.bind((address, port))
        return sock

    def log(self, text):
        if self.log_file:
            self.log_file.write('%.6f %s\n' % (time.monotonic() - self.start, text))

    def log_datagram(self, event, datagram, addr):
        where = '%s:%d' % addr
        if len(datagram) < HEADER:
            self.log('%s %s len=%d hex=%s' % ('runt-in' if event == 'in' else event, where, len(datagram), datagram.hex()))
            return
        h = parse_header(datagram)
        self.log('%s %s len=%d flags=%02x seq=%d cli=%d srv=%d cmd=%d sub=%d hex=%s' % (
            event, where, len(datagram), h['flags'], h['seq'], h['cli'], h['srv'], h['cmd'], h['sub'], datagram.hex()))

    # -- faults --

    @staticmethod
    def kind_of(datagram):
        if len(datagram) < HEADER:
            return 'runt'
        flags = parse_header(datagram)['flags']
        for bit, name in ((PING, 'ping'), (ACK, 'ack'), (FIN, 'fin'), (DONE, 'done')):
            if flags & bit:
                return name
        return 'data'

    def fault_for(self, direction, datagram):
        kind = self.kind_of(datagram)
        for i, f in enumerate(self.s.get('faults', [])):
            if f.get('dir', 'out') != direction or f.get('what', 'any') not in ('any', kind):
                continue
            self.fault_counts[i] += 1
            nth, count = f.get('nth', 1), f.get('count', 1)
            n = self.fault_counts[i]
            if n >= nth and (count < 0 or n < nth + count):
                return f
        return None

    def later(self, seconds, function):
        self.timers.append((time.monotonic() + seconds, function))

    # -- sending --

    def send(self, datagram, addr, sock=None):
        fault = self.fault_for('out', datagram)
        action = fault.get('action') if fault else None
        if action == 'drop':
            self.log_datagram('drop-out', datagram, addr)
            return
        if action == 'delay':
            self.later(fault.get('seconds', 0.2), lambda: self._send_now(datagram, addr, sock))
            return
        if action == 'reorder':
            if self.held['out'] is None:
                self.held['out'] = (datagram, addr, sock)
                self.later(fault.get('seconds', 0.5), self._release_out)
                return
        if action == 'foreign' and self.foreign:
            sock = self.foreign
        self._send_now(datagram, addr, sock)
        if action == 'duplicate':
            self._send_now(datagram, addr, sock)
        if self.held['out'] is not None and action != 'reorder':
            self._release_out()

    def _release_out(self):
        if self.held['out'] is not None:
            datagram, addr, sock = self.held['out']
            self.held['out'] = None
            self._send_now(datagram, addr, sock)

    def _send_now(self, datagram, addr, sock=None):
        (sock or self.sock).sendto(datagram, addr)
        self.log_datagram('out', datagram, addr)

    # -- receiving --

    def receive(self, datagram, addr):
        fault = self.fault_for('in', datagram)
        action = fault.get('action') if fault else None
        if action == 'drop':
            self.log_datagram('drop-in', datagram, addr)
            return
        if action == 'delay':
            self.later(fault.get('seconds', 0.2), lambda: self.handle(datagram, addr))
            return
        if action == 'reorder' and self.held['in'] is None:
            self.held['in'] = (datagram, addr)
            return
        self.handle(datagram, addr)
        if action == 'duplicate':
            self.handle(datagram, addr)
        if self.held['in'] is not None and action != 'reorder':
            held, self.held['in'] = self.held['in'], None
            self.handle(*held)

    def handle(self, datagram, addr):
        self.log_datagram('in', datagram, addr)
        if len(datagram) < HEADER:
            return
        self.client = addr
        h = parse_header(datagram)
        flags = h['flags']
        if flags & ACK:
            r = self.responses.get(h['srv'])
            if r:
                r.acked.add(h['seq'])
        elif flags & FIN:
            r = self.responses.get(h['srv'])
            if r:
                r.finished = True
            self.send(control_from(datagram, DONE), addr)
        elif flags & DONE:
            self.fins.pop((addr, h['cli']), None)
        else:
            self.command_packet(datagram, h, addr)

    def command_packet(self, datagram, h, addr):
        self.send(control_from(datagram, h['flags'] | ACK), addr)
        cli = h['cli']
        key = (addr, cli)
        if key in self.answered:
            return
        parts = self.commands.setdefault(key, {})
        parts[h['seq']] = (h, datagram[HEADER:])
        last = [s for s, (ph, _) in parts.items() if not ph['flags'] & CONTINUE]
        if not last or any(s not in parts for s in range(last[0] + 1)):
            return
        data = b''.join(parts[s][1] for s in range(last[0] + 1))
        del self.commands[key]
        self.answered.add(key)
        cmd, sub = h['cmd'], h['sub']
        self.log('command cli=%d cmd=%d sub=%d hex=%s' % (cli, cmd, sub, data.hex()))
        fin = header(11, FIN, 0, cli, 0, cmd, sub) + b'\0'
        self.fins[key] = (fin, time.monotonic())
        self.send(fin, addr)
        if self.s.get('ping_after') is not None and not self.pinged:
            self.pinged = True
            self.later(self.s['ping_after'], self.ping)
        self.later(self.s.get('answer_delay', 0), lambda: self.answer(cmd, sub, cli, data, addr))

    # -- answers --

    def pick_answer(self, cmd, sub):
        key = '%d/%d' % (cmd, sub)
        answer = self.s.get('answers', {}).get(key)
        if isinstance(answer, list):
            used = self.answer_uses.get(key, 0)
            self.answer_uses[key] = used + 1
            answer = answer[min(used, len(answer) - 1)]
        if answer is None:
            answer = self.default_answer(cmd, sub)
        return answer

    def default_answer(self, cmd, sub):
        reply = '%d/%d' % DEFAULT_REPLY.get((cmd, sub), (cmd, sub))
        fields = {
            (6, 1): [['string_nul', 'quorlind simulator 1.0']],
            (6, 6): [['tag_stream']],
            (1, 1): [['printer_list']],
            (4, 1): [['word', 2], ['hex', 'abcd']],
            (4, 240): [['tag_values', '4/240']],
            (5, 240): [['tag_values', '5/240']],
            (5, 2): [['echo']],
        }.get((cmd, sub), [])
        answer = {'reply': reply, 'fields': fields}
        if (cmd, sub) == (1, 2):
            answer['lookup'] = True
        if (cmd, sub) == (1, 3):
            answer['add'] = True
        return answer

    def printer_at(self, address_bytes):
        # An index by address, made again after the list changed: lists of
        # thousands of printers are looked up once per request.
        if self.by_address is None:
            self.by_address = {}
            for p in self.printers:
                self.by_address.setdefault(adapter(*p['address']), p)
        return self.by_address.get(address_bytes)

    def encode_fields(self, fields, request):
        out = b''
        for field in fields:
            name, args = field[0], field[1:]
            if name == 'byte':
                out += bytes([args[0] & 0xFF])
            elif name == 'word':
                out += word(args[0])
            elif name == 'long':
                out += long_(args[0])
            elif name == 'ip':
                out += ip_bytes(args[0])
            elif name == 'string':
                out += wire_string(args[0])
            elif name == 'string_nul':
                out += args[0].encode('latin-1') + b'\0'
            elif name == 'hex':
                out += bytes.fromhex(args[0])
            elif name == 'adapter':
                out += adapter(*args)
            elif name == 'printer':
                out += encode_printer(args[0])
            elif name == 'panel':
                out += encode_panel(args[0])
            elif name == 'status':
                out += encode_status(args[0])
            elif name == 'tag_stream':
                out += self.tags.stream()
            elif name == 'tag_values':
                out += self.tags.values(self.tag_values(args[0], request))
            elif name == 'printer_list':
                out += word(len(self.printers)) + b''.join(adapter(*p['address']) for p in self.printers)
            elif name == 'echo':
                out += request
            else:
                raise ValueError('unknown field ' + name)
        return out

    def tag_values(self, key, request, create=False):
        """The stored list that a get of the request's area answers from."""
        values = self.s.setdefault('tag_values', {})
        if key.endswith('/240') and len(request) > address_size(request) + 1:
            area, index, _ = tag_request(request)
            keys = ['%s/%d/%d' % (key, area, index)] if index is not None else []
            for k in keys + ['%s/%d' % (key, area)]:
                if k in values:
                    return values[k]
        if create:
            values.setdefault(key, [])
        return values.get(key, [])

    def store_set(self, cmd, request):
        """A set changes the values the area's get answers with."""
        area, index, data = tag_request(request)
        pairs = self.tags.parse_values(data)
        if pairs is None:
            raise ScenarioError('a set whose values cannot be read')
        get = bytes(request[:address_size(request)]) + bytes([area, 1 if index is not None else 0])
        if index is not None:
            get += word(index)
        stored = self.tag_values('%d/240' % cmd, get, create=True)
        for tag, value in pairs:
            for pair in stored:
                if pair[0] == tag:
                    pair[1] = value

    def answer(self, cmd, sub, cli, request, addr):
        answer = self.pick_answer(cmd, sub)
        if answer.get('delay'):
            delayed = dict(answer)
            del delayed['delay']
            self.later(answer['delay'], lambda: self.answer_with(delayed, cmd, sub, cli, request, addr))
            return
        self.answer_with(answer, cmd, sub, cli, request, addr)

    def answer_with(self, answer, cmd, sub, cli, request, addr):
        if (cmd, sub) in ((4, 241), (5, 241)) and not answer.get('error'):
            self.store_set(cmd, request)
        if answer.get('lookup'):
            printer = self.printer_at(request)
            answer = {'reply': '1/8', 'fields': [['printer', printer]]} if printer else \
                {'reply': '1/2', 'error': {'code': self.s.get('unknown_printer_code', 1),
                                           'text': 'Printer not found'}}
        elif answer.get('add'):
            added = dict(self.added_printer(request), **self.s.get('added_printer', {}))
            # The server knows an added printer from then on; one it knew
            # already is answered with its own entry.
            known = self.printer_at(adapter(*added['address']))
            if known:
                added = known
            else:
                self.printers.append(added)
                self.by_address = None
            answer = {'reply': '1/8', 'fields': [['printer', added]]}
        if (cmd, sub) in ((2, 4), (3, 5)):
            self.registrations[(addr, cli)] = ((cmd, sub), request)
        if (cmd, sub) in ((2, 5), (3, 6)):
            cli = self.unregistration_ident(cmd, addr, cli, request)
        if (cmd, sub) == (2, 5):
            for name, subscribers in self.panel_subscribers.items():
                subscribers[:] = [e for e in subscribers if (e[1], e[2]) != (addr, request)]
        if (cmd, sub) == (1, 10):
            self.later(0.01, lambda: self.resend_status(self.printer_at(request)))
        if (cmd, sub) == (1, 4) and not answer.get('error'):
            removed = self.printer_at(request)
            if removed:
                self.printers.remove(removed)
                self.by_address = None
        if not answer.get('none'):
            self.send_reply(answer, cli, addr, request)
        if (cmd, sub) == (3, 5):
            self.subscribe_status(self.printer_at(request), cli, addr, request)
        if (cmd, sub) == (2, 4):
            self.subscribe_panel(self.printer_at(request), cli, addr, request)
        if (cmd, sub) == (2, 6) and not answer.get('error'):
            self.press_panel(self.printer_at(request[:-2]))
        if (cmd, sub) in ((2, 4), (3, 5)):
            interval = self.s.get('update_interval', 0.05)
            for i, update in enumerate(self.s.get('updates', {}).get('%d/%d' % (cmd, sub), [])):
                self.later(interval * (i + 1), lambda u=update: self.send_reply(u, cli, addr, request))

    def subscribe_status(self, printer, cli, addr, request):
        """A printer with "statuses" sends its first to a new status
        registration; "push NAME" (or every "status_interval" seconds) sends
        the next to all of them."""
        if not printer or not printer.get('statuses'):
            return
        name = printer.get('name', '')
        subscribers = self.status_subscribers.setdefault(name, [])
        first = not subscribers
        subscribers.append((cli, addr, request))
        status = printer['statuses'][self.status_index.get(name, 0) % len(printer['statuses'])]
        self.later(0.01, lambda: self.send_reply(
            {'reply': '3/4', 'fields': [['status', status]]}, cli, addr, request))
        interval = printer.get('status_interval')
        if first and interval:
            def again():
                self.push_status(name)
                self.later(interval, again)
            self.later(interval, again)

    def push_status(self, name):
        printer = next((p for p in self.printers if p.get('name') == name), None)
        if not printer or not printer.get('statuses'):
            return
        index = self.status_index.get(name, 0) + 1
        self.status_index[name] = index
        status = printer['statuses'][index % len(printer['statuses'])]
        for cli, addr, request in self.status_subscribers.get(name, []):
            self.send_reply({'reply': '3/4', 'fields': [['status', status]]}, cli, addr, request)

    def panel_reply(self, printer):
        panels = printer['panels']
        panel = panels[self.panel_index.get(printer.get('name', ''), 0) % len(panels)]
        return {'reply': '2/7', 'fields': [['panel', panel]]}

    def subscribe_panel(self, printer, cli, addr, request):
        if not printer or not printer.get('panels'):
            return
        self.panel_subscribers.setdefault(printer.get('name', ''), []).append((cli, addr, request))
        self.later(0.01, lambda: self.send_reply(self.panel_reply(printer), cli, addr, request))

    def press_panel(self, printer):
        if not printer or not printer.get('panels'):
            return
        name = printer.get('name', '')
        self.panel_index[name] = self.panel_index.get(name, 0) + 1
        for cli, addr, request in self.panel_subscribers.get(name, []):
            self.later(0.01, lambda c=cli, a=addr, r=request: self.send_reply(
                self.panel_reply(printer), c, a, r))

    def resend_status(self, printer):
        if not printer or not printer.get('statuses'):
            return
        name = printer.get('name', '')
        status = printer['statuses'][self.status_index.get(name, 0) % len(printer['statuses'])]
        for cli, addr, request in self.status_subscribers.get(name, []):
            self.send_reply({'reply': '3/4', 'fields': [['status', status]]}, cli, addr, request)

    def unregistration_ident(self, cmd, addr, cli, request):
        registration = (2, 4) if cmd == 2 else (3, 5)
        for (reg_addr, reg_cli), (kind, payload) in list(self.registrations.items()):
            if reg_addr == addr and kind == registration and payload == request:
                del self.registrations[(reg_addr, reg_cli)]
                if self.s.get('unregistration_ident', 'own') == 'registration':
                    return reg_cli
        return cli

    def added_printer(self, request):
        kind = request[0]
        size = {1: 6, 2: 7, 3: 5}.get(kind, 5)
        address_bytes, rest = request[:size], request[size:]
        strings = []
        while rest and len(strings) < 3:
            n = rest[0]
            strings.append(rest[1:1 + n].decode('latin-1'))
            rest = rest[n + 2:]
        strings += [''] * (3 - len(strings))
        ip = socket.inet_ntoa(address_bytes[1:5])
        port = {1: chr(address_bytes[5]) if size == 6 else '1',
                2: struct.unpack('>H', address_bytes[5:7])[0] if size == 7 else 0}.get(kind, 0)
        return {'address': [kind, ip, port], 'name': strings[0], 'description': 'Added printer',
                'read_community': strings[1], 'write_community': strings[2]}

    def send_reply(self, answer, cli, addr, request):
        cmd, sub = (int(x) for x in answer.get('reply', '8/1').split('/'))
        flags = 0
        error = answer.get('error')
        if error:
            data = word(error.get('code', 1)) + wire_string(error.get('text', ''))
            flags |= ERROR
        else:
            data = self.encode_fields(answer.get('fields', []), request)
        if answer.get('unsolicited'):
            flags |= UNSOLICITED
        size = self.packet_size
        chunks = [data[i:i + size] for i in range(0, len(data), size)] or [b'']
        numbers = answer.get('sequence_numbers', list(range(len(chunks))))
        final = answer.get('final', len(chunks) - 1)
        if len(numbers) < len(chunks):
            raise ScenarioError('the answer %s gives %d sequence_numbers for %d packets' % (
                answer.get('reply', '8/1'), len(numbers), len(chunks)))
        srv = self.next_srv
        self.next_srv = self.next_srv + 1 if self.next_srv < 0xFFFF else 0x100
        packets = []
        for i, chunk in enumerate(chunks):
            packet_flags = flags | (0 if i == final else CONTINUE)
            packets.append(header(len(data) + 11, packet_flags, numbers[i], cli, srv, cmd, sub) + chunk)
        response = Response(packets, addr, cli, srv)
        self.responses[srv] = response
        sock = self.foreign if answer.get('from_foreign') and self.foreign else None
        if answer.get('runt_before'):
            self._send_now(b'\xba' + b'\0' * 9, addr, sock)
        for packet in packets:
            self.send(packet, addr, sock)

    def ping(self):
        if self.client:
            srv = self.next_srv
            self.next_srv += 1
            self.send(header(11, PING, 0, 0, srv, 6, 8) + b'\0', self.client)

    # -- time --

    def tick(self):
        now = time.monotonic()
        due = [t for t in self.timers if t[0] <= now]
        self.timers = [t for t in self.timers if t[0] > now]
        for _, function in sorted(due, key=lambda t: t[0]):
            self.guarded(function)
        after = self.s.get('retransmit_after', 3.0)
        for srv, r in list(self.responses.items()):
            if r.finished or now - r.sent_at > COMMAND_LIFE:
                del self.responses[srv]
                continue
            if after is not None and now - r.last_resend >= after:
                r.last_resend = now
                for packet in r.packets:
                    seq = parse_header(packet)['seq']
                    if seq not in r.acked:
                        again = bytearray(packet)
                        again[3:5] = word(parse_header(packet)['flags'] | RETRANSMIT)
                        self.send(bytes(again), r.addr)
        fin_after = self.s.get('fin_retransmit_after')
        for key, (fin, at) in list(self.fins.items()):
            if now - at > COMMAND_LIFE:
                del self.fins[key]
            elif fin_after is not None and now - at >= fin_after:
                self.fins[key] = (fin, now)
                self.send(fin, key[0])

    def guarded(self, function):
        """Runs one step; a scenario the server cannot carry out is logged and
        reported, and the server goes on."""
        try:
            function()
        except ScenarioError as error:
            self.log('error scenario:_%s' % str(error).replace(' ', '_'))
            print('sim_quorlind: scenario error: %s' % error, file=sys.stderr)
        except Exception as error:  # noqa: BLE001 - any scripting error
            self.log('error %s' % repr(error).replace(' ', '_'))
            print('sim_quorlind: %r' % error, file=sys.stderr)

    def next_wait(self):
        now = time.monotonic()
        wait = min([t for t, _ in self.timers] + [now + 0.05]) - now
        return max(0.0, min(wait, self.deadline - now))

    def serve(self):
        address, port = self.sock.getsockname()
        print('READY %s %d' % (address, port), flush=True)
        inputs = [self.sock] if self.detached else [self.sock, sys.stdin]
        while time.monotonic() < self.deadline:
            readable, _, _ = select.select(inputs, [], [], self.next_wait())
            if sys.stdin in readable:
                line = sys.stdin.readline()
                if not line or line.strip() == 'quit':
                    return
                if line.strip() == 'ping':
                    self.ping()
                if line.startswith('push '):
                    self.guarded(lambda: self.push_status(line.split()[1]))
            if self.sock in readable:
                datagram, addr = self.sock.recvfrom(65536)
                self.guarded(lambda: self.receive(datagram, addr))
            self.tick()


def main():
    parser = argparse.ArgumentParser(description='Simulated management server for tests.')
    parser.add_argument('--address', default='127.0.0.1')
    parser.add_argument('--port', type=int, default=9199)
    parser.add_argument('--foreign-address')
    parser.add_argument('--scenario')
    parser.add_argument('--log')
    parser.add_argument('--lifetime', type=float, default=120.0)
    parser.add_argument('--detached', action='store_true')
    args = parser.parse_args()
    scenario = {}
    if args.scenario:
        with open(args.scenario) as f:
            scenario = json.load(f)
    try:
        Server(args, scenario).serve()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == '__main__':
    os.environ.setdefault('PYTHONUNBUFFERED', '1')
    sys.exit(main())
