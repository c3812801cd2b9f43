/*
 * Turns the requested options into changes on a termios that the caller has filled, without
 * touching a device. Words and rates are matched exactly. A missing parity or an unlisted rate is
 * reported in the outcome, and the caller decides whether that ends the job.
 */
#include "Programs/Transports/serialfeed/line_modes.h"

#include <cstring>

namespace {

struct Speed {
  int rate;
  speed_t code;
};

constexpr Speed kSpeeds[] = {
    {50, B50},     {75, B75},     {110, B110},   {134, B134},     {150, B150},
    {200, B200},   {300, B300},   {600, B600},   {1200, B1200},   {1800, B1800},
    {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400},
};

// A null value matches no word, so options that were not given need no check of their own.
bool is(const char *value, const char *word) { return value && strcmp(value, word) == 0; }

}  // namespace

std::optional<speed_t> speed_code(int rate) {
  for (const Speed &s : kSpeeds)
    if (s.rate == rate) return s.code;
  return std::nullopt;
}

LineOutcome build_line_modes(termios &modes, const LineRequest &request) {
  LineOutcome outcome;

  // The character size is a field of several bits, so the old size must be cleared before the new
  // one is set.
  modes.c_cflag &= ~CSIZE;
  modes.c_cflag |= request.data_bits == 7 ? CS7 : CS8;

  if (!request.parity) {
    outcome.parity_unchanged = true;
  } else if (is(request.parity, "none")) {
    modes.c_cflag &= ~PARENB;
  } else if (is(request.parity, "even")) {
    modes.c_cflag |= PARENB;
    modes.c_cflag &= ~PARODD;
  } else if (is(request.parity, "odd")) {
    modes.c_cflag |= PARENB | PARODD;
  } else if (is(request.parity, "ignore")) {
    modes.c_cflag |= PARENB;
    modes.c_iflag &= ~INPCK;
    modes.c_iflag |= IGNPAR;
  }

  // Clearing the output flags turns off output processing, so a newline in the job is not
  // expanded.
  modes.c_oflag = 0;
  modes.c_lflag = 0;

  if (is(request.protocol, "xon_xoff")) {
    // This assigns the whole word, which also drops the IGNPAR that "ignore" has just set; "dtr"
    // below clears two bits only.
    modes.c_iflag = IXON | IXOFF;
  } else if (is(request.protocol, "dtr")) {
    modes.c_iflag &= ~(IXON | IXOFF);
    modes.c_cflag |= CRTSCTS;
  }

  if (std::optional<speed_t> code = speed_code(request.baud_rate)) {
    cfsetispeed(&modes, *code);
    cfsetospeed(&modes, *code);
  } else {
    outcome.rate_known = false;
  }
  return outcome;
}
