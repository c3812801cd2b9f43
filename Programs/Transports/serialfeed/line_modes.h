// The serial line's settings as serialfeed's options ask for them.
#pragma once

#include <termios.h>

#include <optional>

// What the command line asks of the line. A null parity means no -p; a null
// or unknown protocol leaves flow control as the device has it.
struct LineRequest {
  int data_bits = 8;               // 7 or 8
  const char *parity = nullptr;    // "none", "even", "odd" or "ignore"
  const char *protocol = nullptr;  // "xon_xoff" or "dtr"
  int baud_rate = 0;
};

struct LineOutcome {
  bool parity_unchanged = false;  // no -p: the device keeps its parity
  bool rate_known = true;         // false: the rate is not one of the speeds
};

// The termios speed code of a rate in bits per second.
std::optional<speed_t> speed_code(int rate);

// Changes the device's modes as requested, in this order: character size,
// parity, output and local modes, flow control, speed. With an unknown rate
// the speed is left alone.
LineOutcome build_line_modes(termios &modes, const LineRequest &request);
