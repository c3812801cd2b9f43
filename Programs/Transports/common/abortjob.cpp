// The cancel path of serialfeed and parfeed. Every text is composed before
// the handler can run: the catalogue, stdio and the allocator are not safe
// inside a signal handler, write(2), fcntl(2), close(2) and _exit(2) are.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>

#include "Programs/Transports/common/device_feed.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace feed {
namespace {

// One row ties a signal to the catalogue message naming it. The table drives the names, the signal
// mask and the handler installation, so a new row takes part in all three.
struct HandledSignal {
  int number;
  int name_message;
};

constexpr HandledSignal kHandled[] = {{SIGHUP, msg::CATShangup_24},
                                      {SIGINT, msg::CATSctrlc_14},
                                      {SIGQUIT, msg::CATSquit_61},
                                      {SIGTERM, msg::CATSterm_67}};

// Holds pointers only, so the strings must stay in place until the process ends. names runs
// parallel to kHandled: names[i] belongs to kHandled[i].
struct AbortTexts {
  const char *interrupted = "";
  const char *names[std::size(kHandled)] = {};
  const char *cleaning = "";
  const char *no_release = "";
  const char *no_close = "";
  const char *done = "";
};

AbortTexts texts;
// Shared between normal code and the handler, hence the volatile sig_atomic_t; -1 means that no
// device is held.
volatile sig_atomic_t abort_device = -1;

// Goes on after short writes and interruptions, but gives up silently on other errors, since the
// handler has nowhere else to report them.
void put(const char *text) {
  size_t left = strlen(text);
  while (left > 0) {
    ssize_t n = write(STDERR_FILENO, text, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text += n;
    left -= static_cast<size_t>(n);
  }
}

}  // namespace

void setup_abortjob(const Program &program) {
  texts.interrupted = NLSText(msg::CATSinterruptsignal_29);
  for (size_t i = 0; i < std::size(kHandled); ++i)
    texts.names[i] = NLSText(kHandled[i].name_message);
  texts.cleaning = NLSText(msg::CATScleanup_12);
  texts.no_release = NLSText(msg::CATSnoreleaselock2_45, program.name);
  texts.no_close = NLSText(msg::CATScantclose2_7, program.name);
  texts.done = NLSText(msg::CATSdone_17);

  struct sigaction action {};
  action.sa_handler = abortjob;
  sigemptyset(&action.sa_mask);
  // All four signals are blocked while the handler runs, so a second cancel cannot break into the
  // unlocking. The handlers are installed last, when the texts are already filled.
  for (const HandledSignal &s : kHandled) sigaddset(&action.sa_mask, s.number);
  for (const HandledSignal &s : kHandled) sigaction(s.number, &action, nullptr);
}

void set_abort_device(int fd) { abort_device = fd; }

void abortjob(int signal_number) {
  put(texts.interrupted);
  for (size_t i = 0; i < std::size(kHandled); ++i)
    if (kHandled[i].number == signal_number) put(texts.names[i]);
  put(texts.cleaning);
  int fd = abort_device;
  if (fd >= 0) {
    // The braces zero l_start and l_len, which makes the unlock cover the whole device.
    struct flock unlock {};
    unlock.l_type = F_UNLCK;
    unlock.l_whence = SEEK_SET;
    if (fcntl(fd, F_SETLK, &unlock) < 0) {
      put(texts.no_release);
      _exit(255);
    }
    if (close(fd) < 0) {
      put(texts.no_close);
      _exit(255);
    }
  }
  put(texts.done);
  // _exit leaves out exit handlers and stdio flushing, which could deadlock or corrupt data if the
  // signal arrived in the middle of a stdio call.
  _exit(255);
}

}  // namespace feed
