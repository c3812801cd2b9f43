// Which printers the client under its own name loads and views, against the
// simulated management server on a loopback address of the test's own. Each
// run is a child: the start-up's flags and lists are process-wide.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/quorlin_commandline.h"
#include "Programs/quorlin/core/shared_options.h"
#include "Programs/quorlin/core/start.h"
#include "datamodel/nodes.h"
#include "datamodel/printer.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/resolver.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_timeout.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace {

// The simulated server's printers: "pa", "pb" and "pc" at 10.9.0.1 to 3
// (data only: nothing is ever sent to them).
constexpr const char *kScenario = R"({"printers": [
  {"address": [1, "10.9.0.1", "1"], "name": "pa", "description": "A", "printer_type": 5,
   "adapter_type": 7, "features": 32},
  {"address": [1, "10.9.0.2", "1"], "name": "pb", "description": "B", "printer_type": 5,
   "adapter_type": 7, "features": 32},
  {"address": [1, "10.9.0.3", "1"], "name": "pc", "description": "C", "printer_type": 5,
   "adapter_type": 7, "features": 32}]})";

std::optional<ResolvedHost> byName(const std::string &name) {
  in_addr address{};
  if (name.size() == 2 && name[0] == 'p' && name[1] >= 'a' && name[1] <= 'z') {
    address.s_addr = htonl(0x0A090000 + static_cast<uint32_t>(name[1] - 'a' + 1));
    return ResolvedHost{name, address.s_addr};
  }
  if (inet_pton(AF_INET, name.c_str(), &address) == 1) return ResolvedHost{name, address.s_addr};
  return std::nullopt;
}
std::optional<ResolvedHost> byAddress(uint32_t address) {
  const uint32_t host = ntohl(address);
  if ((host & 0xFFFFFF00) == 0x0A090000)
    return ResolvedHost{std::string("p") + static_cast<char>('a' + (host & 0xFF) - 1), address};
  return std::nullopt;
}

// The host names of a list in sorted order (replies come in any order).
std::string names(NodeArray *list) {
  std::vector<std::string> hosts;
  for (int i = 0; i <= list->last; ++i)
    hosts.push_back(getHostName(static_cast<PrinterHost *>(list->items[i]->record)));
  std::sort(hosts.begin(), hosts.end());
  std::string text;
  for (const std::string &host : hosts) text += (text.empty() ? "" : " ") + host;
  return text;
}

// A printer waits for its entry, or an added one for its first answer.
bool waiting() {
  if (getResponsePrinters()->last >= 0) return true;
  NodeArray *all = clientAllPrinters();
  for (int i = 0; i <= all->last; ++i)
    if (static_cast<PrinterHost *>(all->items[i]->record)->pendingRequest != REQUEST_NONE)
      return true;
  return false;
}

class PrinterHosts : public ::testing::Test {
 protected:
  // The client's start-up for the printer lists with the arguments, then
  // replies until every printer asked has answered; prints "all=... viewed=...".
  testsupport::ChildResult run(std::vector<std::string> words) {
    return testsupport::in_child(
        [&] {
          setResolverSeam({byName, byAddress});
          server_.connectEngine();
          installClientHooks();
          words.insert(words.begin(), "quorlin");
          std::vector<char *> argv;
          for (std::string &word : words) argv.push_back(word.data());
          argv.push_back(nullptr);
          int argc = static_cast<int>(words.size());
          setupCharClient(argv.data());
          readSharedOptions(&argc, argv.data());
          initQuorlinMemory();
          parseQuorlinCommandline(&argc, argv.data());
          setupPrinters();
          for (int i = 0; i < 2000 && waiting(); ++i) qn_select(-1, 0, 5000);
          printf("all=%s viewed=%s", names(clientAllPrinters()).c_str(),
                 names(clientViewedPrinters()).c_str());
          return 0;
        },
        30000);
  }

  int listRequests() const {
    int n = 0;
    for (const auto &event : server_.commands())
      if (event.number("cmd") == 1 && event.number("sub") == 1) ++n;
    return n;
  }

  testsupport::TempRoot root_;
  testsupport::SimQuorlind server_{
      root_.dir(), testsupport::SimQuorlind::loopback_for("printer_hosts_test"), kScenario};
};

TEST_F(PrinterHosts, NoHostsViewsEveryPrinterOfTheServer) {
  const auto result = run({});
  EXPECT_EQ(result.out, "all=pa pb pc viewed=pa pb pc") << result.err;
  EXPECT_EQ(listRequests(), 1);
}

TEST_F(PrinterHosts, NamedHostsAreExactlyTheViewedOnes) {
  const auto result = run({"-h", "pa", "pc"});
  EXPECT_EQ(result.out, "all=pa pc viewed=pa pc") << result.err;
  // The list is not loaded; the first reply asks only the server's count.
  EXPECT_LE(listRequests(), 1);
}

TEST_F(PrinterHosts, AHostNamedTwiceIsAddedOnce) {
  const auto result = run({"-h", "pb", "pb"});
  EXPECT_EQ(result.out, "all=pb viewed=pb") << result.err;
  const std::string notice = "The Quorlin Client is already registered for printer host pb:1.";
  const size_t first = result.err.find(notice);
  EXPECT_NE(first, std::string::npos) << result.err;
  EXPECT_EQ(result.err.find(notice, first + 1), std::string::npos) << result.err;
}

TEST_F(PrinterHosts, AGraphicViewHostTheServerLacksBecomesTheOnlyPrinter) {
  const auto result = run({"-G", "pz"});
  EXPECT_EQ(result.out, "all=pz viewed=pz") << result.err;
}

TEST_F(PrinterHosts, AViewFileMissingOrWithoutNameFallsBackToAll) {
  EXPECT_EQ(run({"-v", "/nonexistent/view"}).out, "all=pa pb pc viewed=pa pb pc");
  const auto result = run({"-v"});
  EXPECT_NE(result.out.find("The -v flag requires an arguement."), std::string::npos);
  EXPECT_NE(result.out.find("all=pa pb pc viewed=pa pb pc"), std::string::npos) << result.out;
}

TEST_F(PrinterHosts, AFormRunWithAnUnresolvableHostDoesNotWait) {
  const auto result = testsupport::in_child(
      [&] {
        setResolverSeam({byName, byAddress});
        server_.connectEngine();
        installClientHooks();
        char quorlin[] = "lsztkprt", h[] = "-h", host[] = "no.such.host",
             *argv[] = {quorlin, h, host, nullptr};
        int argc = 3;
        setupCharClient(argv);
        initQuorlinMemory();
        setupViewedList(&argc, argv);
        printf("argc=%d responses=%d", argc, getResponsePrinters()->last + 1);
        return 0;
      },
      10000);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "argc=1 responses=0");
  EXPECT_NE(result.err.find("Unknown hostname no.such.host:1"), std::string::npos) << result.err;
}

}  // namespace
