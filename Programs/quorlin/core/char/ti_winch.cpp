// Window-size changes and the reading of keys.
//
// The handler only raises a flag: drawing, allocation and stdio are not
// safe inside a signal handler. It is installed without SA_RESTART, so a
// wait for a key ends with EINTR and the reader redraws the screen, or shows
// message 397 and waits for a large enough screen, before it goes on.
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>

#include "Programs/quorlin/core/char/char_hooks.h"
#include "Programs/quorlin/core/char/screen_state.h"
#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char/ti_internal.h"
#include "Programs/quorlin/core/char/ti_test_seams.h"
#include "common_libraries/NLS/message_numbers.h"
#include "datamodel/nodes.h"

namespace {

volatile std::sig_atomic_t size_changed = 0;
bool waiting = false;

#ifdef QUORLIN_TEST_SEAMS
const std::string *fed_keys = nullptr;
std::size_t fed_next = 0;
int fed_erase = 0;
#endif

// SIGWINCH and the client's signals blocked for the life of the object;
// unblocked() is the mask to wait under.
class WinchBlocked {
 public:
  WinchBlocked() {
    sigset_t winch;
    if (const sigset_t *client = charScreenHooks().waitSignals()) {
      winch = *client;
    } else {
      sigemptyset(&winch);
    }
    sigaddset(&winch, SIGWINCH);
    sigprocmask(SIG_BLOCK, &winch, &saved_);
    waiting_mask_ = saved_;
    sigdelset(&waiting_mask_, SIGWINCH);
  }
  ~WinchBlocked() { sigprocmask(SIG_SETMASK, &saved_, nullptr); }
  WinchBlocked(const WinchBlocked &) = delete;
  WinchBlocked &operator=(const WinchBlocked &) = delete;
  const sigset_t *unblocked() const { return &waiting_mask_; }

 private:
  sigset_t saved_;
  sigset_t waiting_mask_;
};

void showScreenSizeError() {
  clearScreen();
  stringPutp(ti::messageText(msg::GENScreenSize_397).c_str(), 0);
  ti::writeRaw("\n");
  ti::flush();
}

// The help being shown, else the top node, else the printer screens.
void redrawScreen() {
  const CharScreenHooks &hooks = charScreenHooks();
  if (darray *help = getInHelp()) {
    hooks.displayCharHelp(help);
  } else if (NodePtr *top = hooks.getTopNode()) {
    hooks.display(top);
  } else {
    hooks.redrawPrinterScreen();
  }
}

}  // namespace

#ifdef QUORLIN_TEST_SEAMS
void tiFeedKeys(const std::string *keys, int erase) {
  fed_keys = keys;
  fed_next = 0;
  fed_erase = erase;
}

namespace ti {

bool fedKey(int *key) {
  if (!fed_keys) return false;
  *key = fed_next < fed_keys->size() ? static_cast<unsigned char>((*fed_keys)[fed_next++]) : -1;
  return true;
}

bool fedErase(int *erase) {
  if (!fed_keys) return false;
  *erase = fed_erase;
  return true;
}

}  // namespace ti
#endif

void handleWinSig(int) { size_changed = 1; }

void setWinChSig() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  if (sigaction(SIGWINCH, &action, nullptr) != 0)
    std::printf("unable to restore default to winch\n");
  action.sa_handler = handleWinSig;
  action.sa_flags = 0;  // no SA_RESTART: a read in progress ends with EINTR
  if (sigaction(SIGWINCH, &action, nullptr) != 0) std::printf("signal failed\n");
}

int serviceWinSig() {
  if (!size_changed) return 0;
  size_changed = 0;
  if (tiInit() == 0) {
    redrawScreen();
  } else {
    showScreenSizeError();
    waitForLargeEnoughScreen();
  }
  return 1;
}

void waitForLargeEnoughScreen() {
  if (waiting) return;
  waiting = true;
  make_term_cooked();
  for (;;) {
    {
      WinchBlocked blocked;
      while (!size_changed) {
        charScreenHooks().serviceSignals();
        sigsuspend(blocked.unblocked());
      }
      size_changed = 0;
    }
    if (tiInit() == 0) break;
    showScreenSizeError();
  }
  redrawScreen();
  make_term_raw();
  waiting = false;
}

int tiReadKey() {
#ifdef QUORLIN_TEST_SEAMS
  if (int key = 0; ti::fedKey(&key)) return key;
#endif
  for (;;) {
    {
      // Blocked until the wait, so that a change between the check of the
      // flag and the wait cannot be missed.
      WinchBlocked blocked;
      charScreenHooks().serviceSignals();
      if (!size_changed) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        const int ready = ppoll(&input, 1, nullptr, blocked.unblocked());
        if (ready < 0 && errno != EINTR) return -1;
        if (ready > 0) {
          unsigned char key = 0;
          const ssize_t n = read(STDIN_FILENO, &key, 1);
          if (n == 1) return key;
          if (n == 0 || errno != EINTR) return -1;
        }
      }
    }
    charScreenHooks().serviceSignals();
    serviceWinSig();
  }
}

int pressAnyKey() {
  if (!cooked()) return tiReadKey();
  make_term_raw();
  tiReadKey();
  return make_term_cooked();
}
