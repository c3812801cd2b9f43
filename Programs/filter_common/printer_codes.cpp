/*
 * Scans a code from left to right, replacing each escape that is complete and in range by its byte
 * and copying the rest except newlines. Output goes straight to the standard output descriptor,
 * past stdio's buffer.
 */
#include "Programs/filter_common/printer_codes.h"

#include <unistd.h>

#include <cerrno>

namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// The byte of an escape at text[at] ("${" digits "}"), and its length;
// 0 when none starts there.
size_t escape_at(const std::string &text, size_t at, unsigned char &byte) {
  if (text.compare(at, 2, "${") != 0) return 0;
  size_t digits = 0;
  while (at + 2 + digits < text.size() && digit(text[at + 2 + digits])) digits++;
  // The limit of three digits also keeps std::stoi within int.
  if (digits == 0 || digits > 3 || at + 2 + digits >= text.size() || text[at + 2 + digits] != '}')
    return 0;
  int value = std::stoi(text.substr(at + 2, digits));
  // "${007}" and "${256}" stay text, while "${07}" is byte 7.
  if (digits == 3 && (value < 100 || value > 255)) return 0;
  byte = static_cast<unsigned char>(value);
  return digits + 3;
}

}  // namespace

std::string convert_codes(const std::string &code) {
  std::string out;
  for (size_t at = 0; at < code.size();) {
    unsigned char byte;
    if (size_t n = escape_at(code, at, byte)) {
      out.push_back(static_cast<char>(byte));
      at += n;
    } else {
      if (code[at] != '\n') out.push_back(code[at]);
      at++;
    }
  }
  return out;
}

bool write_output(const char *data, size_t size) {
  const char *p = data;
  size_t left = size;
  while (left > 0) {
    ssize_t n = write(STDOUT_FILENO, p, left);
    // Interrupted before any byte went out, so the same bytes are tried again; a short write goes
    // on from where it stopped.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

int write_codes(const std::string &code) {
  write_output(convert_codes(code));
  return 0;
}
