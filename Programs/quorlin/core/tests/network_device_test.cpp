// Network devices through the installation's forms: the print-server type
// of the entered host decides between the port choice, the question for an
// unknown type and the network options. In print-only mode the type comes
// from the stand-in netscout; with a management server from the simulated
// server, in a child each (the server is resolved once per process).
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/tests/devque_test_fixture.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "datamodel/hooks.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"
#include "datamodel/resolver.h"
#include "protocol/qn_engine.h"
#include "tests/support/in_child.h"
#include "tests/support/netscout_standin.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace {

using devquetest::message;
using testsupport::NetscoutStandIn;
using testsupport::SimQuorlind;

// "printerN" is 127.0.0.N (data only: nothing is sent to it).
std::optional<ResolvedHost> byName(const std::string &name) {
  in_addr address{};
  if (name.rfind("printer", 0) == 0 && name.size() > 7) {
    address.s_addr = htonl(0x7F000000 + static_cast<uint32_t>(std::stoi(name.substr(7))));
    return ResolvedHost{name, address.s_addr};
  }
  // A dotted address resolves to itself and keeps its own text as the name. Any other name, such
  // as "nosuchhost", is unknown.
  if (inet_pton(AF_INET, name.c_str(), &address) == 1) return ResolvedHost{name, address.s_addr};
  return std::nullopt;
}
std::optional<ResolvedHost> byAddress(uint32_t address) {
  // The way back covers 127.0.0.x only: the upper three bytes are compared, and the last one
  // becomes the number in the name.
  const uint32_t host = ntohl(address);
  if ((host & 0xFFFFFF00) != 0x7F000000) return std::nullopt;
  return ResolvedHost{"printer" + std::to_string(host & 0xFF), address};
}

const char *kNetwork = "Network";
const char *kTracked = "Network with job tracking";

class NetworkDevice : public devquetest::DevQueTest {
 protected:
  // The resolver is replaced for the whole process, so the destructor has to take the two
  // functions out again.
  NetworkDevice() { setResolverSeam({byName, byAddress}); }
  ~NetworkDevice() override { setResolverSeam({nullptr, nullptr}); }

  // From the ztkprt menu to the accepted network printer form, accepted in
  // the display mode given.
  static void enterHost(const char *transport, const char *host,
                        int acceptMode = DISPLAY_CHARACTER) {
    // Has to start from the ztkprt menu; a test that calls it again goes back there first with
    // rewindCurrentNode().
    choose("Make a virtual device");
    enter("device_name", "n1");
    choose(transport);
    ASSERT_STREQ(top()->name, "network_printer");
    for (auto [tag, value] : {std::pair{"network_host", host},
                              {"read_net_host_comm", "r"},
                              {"write_net_host_comm", "w"}})
      ASSERT_NE(setNodeValue(top(), tag, value), nullptr) << tag;
    // Drops the messages collected while the form was filled in, so that what is taken later comes
    // from accepting it.
    devquetest::takeErrors();
    // The mode is changed for the accepting alone, since that is the step that asks for the print
    // server's type. The steps before and after it run in character mode.
    setToDisplayMode(acceptMode);
    acceptNode();
    setToDisplayMode(DISPLAY_CHARACTER);
  }

  // What the forms show now: the question's text, or the node's name, with
  // the number of items of a list.
  static std::string shownNow() {
    // A question is a node of its own on top of the form, so its text is returned in place of a
    // form's name. A list adds its count: two ports on offer read "harrok_ports:2".
    NodePtr *node = top();
    if (node->type == NODE_ERROR)
      return "question:" + std::string(static_cast<ErrorNode *>(node->record)->text);
    std::string shown = node->name;
    if (node->type == NODE_LIST) shown += ":" + std::to_string(topList()->count);
    return shown;
  }

  static std::string question(const char *host) { return "question:" + message(565, host); }
};

class PrintOnlyNetworkDevice : public NetworkDevice {
 protected:
  // Print-only mode is a switch for the whole process and has to be on before a host is accepted,
  // as it sends the question for the type to netscout instead of a server.
  PrintOnlyNetworkDevice() { QNprint = 1; }
  NetscoutStandIn netscout_{root_};
};

