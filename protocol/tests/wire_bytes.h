// Hand-built wire bytes for the codec tests: every field spelled out byte by
// byte, independent of the encoders under test.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace wire {

using Bytes = std::vector<unsigned char>;

inline Bytes cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes &part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

inline Bytes byte(unsigned v) { return {static_cast<unsigned char>(v)}; }
inline Bytes word(unsigned v) {
  return {static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}
inline Bytes long32(uint32_t v) {
  return {static_cast<unsigned char>(v >> 24), static_cast<unsigned char>(v >> 16),
          static_cast<unsigned char>(v >> 8), static_cast<unsigned char>(v)};
}
// A wire string: length byte, characters, NUL.
inline Bytes str(const std::string &s) {
  Bytes out{static_cast<unsigned char>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  out.push_back(0);
  return out;
}
// A data string: length byte, bytes, terminating 0.
inline Bytes data(const Bytes &bytes) {
  Bytes out{static_cast<unsigned char>(bytes.size())};
  out.insert(out.end(), bytes.begin(), bytes.end());
  out.push_back(0);
  return out;
}

// The common fields of a tag definition (command 4, sub-command 1).
inline Bytes common(unsigned index, const std::string &name, const std::string &description,
                    unsigned type, unsigned access = 2) {
  return cat(
      {word(4), word(1), word(index), str(name), str(description), byte(type), byte(access)});
}

inline std::string hex(const Bytes &bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[b >> 4];
    out += digits[b & 15];
  }
  return out;
}

}  // namespace wire
