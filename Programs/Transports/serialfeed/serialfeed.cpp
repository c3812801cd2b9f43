// serialfeed: delivers a print job to a printer on a local serial line.
#include <termios.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Programs/Transports/common/device_feed.h"
#include "Programs/Transports/common/qnstrcpy.h"
#include "Programs/Transports/serialfeed/line_modes.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

constexpr size_t kBlockSize = 8192;

// The option fields keep the lengths the command line has always been cut to.
struct Options {
  char device[255] = "";
  char parity[128] = "";
  char protocol[128] = "";
  char file[255] = "";
  // The have_ flags tell an option that was not given from one whose value is 0 or empty.
  bool have_parity = false;
  bool have_protocol = false;
  bool have_rate = false;
  bool have_bits = false;
  int rate = 0;
  int bits = 0;
  int job = STDIN_FILENO;
};

// Clamps instead of cutting off high bits: 4294967304 would otherwise become 8 and pass as a data
// size. Text that does not begin with a number gives 0, which is neither a data size nor a listed
// speed.
int to_int(const char *text) {
  long value = strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// Refuses other words here, because build_line_modes passes over a parity it does not know without
// reporting it.
bool known_parity(const char *parity) {
  for (const char *word : {"none", "even", "odd", "ignore"})
    if (strcmp(parity, word) == 0) return true;
  return false;
}

// Serves messages whose only argument is the program name.
[[noreturn]] void fail_with_usage(const feed::Program &program, int message) {
  NLSfprintf(stderr, message, program.name);
  feed::usage(program);
  exit(255);
}

// Values of -c and -p are checked as they are met, so the first bad one decides the message.
// Whether -b and -c were given can be told only after the loop, since options come in any order.
Options read_options(const feed::Program &program, int argc, char **argv) {
  Options o;
  int c;
  while ((c = getopt(argc, argv, "d:b:p:c:s:f:")) != -1) {
    switch (c) {
      case 'd':
        qnstrcpy(o.device, optarg, sizeof o.device);
        break;
      case 'b':
        o.rate = to_int(optarg);
        o.have_rate = true;
        break;
      case 'c':
        o.bits = to_int(optarg);
        o.have_bits = true;
        if (o.bits != 7 && o.bits != 8) fail_with_usage(program, msg::CATSincorrectdatabits_26);
        break;
      case 'p':
        qnstrcpy(o.parity, optarg, sizeof o.parity);
        o.have_parity = true;
        if (!known_parity(o.parity)) fail_with_usage(program, msg::CATSincorrectparity_28);
        break;
      case 's':
        qnstrcpy(o.protocol, optarg, sizeof o.protocol);
        o.have_protocol = true;
        break;
      case 'f':
        feed::take_job_file(program, optarg, o.file, sizeof o.file, o.job);
        break;
      default:
        feed::usage(program);
        exit(1);
    }
  }
  // With both missing, the baud rate is the one reported.
  if (!o.have_rate) fail_with_usage(program, msg::CATSmissingbaud_33);
  if (!o.have_bits) fail_with_usage(program, msg::CATSmissingdatabits_34);
  return o;
}

// A line whose modes cannot be read or set still gets the job: the printer
// may well be set up to match already.
void set_line(const feed::Program &program, int fd, const Options &o) {
  // Zeroed so that build_line_modes has defined values to work on even when tcgetattr fails.
  termios modes{};
  if (tcgetattr(fd, &modes) < 0) NLSfprintf(stderr, msg::CATStcgetattrerror_65, program.name);
  LineRequest request;
  request.data_bits = o.bits;
  // A null pointer, not an empty string, is how LineRequest marks an option as not given.
  request.parity = o.have_parity ? o.parity : nullptr;
  request.protocol = o.have_protocol ? o.protocol : nullptr;
  request.baud_rate = o.rate;
  LineOutcome outcome = build_line_modes(modes, request);
  // Only a warning: the job goes on with the parity the device has.
  if (outcome.parity_unchanged) NLSfprintf(stderr, msg::CATSunknownparity_70, program.name);
  // The exit comes before tcsetattr, so a refused rate leaves the device's modes as they were.
  if (!outcome.rate_known) {
    NLSfprintf(stderr, msg::CATSinvalidbaud_30, program.name, o.rate);
    exit(255);
  }
  if (tcsetattr(fd, TCSANOW, &modes) < 0)
    NLSfprintf(stderr, msg::CATStcsetattrerror_66, program.name);
}

}  // namespace

// The order matters. The line is locked before its modes change, so that a job holding the lock is
// not disturbed, and the modes are set before the copy, so that the first byte already goes out
// with them. The terminal check stands between, as set_line needs a terminal.
int main(int argc, char **argv) {
  openNLSMessageCatalogue(1);
  const feed::Program program{argc > 0 ? argv[0] : "serialfeed", msg::CATSserialfeedusage_11};
  Options o = read_options(program, argc, argv);
  feed::setup_abortjob(program);
  int fd = feed::open_locked_device(program, o.device);
  if (!isatty(fd)) {
    NLSfprintf(stderr, msg::CATSnottty_50, program.name, o.device);
    exit(255);
  }
  set_line(program, fd, o);
  feed::copy_job(program, o.job, fd, o.device, kBlockSize, feed::write_block);
  feed::release_device(program, fd, o.device);
  // Only a descriptor opened for -f is closed here; standard input is left alone.
  if (o.job != STDIN_FILENO) close(o.job);
  return 0;
}
