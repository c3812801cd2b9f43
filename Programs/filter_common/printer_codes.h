// Printer codes as a description gives them: text in which "${n}" stands
// for the byte n (one digit, two digits, or 100 to 255); anything else is
// written as it stands. A newline character is left out: only the PJL
// codes made for a job name, user name or fax number hold one, after their
// "${10}", and a second line end there would be an empty PJL line.
#pragma once

#include <cstddef>
#include <string>

// The bytes a code stands for.
std::string convert_codes(const std::string &code);

// Converts code and writes it to standard output at once, unbuffered, so
// that it lands in order with the job data written beside it. Returns 0.
int write_codes(const std::string &code);

// Writes bytes to standard output unbuffered; false on a failed write.
bool write_output(const char *data, size_t size);
inline bool write_output(const std::string &bytes) {
  return write_output(bytes.data(), bytes.size());
}
