// Signals sent to a running client (a child waiting in the protocol's
// select, as the client waits for the server and the terminal): the status,
// the text, the child signal's action, and a signal held while blocked.
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "Programs/quorlin/core/char/ti.h"
#include "Programs/quorlin/core/char_front_end.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/sighand.h"
#include "Programs/quorlin/core/start.h"
#include "protocol/qn_timeout.h"
#include "tests/support/in_child.h"

namespace {

// The client under the tool's name, handlers installed, waiting for ever
// once it has said "ready".
std::function<int()> waitingClient(const char *tool, int gate = -1) {
  // The lambda runs in the child process, so the hooks, the client's set-up and the signal
  // handlers never touch the test's own process. Its return value becomes the child's result: 3
  // means the gate gave no byte.
  return [tool, gate] {
    std::string name = tool;
    char *argv[] = {name.data(), nullptr};
    installClientHooks();
    setupCharClient(argv);
    SetSigHand();
    // With a gate, the client stops inside the blocked stretch until the test writes one byte. The
    // test can therefore send its signal at a moment when it is surely blocked.
    if (gate >= 0) {
      blockSignals();
      printf("blocked\n");
      char byte;
      if (read(gate, &byte, 1) != 1) return 3;
      printf("still here\n");
      unblockSignals();
    }
    printf("ready\n");
    // The loop has no exit, so a client that has said "ready" can end only through a signal.
    for (;;) qn_select(-1, 0, 0);
  };
}

TEST(Signals, EndTheClientWithTheirNumber) {
  struct Case {
    int signal;
    const char *text;
  } cases[] = {
      {SIGINT, ""},
      {SIGQUIT, ""},
      {SIGTERM, "lsztkque has exited due to a signal 15 being received.\n"},
      {SIGHUP, "lsztkque has exited due to a signal 1 being received.\n"},
      {SIGPIPE, "lsztkque has exited due to a signal 13 being received.\n"},
      {SIGALRM, "lsztkque has exited due to a signal 14 being received.\n"},
      {SIGPOLL, "lsztkque has exited due to a signal 29 being received.\n"},
  };
  // A signal ends its client, so each case starts a new one. "ready" is printed after SetSigHand,
  // and waiting for it keeps the signal from arriving before the handlers are in place.
  for (const Case &c : cases) {
    testsupport::Child child(waitingClient("lsztkque"));
    ASSERT_TRUE(child.wait_for_line("ready\n"));
    kill(child.pid(), c.signal);
    auto result = child.finish();
    EXPECT_EQ(result.status, c.signal) << strsignal(c.signal);
    EXPECT_EQ(result.err, c.text) << strsignal(c.signal);
  }
}

// Whether the child signal is ignored, from the process's status file.
bool ignoresChildren(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("SigIgn:", 0) == 0) {
      // The line holds a hexadecimal mask in which signal n is bit n - 1. Where SIGCHLD is 17, the
      // bit tested is 16, or 0x10000.
      const unsigned long long mask = std::stoull(line.substr(7), nullptr, 16);
      return mask & (1ULL << (SIGCHLD - 1));
    }
  }
  return false;
}

TEST(Signals, TheChildSignalIsIgnoredForTheClientUnderItsOwnNameOnly) {
  for (const char *tool : {"quorlin", "mkztkque"}) {
    testsupport::Child child(waitingClient(tool));
    ASSERT_TRUE(child.wait_for_line("ready\n"));
    EXPECT_EQ(ignoresChildren(child.pid()), std::string(tool) == "quorlin") << tool;
  }
}

TEST(Signals, ASignalWhileBlockedIsDeliveredAfterwards) {
  int gate[2];
  ASSERT_EQ(pipe(gate), 0);
  testsupport::Child child(waitingClient("rmztkque", gate[0]));
  ASSERT_TRUE(child.wait_for_line("blocked\n"));
  // The signal goes out before the gate's byte, so it is already there when the child prints
  // "still here". The expected output also holds "ready": the client gets past unblockSignals and
  // ends in its wait.
  kill(child.pid(), SIGTERM);
  ASSERT_EQ(write(gate[1], "x", 1), 1);
  auto result = child.finish();
  close(gate[0]);
  close(gate[1]);
  EXPECT_EQ(result.status, SIGTERM);
  EXPECT_EQ(result.out, "blocked\nstill here\nready\n");
  EXPECT_EQ(result.err, "rmztkque has exited due to a signal 15 being received.\n");
}

TEST(Signals, EndAWaitForAKey) {
  testsupport::Child child([] {
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return 2;
    // The key wait needs a terminal as standard input. The master stays open and nobody writes to
    // it, so no key arrives and pressAnyKey can end only by the signal; a status of 3 would mean
    // that it returned.
    dup2(slave, 0);
    std::string name = "lsztkdev";
    char *argv[] = {name.data(), nullptr};
    installClientHooks();
    installCharFrontEnd();
    setupCharClient(argv);
    SetSigHand();
    printf("ready\n");
    pressAnyKey();
    return 3;
  });
  ASSERT_TRUE(child.wait_for_line("ready\n"));
  kill(child.pid(), SIGHUP);
  auto result = child.finish();
  EXPECT_EQ(result.status, SIGHUP);
  EXPECT_EQ(result.err, "lsztkdev has exited due to a signal 1 being received.\n");
}

}  // namespace