TEST_F(PrintOnlyNetworkDevice, NetscoutsTypeChoosesTheNextForm) {
  struct Case {
    const char *label;
    std::function<void(const NetscoutStandIn &)> behave;
    const char *transport;
    std::string shown;
  };
  // Type 4 offers three ports on the plain transport and two on the tracked one, and type 3 offers
  // two on the plain one. Type 9 has two reasons to lose a port on the tracked transport and still
  // shows two. Type 7 and the unlisted 99 go straight to the options, while 12 and a missing or
  // unreadable answer lead to the question.
  const Case cases[] = {
      {"three ports, the last one dropped", [](auto &n) { n.answer(3); }, kNetwork,
       "harrok_ports:2"},
      {"four ports, all offered", [](auto &n) { n.answer(4); }, kNetwork, "harrok_ports:3"},
      {"the tracked transport drops the last", [](auto &n) { n.answer(4); }, kTracked,
       "harrok_ports:2"},
      {"both reasons drop one port, not two", [](auto &n) { n.answer(9); }, kTracked,
       "harrok_ports:2"},
      {"a single-port print server", [](auto &n) { n.answer(7); }, kNetwork, "network_options"},
      {"its tracked options", [](auto &n) { n.answer(7); }, kTracked, "network_options_ejn"},
      {"a type outside every list", [](auto &n) { n.answer(99); }, kNetwork, "network_options"},
      {"an unknown type", [](auto &n) { n.answer(12); }, kNetwork, question("printer9")},
      {"nothing answered", [](auto &n) { n.answerNothing(); }, kNetwork, question("printer9")},
      {"not a number", [](auto &n) { n.write("3 ports\n"); }, kNetwork, question("printer9")},
      {"no netscout to run", [](auto &n) { n.remove(); }, kNetwork, question("printer9")},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    c.behave(netscout_);
    enterHost(c.transport, "printer9");
    EXPECT_EQ(shownNow(), c.shown);
    // Goes back to the menu, where the next case starts.
    rewindCurrentNode();
  }
}

TEST_F(PrintOnlyNetworkDevice, TheQuestionOpensTheOptionsOrGoesBack) {
  enterHost(kTracked, "printer9");
  ASSERT_EQ(shownNow(), question("printer9"));
  // Accepting the question goes on with the options of the transport chosen before, here the
  // tracked one.
  acceptNode();
  EXPECT_EQ(shownNow(), "network_options_ejn");
  rewindCurrentNode();
  enterHost(kNetwork, "printer9");
  ASSERT_EQ(shownNow(), question("printer9"));
  // Cancelling leads back to the host's form, where another host can be entered.
  cancelNode();
  EXPECT_EQ(shownNow(), "network_printer");
}

TEST_F(PrintOnlyNetworkDevice, AHostThatDoesNotResolveIsRefusedBeforeAnyProbe) {
  choose("Make a virtual device");
  enter("device_name", "n1");
  choose(kNetwork);
  devquetest::takeErrors();
  // The name is resolved as soon as it is set, so the field refuses it with null and the form is
  // never accepted. That is why netscout has no call.
  EXPECT_EQ(setNodeValue(top(), "network_host", "nosuchhost"), nullptr);
  EXPECT_EQ(devquetest::takeErrors(), std::vector<std::string>{message(308, "nosuchhost")});
  EXPECT_TRUE(netscout_.calls().empty());
  EXPECT_EQ(shownNow(), "network_printer");
}

TEST_F(PrintOnlyNetworkDevice, TheMotifClientShowsANoticeWhileNetscoutRuns) {
  netscout_.answer(7);
  for (int mode : {DISPLAY_CHARACTER, DISPLAY_MOTIF}) {
    SCOPED_TRACE(mode);
    // Empties the record of front-end calls, so that the notice of one mode is not found in the
    // other.
    testsupport::takeCalls();
    enterHost(kNetwork, "printer9", mode);
    const std::string calls = testsupport::takeCalls();
    const size_t notice = calls.find("CreatingDevice");
    EXPECT_EQ(notice != std::string::npos, mode == DISPLAY_MOTIF) << calls;
    // The search starts at the notice, so a window closed before it does not count as closing it.
    if (notice != std::string::npos)
      EXPECT_NE(calls.find("DestroyWindow", notice), std::string::npos) << calls;
    rewindCurrentNode();
  }
}

