/*
 * Turns values into wire bytes and back, in two layers that share the same primitives. A
 * WireWriter or WireReader first checks that the whole field fits, then calls the matching
 * qn_put_* or qn_get_* function at its current offset and advances by the count returned. The
 * failed_ flag is never cleared here, so one refused field stops the rest of the payload.
 * adapter_size is the one table of address lengths, used both to check the room and to recognise a
 * known kind.
 */
#include "protocol/qn_codec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

unsigned char cli_data_buff[QN_DATA_BUFF_SIZE];

namespace {

// The bytes a NetAddress of this kind takes on the wire, 0 for an unknown kind.
size_t adapter_size(uint8_t kind) {
  switch (kind) {
    case QN_ADDRESS_PORT_CHARACTER:
      return 6;
    case QN_ADDRESS_PORT_NUMBER:
      return 7;
    case QN_ADDRESS_IP_ONLY:
      return 5;
    default:
      return 0;
  }
}

bool valid_port_character(uint16_t port) { return port == '1' || port == '2' || port == '9'; }

void report_unknown_kind(const char *function) { printf("UNKNOWN address type in %s\n", function); }

}  // namespace

int qn_put_word(unsigned char *out, uint16_t value) {
  out[0] = static_cast<unsigned char>(value >> 8);
  out[1] = static_cast<unsigned char>(value);
  return 2;
}

int qn_put_ulong(unsigned char *out, uint32_t value) {
  out[0] = static_cast<unsigned char>(value >> 24);
  out[1] = static_cast<unsigned char>(value >> 16);
  out[2] = static_cast<unsigned char>(value >> 8);
  out[3] = static_cast<unsigned char>(value);
  return 4;
}

int qn_put_netl(unsigned char *out, uint32_t address) {
  // The bytes are copied unchanged, with no shifting: the value is already in network order, so
  // swapping it here would reverse the address on a little-endian host. memcpy also allows an
  // unaligned position in the packet.
  memcpy(out, &address, 4);
  return 4;
}

int qn_put_string(unsigned char *out, const char *text) {
  const size_t length = text ? strlen(text) : 0;
  // Tested before the first write, so a refusal leaves the buffer as it was. "abc" becomes 3, 'a',
  // 'b', 'c', 0 and returns 5.
  if (length > QN_MAX_WIRE_STRING) return -1;
  out[0] = static_cast<unsigned char>(length);
  if (length) memcpy(out + 1, text, length);
  out[length + 1] = 0;
  return static_cast<int>(length + 2);
}

int qn_put_adapter(unsigned char *out, const NetAddress *address) {
  // The kind is tested first so that nothing is written for an unknown one, and no partial address
  // ends up in a payload.
  if (adapter_size(address->kind) == 0) {
    report_unknown_kind("qn_put_adapter");
    return -1;
  }
  int offset = 0;
  out[offset++] = address->kind;
  offset += qn_put_netl(out + offset, address->ip);
  if (address->kind == QN_ADDRESS_PORT_CHARACTER) {
    out[offset++] = static_cast<unsigned char>(address->port);
  } else if (address->kind == QN_ADDRESS_PORT_NUMBER) {
    offset += qn_put_word(out + offset, address->port);
  }
  return offset;
}

int qn_get_word(const unsigned char *in, uint16_t *value) {
  *value = static_cast<uint16_t>((in[0] << 8) | in[1]);
  return 2;
}

int qn_get_ulong(const unsigned char *in, uint32_t *value) {
  *value = (uint32_t{in[0]} << 24) | (uint32_t{in[1]} << 16) | (uint32_t{in[2]} << 8) | in[3];
  return 4;
}

int qn_get_netl(const unsigned char *in, uint32_t *address) {
  memcpy(address, in, 4);
  return 4;
}

int qn_get_string(const unsigned char *in, const char **text) {
  *text = reinterpret_cast<const char *>(in + 1);
  // Only the length byte is read. Neither the room nor the final NUL is checked here;
  // WireReader::get_string does both before it calls this.
  return in[0] + 2;
}

int qn_get_dup_string(const unsigned char *in, char **text) {
  const size_t length = in[0];
  char *copy = static_cast<char *>(malloc(length + 1));
  if (copy == nullptr) return -1;
  memcpy(copy, in + 1, length);
  // The copy gets its own NUL and does not depend on the byte that follows the characters on the
  // wire. That byte is still counted in the result.
  copy[length] = 0;
  *text = copy;
  return static_cast<int>(length + 2);
}

int qn_get_adapter(const unsigned char *in, NetAddress *address) {
  address->kind = in[0];
  if (adapter_size(address->kind) == 0) {
    report_unknown_kind("qn_get_adapter");
    return 0;
  }
  int offset = 1;
  offset += qn_get_netl(in + offset, &address->ip);
  if (address->kind == QN_ADDRESS_PORT_CHARACTER) {
    address->port = in[offset++];
    // The fields are already stored when 0 is returned, so the caller must go by the result and
    // not by what the address holds.
    if (!valid_port_character(address->port)) return 0;
  } else if (address->kind == QN_ADDRESS_PORT_NUMBER) {
    offset += qn_get_word(in + offset, &address->port);
  }
  return offset;
}

// ---- WireWriter ----

bool WireWriter::reserve(size_t n) {
  // Compares with the room left instead of adding n to offset_, a sum that could wrap for a huge
  // n. The subtraction cannot wrap, because offset_ never passes capacity_.
  if (failed_ || n > capacity_ - offset_) {
    failed_ = true;
    return false;
  }
  return true;
}

