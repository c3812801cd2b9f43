// Which management server the client registers with, and what it says, over
// the simulated server on a loopback address of the test's own. Host names
// go through the resolver's test seam; a silent server is waited for on a
// fake clock.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/start.h"
#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/host.h"
#include "datamodel/printer_view.h"
#include "datamodel/resolver.h"
#include "protocol/qn_clock.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace {

// Two labels, because one test runs a simulated server on each address at the same time and must
// see which of them the client chose.
const std::string kServerAddress = testsupport::SimQuorlind::loopback_for("client_server_test");
const std::string kOtherAddress = testsupport::SimQuorlind::loopback_for("client_server_other");

// "qnserver" and "localhost" are the simulated server, "otherhost" another
// loopback address; a dotted address is named "host-<address>".
std::optional<ResolvedHost> byName(const std::string &name) {
  // inet_pton returns 1 only for a well-formed dotted address, so names such as "nosuch" and ""
  // end as nullopt, an unknown host. The address is kept in network byte order.
  in_addr address{};
  if (name == "qnserver" || name == "localhost")
    inet_pton(AF_INET, kServerAddress.c_str(), &address);
  else if (name == "otherhost")
    inet_pton(AF_INET, kOtherAddress.c_str(), &address);
  else if (inet_pton(AF_INET, name.c_str(), &address) != 1)
    return std::nullopt;
  return ResolvedHost{name, address.s_addr};
}
std::optional<ResolvedHost> byAddress(uint32_t address) {
  char text[INET_ADDRSTRLEN];
  inet_ntop(AF_INET, &address, text, sizeof text);
  return ResolvedHost{std::string("host-") + text, address};
}

// A clock on which every wait ends at once, its time having passed.
time_t fakeTime = 1000;
time_t fakeNow() { return fakeTime; }
// Acts like a select() that timed out: no descriptor is readable and the result is 0. A timeout of
// 5 seconds moves the clock from 1000 to 1006; the extra second covers the ignored microseconds,
// so the deadline has surely passed. A null timeout moves it by 60.
int fakeWait(int, fd_set *readable, timeval *timeout) {
  FD_ZERO(readable);
  fakeTime += timeout ? timeout->tv_sec + 1 : 60;
  return 0;
}
const QnClockSeam kFakeClock = {fakeNow, fakeWait};

class ServerChoice : public ::testing::Test {
 protected:
  // Runs the tool with the arguments in a child: the registration step, then
  // "server=<name> args=<left>" on standard output.
  testsupport::ChildResult start(const std::vector<std::string> &words, unsigned short port,
                                 bool silent = false) {
    // The seams, the port and the client's own state are global, and a failed registration ends
    // the process, so each run gets a child of its own. The seams must be set before initServer()
    // looks up a host or waits.
    return testsupport::in_child([&] {
      setResolverSeam({byName, byAddress});
      qn_set_server_port(port);
      if (silent) qn_set_clock_seam(&kFakeClock);
      std::vector<std::string> args = words;
      // The pointers lead into args, which must not grow or shrink after this. The closing null is
      // not counted in argc.
      std::vector<char *> argv;
      for (std::string &a : args) argv.push_back(a.data());
      argv.push_back(nullptr);
      int argc = static_cast<int>(args.size());
      installClientHooks();
      setupCharClient(argv.data());
      // Takes argc by address because it removes the words it uses: "lsztkque -S qnserver -q q1"
      // goes in as 5 words and comes out as 3.
      initServer(&argc, argv.data());
      HostEntry *server = getLocalServer(nullptr, nullptr);
      std::string left;
      // Each remaining word brings its own leading space, so the text is "args= -q q1" with two
      // words left and "args=" with none.
      for (int i = 1; i < argc; ++i) left += std::string(" ") + argv[i];
      printf("server=%s args=%s", server ? server->h_name : "none", left.c_str());
      return 0;
    });
  }

  void writeHostFile(const std::string &text) {
    root_.write("/usr/quorlin/etc/qn_server_hostname", text);
  }

  testsupport::TempRoot root_;
};

TEST_F(ServerChoice, RegistersWithTheNamedServerAndSaysSo) {
  testsupport::SimQuorlind sim(root_.dir(), kServerAddress);
  auto result = start({"lsztkque", "-S", "qnserver", "-q", "q1"}, sim.port());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "server=qnserver args= -q q1");
  EXPECT_EQ(result.err, "lsztkque: Connecting to Quorlin server qnserver ...Connected.\n");
  std::vector<long> commands;
  // Folds the two numbers into one: command 6 with sub 1 gives 61, and with sub 6 gives 66. The
  // pairs stay distinct while sub is below 10.
  for (const auto &c : sim.commands()) commands.push_back(c.number("cmd") * 10 + c.number("sub"));
  EXPECT_EQ(commands, (std::vector<long>{61, 66}));
}

