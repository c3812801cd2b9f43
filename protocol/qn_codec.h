// Wire encodings of the management server protocol: big-endian words and
// longs, IPv4 addresses as held (network order), length-prefixed strings and
// printer addresses (NetAddress).
//
// Two layers:
//  - the qn_put_* / qn_get_* primitives take a bare pointer and return the
//    bytes written or consumed, so a payload is built by adding results to a
//    running offset; they are for fixed-size fields into a buffer the caller
//    knows to be large enough, and for data already checked;
//  - WireWriter and WireReader wrap a buffer with its capacity (or received
//    data with its length) and refuse, instead of overrunning, any field that
//    does not fit. Everything the server sends is read through a WireReader;
//    every payload of variable length is built with a WireWriter.
#pragma once

#include <cstddef>
#include <cstdint>

// The address of a printer or print server in requests, replies and printer
// entries.
struct NetAddress {
  uint8_t kind;   // 1, 2 or 3 (below)
  uint32_t ip;    // IPv4 address in network byte order, as inet_addr gives it
  uint16_t port;  // kind 1: the port character '1', '2' or '9'; kind 2: a
                  // 16-bit port value; kind 3: unused
};

// Address kinds.
constexpr uint8_t QN_ADDRESS_PORT_CHARACTER = 1;  // 6 bytes on the wire
constexpr uint8_t QN_ADDRESS_PORT_NUMBER = 2;     // 7 bytes on the wire
constexpr uint8_t QN_ADDRESS_IP_ONLY = 3;         // 5 bytes on the wire

// The longest string the one-byte length prefix can carry.
constexpr size_t QN_MAX_WIRE_STRING = 255;

// The request payload buffer shared by every request function. A payload is
// built in it and copied by qn_send_packet before the request returns.
constexpr size_t QN_DATA_BUFF_SIZE = 65535;
extern unsigned char cli_data_buff[QN_DATA_BUFF_SIZE];

// Encoders: write at out, return the bytes written.
int qn_put_word(unsigned char *out, uint16_t value);    // 2, big-endian
int qn_put_ulong(unsigned char *out, uint32_t value);   // 4, big-endian
int qn_put_netl(unsigned char *out, uint32_t address);  // 4, as held
// Length byte, characters, NUL: length + 2. A string of 256 characters or
// more cannot be encoded (its length byte would wrap): -1, nothing written.
// A null text is encoded as the empty string.
int qn_put_string(unsigned char *out, const char *text);
// Kind byte, address, port by kind: 6, 7 or 5. An unknown kind prints
// "UNKNOWN address type in qn_put_adapter\n" on standard output and gives -1.
int qn_put_adapter(unsigned char *out, const NetAddress *address);

// Decoders: read at in, return the bytes consumed.
int qn_get_word(const unsigned char *in, uint16_t *value);
int qn_get_ulong(const unsigned char *in, uint32_t *value);
int qn_get_netl(const unsigned char *in, uint32_t *address);
// Points *text at the characters inside the data; length + 2.
int qn_get_string(const unsigned char *in, const char **text);
// Sets *text to a new heap copy (free with free); length + 2, or -1 when the
// copy cannot be allocated.
int qn_get_dup_string(const unsigned char *in, char **text);
// 6, 7 or 5 by kind. An unknown kind prints "UNKNOWN address type in
// qn_get_adapter\n" and gives 0; kind 1 with a port character other than
// '1', '2' or '9' stores the address all the same and gives 0.
int qn_get_adapter(const unsigned char *in, NetAddress *address);

// Builds a payload in a buffer of known capacity. Every put either writes the
// whole field and returns its size, or writes nothing, returns -1 and marks
// the writer failed; once failed, every later put fails too, so a caller may
// check failed() once at the end.
class WireWriter {
 public:
  WireWriter(unsigned char *buffer, size_t capacity) : buffer_(buffer), capacity_(capacity) {}

  int put_byte(uint8_t value);
  int put_word(uint16_t value);
  int put_ulong(uint32_t value);
  int put_netl(uint32_t address);
  int put_string(const char *text);            // refuses 256 characters or more
  int put_adapter(const NetAddress &address);  // refuses an unknown kind
  int put_bytes(const void *data, size_t length);
  // Length byte n, n bytes, a terminating 0 (the data may hold zero bytes).
  int put_data_string(const void *data, uint8_t length);
  // Overwrites a word written earlier (a count known only at the end).
  bool patch_word(size_t offset, uint16_t value);

  size_t length() const { return offset_; }
  bool failed() const { return failed_; }
  unsigned char *data() const { return buffer_; }

 private:
  bool reserve(size_t n);

  unsigned char *buffer_;
  size_t capacity_;
  size_t offset_ = 0;
  bool failed_ = false;
};

// Reads received data of known length. Every get either reads the whole field
// and returns true, or reads nothing, returns false and marks the reader
// failed; once failed, every later get fails too.
class WireReader {
 public:
  WireReader(const unsigned char *data, size_t length) : data_(data), length_(length) {}

  bool get_byte(uint8_t &value);
  bool get_word(uint16_t &value);
  bool get_ulong(uint32_t &value);
  bool get_netl(uint32_t &address);
  // A wire string whose NUL lies inside the data: text points into the data.
  bool get_string(const char *&text, size_t &length);
  // The same, as a new heap copy (free with free); fails also when the copy
  // cannot be allocated (out_of_memory() then tells).
  bool get_dup_string(char *&text);
  // A data string: its bytes and length; the terminating byte is stepped over.
  bool get_data_string(const unsigned char *&bytes, uint8_t &length);
  bool skip(size_t n);
  // A NetAddress as qn_get_adapter reads it: the bytes consumed (6, 7, 5), 0
  // for an unknown kind or port character (the reader then stays where the
  // kind byte was, after the message of qn_get_adapter), or -1 when the data
  // ends inside the address.
  int get_adapter(NetAddress &address);

  size_t offset() const { return offset_; }
  size_t remaining() const { return length_ - offset_; }
  const unsigned char *position() const { return data_ + offset_; }
  bool failed() const { return failed_; }
  bool out_of_memory() const { return out_of_memory_; }

 private:
  bool need(size_t n);

  const unsigned char *data_;
  size_t length_;
  size_t offset_ = 0;
  bool failed_ = false;
  bool out_of_memory_ = false;
};