TEST_F(PrintOnlyNetworkDevice, AStoredDeviceReplaysWithoutNetscout) {
  // Made with the second port of a print server, and without any port.
  netscout_.answer(3);
  // Type 3 offers two ports on this transport, and the second is chosen so that the device has a
  // port to store.
  enterHost(kNetwork, "printer9");
  choose("Port 2");
  ASSERT_EQ(shownNow(), "network_options");
  acceptNode();
  // Type 7 has a single port, so no port choice comes up and the second device is stored without
  // one.
  netscout_.answer(7);
  choose("Make a virtual device");
  enter("device_name", "n2");
  choose(kNetwork);
  ASSERT_NE(setNodeValue(top(), "network_host", "printer8"), nullptr);
  // The first accept closes the host's form and opens the options, the second accepts those and
  // makes the device.
  acceptNode();
  acceptNode();
  // One call for each device made. The same count at the end shows that listing them asked
  // nothing.
  ASSERT_EQ(netscout_.calls().size(), 2u);
  for (auto [device, port] : {std::pair{"n1", true}, {"n2", false}}) {
    SCOPED_TRACE(device);
    choose("List a virtual device");
    choose(device);
    ASSERT_EQ(top()->type, NODE_MENU);
    bool listed = false;
    for (int i = 0; i < topMenu()->count; ++i) {
      // The record is cast before its kind is known, but line is read only after the test for
      // NODE_STATIC has passed.
      const auto *line = static_cast<const StaticNode *>(topMenu()->children[i].record);
      if (topMenu()->children[i].type == NODE_STATIC && cmpstr(line->tag, "harrok_ports") == 0)
        listed = cmpstr(line->value, "Port 2") == 0;
    }
    EXPECT_EQ(listed, port);
    rewindCurrentNode();
  }
  EXPECT_EQ(netscout_.calls().size(), 2u);
}

// The same forms against the simulated server.
class ServerNetworkDevice : public NetworkDevice {
 protected:
  // In a child: resolves the server, enters printer9 on the transport, then
  // runs more (the port choice); prints what the forms show.
  testsupport::ChildResult run(const char *transport, const std::function<void()> &more = nullptr) {
    // The server is resolved once per process, so each run needs a child of its own. The result
    // comes back as the child's standard output, behind whatever the client printed there itself.
    // serve() has to be called before.
    return testsupport::in_child([&] {
      // The words are kept as strings that can be written to, because argv takes plain char
      // pointers, and the list ends with a null as a real one does.
      std::string words[] = {"ztkprt", "-S", server_->address()};
      char *argv[] = {words[0].data(), words[1].data(), words[2].data(), nullptr};
      int argc = 3;
      // Leaves before anything is printed, so a server that could not be resolved shows up as an
      // empty result.
      if (!getLocalServer(&argc, argv)) return 1;
      server_->connectEngine();
      enterHost(transport, "printer9");
      if (more) more();
      fputs(shownNow().c_str(), stdout);
      return 0;
    });
  }

  // A fresh server with a log of its own for each case.
  void serve(const std::string &scenario) {
    // The old server is ended before the new one starts, as both are given the address for the
    // same name. The rising number gives each its own directory, so no requests of an earlier case
    // are counted.
    server_.reset();
    const std::string dir = root_.dir() + "/sim" + std::to_string(++servers_);
    std::filesystem::create_directories(dir);
    server_.emplace(dir, SimQuorlind::loopback_for("network_device_test"), scenario);
  }

  // The printer requests the server got: "cmd/sub hex".
  std::vector<std::string> printerRequests() const {
    // Only command 1 is taken, so other requests the client may send do not disturb the
    // comparison.
    std::vector<std::string> seen;
    for (const auto &event : server_->commands())
      if (event.number("cmd") == 1)
        seen.push_back(std::to_string(event.number("sub")) + " " + event.fields.at("hex"));
    return seen;
  }

  std::optional<SimQuorlind> server_;
  int servers_ = 0;
};

// The entry request of printer9 (127.0.0.9) on a port.
std::string entryRequest(char port) {
  // Two hex digits and the closing zero. The port is a character, so '1' is written as 31 and the
  // whole request reads "2 017f00000931".
  char hex[3];
  snprintf(hex, sizeof hex, "%02x", port);
  return std::string("2 017f000009") + hex;
}

std::string printerWithType(int type) {
  return R"({"printers": [{"address": [1, "127.0.0.9", "1"], "name": "printer9", "adapter_type": )" +
         std::to_string(type) + "}]}";
}