TEST_F(ServerChoice, TheRegistrationNoticesAreNoStartUpError) {
  testsupport::SimQuorlind sim(root_.dir(), kServerAddress);
  // Does not use start(), because the error flag has to be read in the process that registered.
  auto result = testsupport::in_child([&] {
    setResolverSeam({byName, byAddress});
    qn_set_server_port(sim.port());
    std::string name = "lsztkque", flag = "-S", server = "qnserver";
    char *argv[] = {name.data(), flag.data(), server.data(), nullptr};
    int argc = 3;
    installClientHooks();
    setupCharClient(argv);
    initServer(&argc, argv);
    // Saved before the error node is created; the second reading then proves that the flag does
    // react to a real error.
    const int afterNotices = getAnErrorOccured();
    NLSCreateErrorNode(msg::GENServerUnknown_406, NLSErrorType, "SU", nullptr);
    printf("%d %d", afterNotices, getAnErrorOccured());
    return 0;
  });
  EXPECT_EQ(result.out, "0 1");
}

TEST_F(ServerChoice, TheServerHostFileAndItsDefault) {
  testsupport::SimQuorlind sim(root_.dir(), kServerAddress);
  struct Case {
    const char *label;
    const char *hostFile;  // null: none
    const char *expected;
  } cases[] = {
      {"no host file", nullptr, "server=localhost args="},
      {"empty value", "qn_server_host=\n", "server=localhost args="},
      {"a named server", "qn_server_host=qnserver\n", "server=qnserver args="},
  };
  // The order of the cases matters: a null hostFile writes nothing and removes nothing, so that
  // case has to run before a file exists.
  for (const Case &c : cases) {
    if (c.hostFile) writeHostFile(c.hostFile);
    auto result = start({"ztkprt"}, sim.port());
    EXPECT_EQ(result.out, c.expected) << c.label;
  }
}

TEST_F(ServerChoice, ToolsStartedWithNoServerIgnoreTheHostFile) {
  writeHostFile("qn_server_host=qnserver\n");
  // "-NS" takes a word that follows it with it.
  auto result = start({"mkztkque", "-NS", "word", "-q", "q1"}, 9);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "server=none args= -q q1");
  EXPECT_EQ(result.err, "");
}

TEST_F(ServerChoice, AReadableViewFileBeatsDashS) {
  testsupport::SimQuorlind sim(root_.dir(), kServerAddress);
  const std::string view = root_.dir() + "/view";
  FILE *file = fopen(view.c_str(), "w");
  char *name = const_cast<char *>(kServerAddress.c_str());
  createPrtViewFileHeader(file, &name);
  fclose(file);
  // When the view file decides, "-S otherhost" is left among the arguments. In the second run,
  // where "-S" decides, it is taken out and only "-v" remains.
  auto result = start({"quorlin", "-v", view, "-S", "otherhost"}, sim.port());
  EXPECT_EQ(result.out, "server=host-" + kServerAddress + " args= -v " + view + " -S otherhost");
  // Unreadable: "-S" decides.
  root_.write("/other/.keep", "");
  // The first simulated server is still running, so this one has its own directory as well as its
  // own address.
  testsupport::SimQuorlind other(root_.dir() + "/other", kOtherAddress);
  result = start({"quorlin", "-v", root_.dir() + "/none", "-S", "otherhost"}, other.port());
  EXPECT_EQ(result.out, "server=otherhost args= -v " + root_.dir() + "/none");
}

TEST_F(ServerChoice, FailuresEndWithStatus254) {
  struct Case {
    const char *label;
    std::vector<std::string> args;
    const char *message;
  } cases[] = {
      {"-S without a value", {"lsztkque", "-q", "q1", "-S"}, "The -S flag needs an argument.\n"},
      {"an unknown server", {"lsztkque", "-S", "nosuch"}, "Server unknown!\n"},
      {"an empty server name", {"lsztkque", "-S", ""}, "Server unknown!\n"},
  };
  for (const Case &c : cases) {
    // The empty output shows that the run ended inside initServer(), before the child reached its
    // printf.
    auto result = start(c.args, 9);
    EXPECT_EQ(result.status, 254) << c.label;
    EXPECT_EQ(result.err, c.message) << c.label;
    EXPECT_EQ(result.out, "") << c.label;
  }
}

TEST_F(ServerChoice, ASilentServerEndsTheRunWith254) {
  // Nothing listens on the simulated server's address at this port.
  auto result = start({"lsztkque", "-S", "qnserver"}, 9, true);
  EXPECT_EQ(result.status, 254);
  EXPECT_EQ(result.err,
            "lsztkque: Connecting to Quorlin server qnserver ..."
            "Failed.\n\nUnable to connect to Quorlin server on host qnserver.\n\n");
}

// Runs in the test process itself. The text is split at the newline, and the second call, which
// has none, shows that "Build 77" is not carried over from the first.
TEST_F(ServerChoice, ServerVersionTexts) {
  setServerVersion("quorlind 2.1\nBuild 77");
  EXPECT_STREQ(getServerVersion(), "quorlind 2.1");
  EXPECT_STREQ(getServerInternalVersion(), "Build 77");
  setServerVersion("quorlind 2.2");
  EXPECT_STREQ(getServerVersion(), "quorlind 2.2");
  EXPECT_STREQ(getServerInternalVersion(), "No Internal Version Available.");
}

}  // namespace
