"""A simulated network printer behind its print server, for the transports'
tests. Loopback (or a test's own network namespace) only.

    sim_printer.py --address 127.0.0.N --log DIR --listen KIND:PORT[@DELAY] ... [knobs]

KIND is one of
  raw      a raw sink (port 9100): every byte is job data;
  harrok   the port header first, then raw job data (netfeed on 9400);
  npa      the port header, then NPA job packets (npafeed on 9400);
  ir       the intervention connection (9200 or 9200 + adapter port).
A port listens only when named (a port not named refuses connections); with
@DELAY it starts listening DELAY seconds late. "ready" on standard output
tells that the listeners without a delay are open.

Knobs (data connections are numbered from 1 in the order they are accepted):
  --close-after K      the first data connection is closed once K job bytes
                       have arrived (no byte more is read)
  --stall-after K      the first data connection stops reading after K job
                       bytes and is never closed
  --hangup-after K     the first data connection stops reading after K job
                       bytes, shuts its sending side half a second later and
                       from then on throws away whatever still arrives
  --no-close           after the end of the stream the connection is never
                       closed (the transport has to give up by itself)
  --respond HEX        sent on every data connection once its header is read
                       (npa: once Start Job is answered)
  --ir-send HEX        an intervention packet sent on every intervention
                       connection (repeatable); the echo is checked
  --job-id N           the job id of the Start Job reply (npa)
  --split-reply        the Start Job reply goes in two writes, 4 and 5 bytes
  --no-reply           Start Job is never answered

Everything received is logged in DIR: events.log, one line an event, and
per data connection conn-N.job (the job bytes), conn-N.head (the header)
and, for npa, conn-N.npa (every NPA packet as it came).
"""
import argparse
import os
import socket
import sys
import threading
import time

LOCK = threading.Lock()


class Log:
    def __init__(self, directory):
        self.directory = directory
        self.events = open(os.path.join(directory, "events.log"), "a", buffering=1)
        self.connections = 0

    def event(self, text):
        with LOCK:
            self.events.write(text + "\n")

    def next_connection(self):
        with LOCK:
            self.connections += 1
            return self.connections

    def append(self, number, suffix, data):
        with open(os.path.join(self.directory, "conn-%d.%s" % (number, suffix)), "ab") as f:
            f.write(data)


def read_exactly(conn, count):
    data = b""
    while len(data) < count:
        chunk = conn.recv(count - len(data))
        if not chunk:
            return None
        data += chunk
    return data


def read_header(conn, number, log):
    """The port header: 16-bit length of what follows the first four bytes,
    00 08, port character, 00, kind, 00, four NUL-ended fields, trailer."""
    start = read_exactly(conn, 2)
    if start is None:
        log.event("header conn=%d missing" % number)
        return False
    rest = read_exactly(conn, (start[0] << 8 | start[1]) + 2)
    if rest is None:
        log.event("header conn=%d short" % number)
        return False
    header = start + rest
    log.append(number, "head", header)
    if header[2:4] != b"\x00\x08" or header[5] != 0 or header[7] != 0 or header[6] not in (0x01, 0x11):
        log.event("header conn=%d bad fixed bytes %s" % (number, header[:8].hex()))
        return False
    fields, at = [], 8
    for _ in range(4):
        end = header.find(b"\x00", at)
        if end < 0:
            log.event("header conn=%d bad fields" % number)
            return False
        fields.append(header[at:end].decode("latin-1"))
        at = end + 1
    trailer = header[at:]
    good_trailer = (trailer == b"\xff" * 6 + b"\x00") if header[6] == 0x01 else \
        (len(trailer) == 7 and trailer[4:] == b"#\x8a\x00")
    log.event("header conn=%d %s port=%s kind=%02x fields=%s trailer=%s" % (
        number, "ok" if good_trailer else "bad-trailer", chr(header[4]), header[6],
        "|".join(fields), trailer.hex()))
    return good_trailer


