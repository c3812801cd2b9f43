// The client's signals. A handler only records the signal; the client leaves
// through cleanUpAndExit at its next wait (the protocol's select, a read, a
// wait for a child: each ends on the signal), so nothing that allocates,
// prints or sends runs inside a handler.
//
// Interrupt and quit end the client with the signal's number and no text;
// hang-up, broken pipe, alarm, termination, virtual-timer alarm, profiling
// and poll print "%s has exited due to a signal %d being received.\n" first.
// The child signal is ignored for the client under its own name.
#pragma once

#include <signal.h>

// Installs the handlers and keeps their signals as the set blockSignals
// blocks; also sets the child signal's action (ignoreChildren).
void SetSigHand();
// Ignores the child signal for tool 0, restores its default for the others.
void ignoreChildren();
// Ends the program when a handled signal has arrived; otherwise returns.
void handlePendingSignal();
// The handled signals (none before SetSigHand).
const sigset_t *handledSignalSet();
// The text and cleanUpAndExit with the signal's number.
[[noreturn]] void Exit(int signal);

// Block the handled signals, keeping the mask before; restore it. Each
// prints "ERROR: SIG_BLOCK\n" or "ERROR: SIG_SETMASK\n" when that fails.
void blockSignals();
void unblockSignals();
