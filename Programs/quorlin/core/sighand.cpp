/*
 * Turns signals into an orderly exit. The handler stores the number, and handlePendingSignal,
 * which SetSigHand hands to the protocol layer as a hook, later ends the program outside the
 * handler.
 */
#include "Programs/quorlin/core/sighand.h"

#include <signal.h>

#include <cstdio>

#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "datamodel/hooks.h"
#include "protocol/qn_timeout.h"

namespace {

// Signals that end the client with their number and no text.
constexpr int kQuietSignals[] = {SIGINT, SIGQUIT};
// Signals that end it after the text.
constexpr int kNoisySignals[] = {SIGHUP, SIGPIPE, SIGALRM, SIGTERM, SIGVTALRM, SIGPROF, SIGPOLL};

// sig_atomic_t is the type a handler may write while other code reads it. There is one slot, so a
// later signal replaces an earlier one not yet handled.
volatile sig_atomic_t pendingSignal = 0;
sigset_t handledSignals;
sigset_t savedMask;

void recordSignal(int signal) { pendingSignal = signal; }

void install(int signal) {
  struct sigaction action = {};
  action.sa_handler = recordSignal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: the wait that the signal interrupts must end.
  action.sa_flags = 0;
  sigaction(signal, &action, nullptr);
  sigaddset(&handledSignals, signal);
}

bool isQuiet(int signal) {
  for (int quiet : kQuietSignals)
    if (signal == quiet) return true;
  return false;
}

}  // namespace

void SetSigHand() {
  // Emptied first, because install adds each signal to this set as it goes.
  sigemptyset(&handledSignals);
  for (int signal : kQuietSignals) install(signal);
  for (int signal : kNoisySignals) install(signal);
  ignoreChildren();
  qn_set_interrupt_hook(handlePendingSignal, &handledSignals);
}

void ignoreChildren() {
  struct sigaction action = {};
  // The choice depends on the tool, so the real name must be known by the time this runs.
  action.sa_handler = getRealName() == TOOL_QUORLIN ? SIG_IGN : SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(SIGCHLD, &action, nullptr);
}

void handlePendingSignal() {
  const int signal = pendingSignal;
  if (signal == 0) return;
  // Cleared before leaving, so a wait during the exit does not handle the same signal again.
  pendingSignal = 0;
  if (isQuiet(signal)) cleanUpAndExit(signal);
  Exit(signal);
}

const sigset_t *handledSignalSet() { return &handledSignals; }

void Exit(int signal) {
  fprintf(stderr, "%s has exited due to a signal %d being received.\n",
          clientProgramNames()[getRealName()], signal);
  cleanUpAndExit(signal);
}

// There is a single saved mask: a second block before the unblock would overwrite it with the
// blocked state, so calls must come in pairs and not nest.
void blockSignals() {
  if (sigprocmask(SIG_BLOCK, &handledSignals, &savedMask) != 0) fputs("ERROR: SIG_BLOCK\n", stderr);
}

void unblockSignals() {
  if (sigprocmask(SIG_SETMASK, &savedMask, nullptr) != 0) fputs("ERROR: SIG_SETMASK\n", stderr);
}
