/*
 * Checks the mode changes and the speed lookup on termios values in memory, so no terminal is
 * needed. The table test starts each row from the same device_modes() and compares both the bits
 * that must change and those that must stay. The other tests cover rates inside and outside the
 * supported list.
 */
#include <gtest/gtest.h>

#include "Programs/Transports/serialfeed/line_modes.h"

namespace {

// A line as a device might have it before serialfeed: 8 bits, odd parity,
// input checks, canonical input and output processing.
termios device_modes() {
  termios t{};
  t.c_iflag = ICRNL | IXON | INPCK;
  t.c_oflag = OPOST | ONLCR;
  t.c_lflag = ICANON | ECHO | ISIG;
  t.c_cflag = CS8 | CREAD | PARENB | PARODD;
  // Differs from the 9600 that the table asks for, so a speed that was not set would show.
  cfsetispeed(&t, B2400);
  cfsetospeed(&t, B2400);
  return t;
}

// The input flags are compared as a whole word, the control flags only under the masks that the
// options affect.
struct Case {
  const char *name;
  LineRequest request;
  tcflag_t csize;
  tcflag_t parity_bits;  // PARENB and PARODD as they must end up ("none" clears only PARENB)
  tcflag_t iflag;
  bool rtscts;
  bool parity_unchanged;
};

TEST(LineModes, OptionsTable) {
  // Must match the c_iflag of device_modes(), because rows without a known protocol expect it
  // back. In the "dtr" row only IXON is gone from it, and in the "ignore" row INPCK gives way to
  // IGNPAR.
  const tcflag_t kept_input = ICRNL | IXON | INPCK;
  const Case cases[] = {
      {"7 bits none xon_xoff",
       {7, "none", "xon_xoff", 9600},
       CS7,
       PARODD,
       IXON | IXOFF,
       false,
       false},
      {"8 bits even", {8, "even", nullptr, 9600}, CS8, PARENB, kept_input, false, false},
      {"odd", {7, "odd", nullptr, 9600}, CS7, PARENB | PARODD, kept_input, false, false},
      {"ignore",
       {8, "ignore", nullptr, 9600},
       CS8,
       PARENB | PARODD,
       (kept_input & ~INPCK) | IGNPAR,
       false,
       false},
      // Flow control comes after parity: xon_xoff replaces the input modes whole.
      {"ignore then xon_xoff",
       {8, "ignore", "xon_xoff", 9600},
       CS8,
       PARENB | PARODD,
       IXON | IXOFF,
       false,
       false},
      {"no -p keeps parity",
       {8, nullptr, nullptr, 9600},
       CS8,
       PARENB | PARODD,
       kept_input,
       false,
       true},
      {"dtr", {8, "none", "dtr", 9600}, CS8, PARODD, ICRNL | INPCK, true, false},
      {"unknown protocol", {8, "none", "rts", 9600}, CS8, PARODD, kept_input, false, false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    // Made afresh for each row, since build_line_modes changes it in place.
    termios t = device_modes();
    LineOutcome outcome = build_line_modes(t, c.request);
    EXPECT_EQ(t.c_cflag & CSIZE, c.csize);
    // For "none" the starting PARENB | PARODD becomes PARODD alone: the direction bit stays but
    // means nothing while parity is off.
    EXPECT_EQ(t.c_cflag & (PARENB | PARODD), c.parity_bits);
    EXPECT_EQ(t.c_iflag, c.iflag);
    EXPECT_EQ((t.c_cflag & CRTSCTS) != 0, c.rtscts);
    EXPECT_EQ(t.c_oflag, 0u);
    EXPECT_EQ(t.c_lflag, 0u);
    EXPECT_EQ(cfgetospeed(&t), B9600);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(outcome.parity_unchanged, c.parity_unchanged);
    EXPECT_TRUE(outcome.rate_known);
  }
}

TEST(LineModes, UnknownRateLeavesTheSpeed) {
  termios t = device_modes();
  // 56000 lies between listed speeds and must be reported, not rounded to a neighbour.
  LineOutcome outcome = build_line_modes(t, {8, "none", nullptr, 56000});
  EXPECT_FALSE(outcome.rate_known);
  EXPECT_EQ(cfgetospeed(&t), B2400);
}

TEST(LineModes, EverySpeedOfTheList) {
  // Written out again instead of read from the table in line_modes.cpp, so that a wrong pair there
  // shows.
  const std::pair<int, speed_t> speeds[] = {
      {50, B50},     {75, B75},     {110, B110},   {134, B134},     {150, B150},
      {200, B200},   {300, B300},   {600, B600},   {1200, B1200},   {1800, B1800},
      {2400, B2400}, {4800, B4800}, {9600, B9600}, {19200, B19200}, {38400, B38400}};
  for (auto [rate, code] : speeds) EXPECT_EQ(speed_code(rate), code) << rate;
  // 0 is the rate of a LineRequest that sets none, 57600 and 115200 lie above the list, and 9601
  // shows that near matches do not count.
  for (int rate : {0, -9600, 57600, 115200, 9601}) EXPECT_FALSE(speed_code(rate)) << rate;
}

}  // namespace