class Printer:
    def __init__(self, options, log):
        self.options = options
        self.log = log
        self.data_connections = 0

    def serve(self, kind, port, delay):
        if delay:
            time.sleep(delay)
        listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        listener.bind((self.options.address, port))
        listener.listen(8)
        self.log.event("listen %s %d" % (kind, port))
        return listener

    def accept_loop(self, listener, kind, port):
        while True:
            conn, _ = listener.accept()
            handler = self.intervention if kind == "ir" else self.data
            threading.Thread(target=handler, args=(conn, kind, port), daemon=True).start()

    def intervention(self, conn, kind, port):
        number = self.log.next_connection()
        self.log.event("accept ir %d conn=%d" % (port, number))
        for packet in self.options.ir_send:
            data = bytes.fromhex(packet)
            conn.sendall(data)
            self.log.event("ir conn=%d sent %s" % (number, data.hex()))
            echo = read_exactly(conn, len(data))
            expected = data[:2] + b"\xff" + data[3:]
            if echo == expected:
                self.log.event("ir conn=%d echo ok %s" % (number, echo.hex()))
            else:
                self.log.event("ir conn=%d echo bad %s" % (number, echo.hex() if echo else "none"))
        while conn.recv(4096):
            pass
        conn.close()

    def data(self, conn, kind, port):
        number = self.log.next_connection()
        with LOCK:
            self.data_connections += 1
            first = self.data_connections == 1
        self.log.event("accept %s %d conn=%d" % (kind, port, number))
        if kind in ("harrok", "npa") and not read_header(conn, number, self.log):
            conn.close()
            return
        if self.options.respond and kind != "npa":
            conn.sendall(bytes.fromhex(self.options.respond))
        limit = None
        if first and self.options.close_after is not None:
            limit = self.options.close_after
        if first and self.options.stall_after is not None:
            limit = self.options.stall_after
        if first and self.options.hangup_after is not None:
            limit = self.options.hangup_after
        if kind == "npa":
            received = self.npa_job(conn, number, limit)
        else:
            received = self.raw_job(conn, number, limit)
        if first and self.options.stall_after is not None and received >= self.options.stall_after:
            self.log.event("stalled conn=%d bytes=%d" % (number, received))
            time.sleep(3600)
        if first and self.options.hangup_after is not None and received >= self.options.hangup_after:
            time.sleep(0.5)
            conn.shutdown(socket.SHUT_WR)
            self.log.event("hung up conn=%d bytes=%d" % (number, received))
            while conn.recv(65536):
                pass
            conn.close()
            return
        if first and self.options.close_after is not None and received >= self.options.close_after:
            conn.close()
            self.log.event("closed conn=%d bytes=%d" % (number, received))
            return
        self.log.event("eof conn=%d bytes=%d" % (number, received))
        if self.options.no_close:
            time.sleep(3600)
        conn.close()

    def raw_job(self, conn, number, limit):
        received = 0
        while limit is None or received < limit:
            want = 65536 if limit is None else min(65536, limit - received)
            chunk = conn.recv(want)
            if not chunk:
                break
            self.log.append(number, "job", chunk)
            received += len(chunk)
        return received

    def npa_job(self, conn, number, limit):
        """NPA packets: A5, 16-bit length, then that many bytes."""
        received = 0
        while limit is None or received < limit:
            start = read_exactly(conn, 3)
            if start is None:
                break
            if start[0] != 0xA5:
                self.log.event("npa conn=%d bad start byte %02x" % (number, start[0]))
                break
            body = read_exactly(conn, start[1] << 8 | start[2])
            if body is None:
                self.log.event("npa conn=%d packet cut short" % number)
                break
            self.log.append(number, "npa", start + body)
            received += self.npa_packet(conn, number, start + body)
        return received

    def npa_packet(self, conn, number, packet):
        body = packet[3:]
        job_id = self.options.job_id.to_bytes(2, "big")
        if packet == bytes.fromhex("a50006500500008000"):
            reply = bytes.fromhex("a5000650050000") + job_id
            self.log.event("npa conn=%d start" % number)
            if self.options.no_reply:
                pass
            elif self.options.split_reply:
                conn.sendall(reply[:4])
                time.sleep(0.2)
                conn.sendall(reply[4:])
            else:
                conn.sendall(reply)
            if self.options.respond and not self.options.no_reply:
                conn.sendall(bytes.fromhex(self.options.respond))
        elif body[:3] == b"\x50\xe0\x02":
            self.log.event("npa conn=%d name id=%d len=%d text=%s" % (
                number, body[3] << 8 | body[4], body[5], body[6:].decode("latin-1")))
        elif body[:2] == b"\x20\x00" and len(body) > 2:
            self.log.append(number, "job", body[2:])
            self.log.event("npa conn=%d data %d" % (number, len(body) - 2))
            return len(body) - 2
        elif packet == bytes.fromhex("a500020000"):
            self.log.event("npa conn=%d end of data" % number)
        elif body[:4] == b"\x40\x05\x01\x00" and len(body) == 6:
            self.log.event("npa conn=%d end job id=%d" % (number, body[4] << 8 | body[5]))
        else:
            self.log.event("npa conn=%d unknown %s" % (number, packet.hex()))
        return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--address", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--listen", action="append", default=[])
    parser.add_argument("--close-after", type=int)
    parser.add_argument("--stall-after", type=int)
    parser.add_argument("--hangup-after", type=int)
    parser.add_argument("--no-close", action="store_true")
    parser.add_argument("--respond")
    parser.add_argument("--ir-send", action="append", default=[])
    parser.add_argument("--job-id", type=int, default=1)
    parser.add_argument("--split-reply", action="store_true")
    parser.add_argument("--no-reply", action="store_true")
    options = parser.parse_args()
    if not options.address.startswith("127."):
        sys.exit("loopback addresses only")
    log = Log(options.log)
    printer = Printer(options, log)
    late = []
    for listener in options.listen:
        kind, _, rest = listener.partition(":")
        port, _, delay = rest.partition("@")
        if delay:
            late.append((kind, int(port), float(delay)))
            continue
        listener = printer.serve(kind, int(port), 0)
        threading.Thread(target=printer.accept_loop, args=(listener, kind, int(port)), daemon=True).start()
    for kind, port, delay in late:
        def start_late(kind=kind, port=port, delay=delay):
            printer.accept_loop(printer.serve(kind, port, delay), kind, port)
        threading.Thread(target=start_late, daemon=True).start()
    print("ready", flush=True)
    threading.Event().wait()


if __name__ == "__main__":
    main()