int WireWriter::put_byte(uint8_t value) {
  if (!reserve(1)) return -1;
  buffer_[offset_++] = value;
  return 1;
}

int WireWriter::put_word(uint16_t value) {
  if (!reserve(2)) return -1;
  offset_ += qn_put_word(buffer_ + offset_, value);
  return 2;
}

int WireWriter::put_ulong(uint32_t value) {
  if (!reserve(4)) return -1;
  offset_ += qn_put_ulong(buffer_ + offset_, value);
  return 4;
}

int WireWriter::put_netl(uint32_t address) {
  if (!reserve(4)) return -1;
  offset_ += qn_put_netl(buffer_ + offset_, address);
  return 4;
}

int WireWriter::put_string(const char *text) {
  const size_t length = text ? strlen(text) : 0;
  // Refused here because qn_put_string would return -1, and adding that to offset_ would move the
  // writer backwards.
  if (length > QN_MAX_WIRE_STRING) {
    failed_ = true;
    return -1;
  }
  if (!reserve(length + 2)) return -1;
  const int written = qn_put_string(buffer_ + offset_, text);
  offset_ += written;
  return written;
}

int WireWriter::put_adapter(const NetAddress &address) {
  const size_t size = adapter_size(address.kind);
  // As in put_string, the unknown kind is caught before qn_put_adapter can return -1 into offset_.
  // The message is therefore printed here, under the primitive's name.
  if (size == 0) {
    report_unknown_kind("qn_put_adapter");
    failed_ = true;
    return -1;
  }
  if (!reserve(size)) return -1;
  offset_ += qn_put_adapter(buffer_ + offset_, &address);
  return static_cast<int>(size);
}

int WireWriter::put_bytes(const void *data, size_t length) {
  if (!reserve(length)) return -1;
  if (length) memcpy(buffer_ + offset_, data, length);
  offset_ += length;
  return static_cast<int>(length);
}

int WireWriter::put_data_string(const void *data, uint8_t length) {
  if (!reserve(size_t{length} + 2)) return -1;
  buffer_[offset_++] = length;
  if (length) memcpy(buffer_ + offset_, data, length);
  offset_ += length;
  buffer_[offset_++] = 0;
  return length + 2;
}

bool WireWriter::patch_word(size_t offset, uint16_t value) {
  // The word must lie wholly within what has been written: with 10 bytes written, 8 is the last
  // offset accepted. A refusal does not mark the writer failed, so the caller has to look at this
  // result.
  if (failed_ || offset + 2 > offset_) return false;
  qn_put_word(buffer_ + offset, value);
  return true;
}

// ---- WireReader ----

bool WireReader::need(size_t n) {
  // The same comparison as in WireWriter::reserve; offset_ never passes length_.
  if (failed_ || n > length_ - offset_) {
    failed_ = true;
    return false;
  }
  return true;
}

bool WireReader::get_byte(uint8_t &value) {
  if (!need(1)) return false;
  value = data_[offset_++];
  return true;
}

bool WireReader::get_word(uint16_t &value) {
  if (!need(2)) return false;
  offset_ += qn_get_word(data_ + offset_, &value);
  return true;
}

bool WireReader::get_ulong(uint32_t &value) {
  if (!need(4)) return false;
  offset_ += qn_get_ulong(data_ + offset_, &value);
  return true;
}

bool WireReader::get_netl(uint32_t &address) {
  if (!need(4)) return false;
  offset_ += qn_get_netl(data_ + offset_, &address);
  return true;
}

bool WireReader::get_string(const char *&text, size_t &length) {
  if (!need(1)) return false;
  // The length is only peeked at, and offset_ moves after all checks have passed, so a string cut
  // short leaves the reader at its length byte.
  const size_t n = data_[offset_];
  // The characters must be followed by their NUL inside the data, so the
  // pointer handed out is a terminated string.
  if (!need(n + 2) || data_[offset_ + n + 1] != 0) {
    failed_ = true;
    return false;
  }
  offset_ += qn_get_string(data_ + offset_, &text);
  length = n;
  return true;
}

bool WireReader::get_dup_string(char *&text) {
  const char *inside = nullptr;
  size_t length = 0;
  if (!get_string(inside, length)) return false;
  char *copy = static_cast<char *>(malloc(length + 1));
  if (copy == nullptr) {
    failed_ = out_of_memory_ = true;
    return false;
  }
  // One byte more than the length, which brings along the NUL that get_string has already
  // verified.
  memcpy(copy, inside, length + 1);
  text = copy;
  return true;
}

bool WireReader::get_data_string(const unsigned char *&bytes, uint8_t &length) {
  if (!need(1)) return false;
  const uint8_t n = data_[offset_];
  if (!need(size_t{n} + 2)) return false;
  bytes = data_ + offset_ + 1;
  length = n;
  // Steps over the length byte, the data and the closing byte, 5 in all for 3 data bytes. Unlike
  // get_string, the value of the closing byte is not tested, so callers must use the length and
  // not look for a NUL.
  offset_ += size_t{n} + 2;
  return true;
}

bool WireReader::skip(size_t n) {
  if (!need(n)) return false;
  offset_ += n;
  return true;
}

int WireReader::get_adapter(NetAddress &address) {
  if (!need(1)) return -1;
  const size_t size = adapter_size(data_[offset_]);
  // An unknown kind has no size to check, so it goes on to qn_get_adapter, which prints the
  // message and returns 0. The reader is then not marked failed and offset_ stays put, which lets
  // the caller decide how to go on.
  if (size != 0 && !need(size)) return -1;
  const int consumed = qn_get_adapter(data_ + offset_, &address);
  offset_ += consumed;
  return consumed;
}