TEST_F(ServerNetworkDevice, TheServersEntryChoosesTheNextForm) {
  struct Case {
    const char *label;
    std::string scenario;
    const char *transport;
    std::string shown;
  };
  // An error other than an unknown printer does not lead to the question: the form goes on to the
  // options as for a type without ports.
  const Case cases[] = {
      {"three ports, the last one dropped", printerWithType(3), kNetwork, "harrok_ports:2"},
      {"both reasons drop one port", printerWithType(9), kTracked, "harrok_ports:2"},
      {"a single-port print server", printerWithType(7), kTracked, "network_options_ejn"},
      {"an unknown type", printerWithType(14), kNetwork, question("printer9")},
      {"an error",
       R"({"answers": {"1/2": {"reply": "1/2", "error": {"code": 9, "text": "busy"}}}})", kNetwork,
       "network_options"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    serve(c.scenario);
    const testsupport::ChildResult result = run(c.transport);
    EXPECT_EQ(result.out, c.shown) << result.err;
    // Whatever the answer is, the type is asked for once, and with port 1, since no port has been
    // chosen yet.
    EXPECT_EQ(printerRequests(), std::vector<std::string>{entryRequest('1')});
  }
}

TEST_F(ServerNetworkDevice, APrinterTheServerDoesNotKnowIsAddedOnce) {
  struct Case {
    const char *label;
    std::string scenario;
    std::string shown;
    size_t adds;
  };
  // Code 4 is set as the server's answer for a printer it does not know. In the first case the add
  // brings type 3 and so two ports. In the second the add gets code 4 too; without a stop there
  // the client would go on adding, so exactly one add is expected before the options open.
  const Case cases[] = {
      {"the add's entry gives the type",
       R"({"unknown_printer_code": 4, "added_printer": {"adapter_type": 3}})", "harrok_ports:2", 1},
      {"an add answered with code 4 again is not repeated",
       R"({"unknown_printer_code": 4, "answers": {"1/3": {"reply": "1/3",
          "error": {"code": 4, "text": "Printer not found"}}}})",
       "network_options", 1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    serve(c.scenario);
    const testsupport::ChildResult result = run(kNetwork);
    EXPECT_EQ(result.out, c.shown) << result.err;
    const std::vector<std::string> requests = printerRequests();
    // Has to stop the test when it fails, because the second request is read below.
    ASSERT_EQ(requests.size(), 1 + c.adds);
    EXPECT_EQ(requests[0], entryRequest('1'));
    // The add names the printer with its host and the form's communities.
    const std::string add = requests[1];
    EXPECT_EQ(add.rfind("3 017f00000931", 0), 0u) << add;
    // Each part is a length, the text and a closing zero: 08 with "printer9", then 01 with the
    // communities "r" and "w" typed into the form.
    for (const char *part : {"087072696e7465723900", "017200", "017700"})
      EXPECT_NE(add.find(part), std::string::npos) << part << " in " << add;
  }
}

TEST_F(ServerNetworkDevice, AnUnexpectedReplyEndsTheWait) {
  // The entry request 1/2 is answered as 1/4, which is neither an entry nor an error. The client
  // has to report it and go on to the options; if it kept waiting, the run would not end.
  serve(R"({"answers": {"1/2": {"reply": "1/4"}}})");
  const testsupport::ChildResult result = run(kNetwork);
  EXPECT_EQ(result.out, "Error in file printers line 1959 code 1.\nnetwork_options") << result.err;
}

TEST_F(ServerNetworkDevice, AChosenPortOtherThanTheFirstIsAskedFor) {
  for (const char *port : {"Port 1", "Port 2"}) {
    SCOPED_TRACE(port);
    // Type 4 offers more than one port on this transport, so the choice comes up and both ports
    // can be picked.
    serve(printerWithType(4));
    const testsupport::ChildResult result = run(kNetwork, [port] { choose(port); });
    EXPECT_EQ(result.out, "network_options") << result.err;
    std::vector<std::string> expected = {entryRequest('1')};
    // The sixth character of the text is the port's digit. Port 1 was already asked for to learn
    // the type, so choosing it sends nothing more, while port 2 needs a request of its own.
    if (port[5] == '2') expected.push_back(entryRequest('2'));
    EXPECT_EQ(printerRequests(), expected);
  }
}

}  // namespace
