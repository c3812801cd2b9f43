// The settings tools' lists and the sending of changed settings against the
// simulated management server on a loopback address of the test's own: the
// print-server list by host, the empty lists, set_menu with nothing
// changed, with a plain change and with the reset questions, and the reset
// that follows the set's answer. Each run is a child: the printer lists and
// the form engine are process-wide.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Programs/quorlin/core/char_front_end.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/nextfunctions.h"
#include "Programs/quorlin/core/printer_settings.h"
#include "Programs/quorlin/core/printers.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/core/tag_forms.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"
#include "datamodel/resolver.h"
#include "protocol/qn_requests.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace {

// 10.8.0.N is host hN (data only: nothing is ever sent there).
std::optional<ResolvedHost> byName(const std::string &name) {
  in_addr address{};
  if (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '9') {
    address.s_addr = htonl(0x0A080000 + static_cast<uint32_t>(name[1] - '0'));
    return ResolvedHost{name, address.s_addr};
  }
  if (inet_pton(AF_INET, name.c_str(), &address) == 1) return ResolvedHost{name, address.s_addr};
  return std::nullopt;
}
std::optional<ResolvedHost> byAddress(uint32_t address) {
  const uint32_t host = ntohl(address);
  if ((host & 0xFFFFFF00) == 0x0A080000)
    return ResolvedHost{"h" + std::to_string(host & 0xFF), address};
  return std::nullopt;
}

std::string printer(int host, char port, int adapterType) {
  return R"({"address": [1, "10.8.0.)" + std::to_string(host) + R"(", ")" + port +
         R"("], "name": "", "description": "Laser", "printer_type": 5, "adapter_type": )" +
         std::to_string(adapterType) + "}";
}

// The print server's area 0: a plain string, an access-4 choice and an
// access-3 number.
constexpr const char *kTags = R"("tags": [
    ["contact", 3, 2, "Contact", [0, 32], 5, 0],
    ["job_timeout", 6, 3, "Job timeout", [0, 600], 5, 0],
    ["protocol", 11, 4, "Protocol", [[0, "Off"], [1, "On"]], 5, 0]],
  "tag_values": {"5/240/0": [[0, "Room 1"], [2, 1], [1, 30]]})";

std::string scenario(const std::vector<std::string> &printers, const std::string &extra = "") {
  std::string text = R"({"printers": [)";
  for (size_t i = 0; i < printers.size(); ++i) text += (i ? "," : "") + printers[i];
  return text + "], " + kTags + extra + "}";
}

std::string shownText(const char *s) { return s ? s : ""; }

// What the front end was given, one line each.
CharFrontEnd printingFrontEnd() {
  CharFrontEnd f = testsupport::recordingFrontEnd();
  f.charError = [](ErrorNode *e) { printf("message:%s|", shownText(e->text).c_str()); };
  f.charStatic = [](StaticNode *s) { printf("static:%s|", shownText(s->label).c_str()); };
  f.charSCList = [](ListNode *l) {
    printf("list:%s|", shownText(l->label).c_str());
    for (int i = 0; i < l->count; ++i)
      printf("item:%s;%s;%s|", shownText(l->items[i].label).c_str(),
             shownText(l->items[i].description).c_str(), shownText(l->items[i].value).c_str());
  };
  f.charParseMenu = [](MenuNode *m) { printf("menu:%s|", shownText(m->title).c_str()); };
  return f;
}

class PrinterSettings : public ::testing::Test {
 protected:
  // The settings tool of ztkprt with the server's tag table; body runs next.
  testsupport::ChildResult run(const std::string &scenarioText, const std::function<void()> &body) {
    // Each run's server logs in a folder of its own.
    const std::string dir = root_.dir() + "/run" + std::to_string(++runs_);
    std::filesystem::create_directories(dir);
    testsupport::SimQuorlind server(dir, address_, scenarioText);
    commands_.clear();
    auto result = testsupport::in_child(
        [&] {
          setResolverSeam({byName, byAddress});
          server.connectEngine();
          installClientHooks();
          initProgramNames();
          char program[] = "ztkprt";
          char *argv[] = {program, nullptr};
          setRealName(argv);
          setCharFrontEnd(printingFrontEnd());
          setToDisplayMode(DISPLAY_CHARACTER);
          setTempDisplay(DISPLAY_CHARACTER);
          initNextFunctionArray();
          if (initFormStacks() != 1 || qn_download_tags() != 1) return 1;
          setMemoryInited(1);
          setOkToRewind(1);
          setCurrentlyExecuting(TOOL_CHZTKPRT);
          body();
          fflush(stdout);
          // The forms and lists go with the process.
          _exit(0);
        },
        30000);
    for (const auto &event : server.commands())
      commands_.push_back(std::to_string(event.number("cmd")) + "/" +
                          std::to_string(event.number("sub")));
    log_ = server.log();
    return result;
  }

  // The commands after the start (tag table, printer list and entries).
  std::vector<std::string> settingsCommands() const {
    std::vector<std::string> kept;
    for (const std::string &c : commands_)
      if (c != "6/6" && c != "1/1" && c != "1/2") kept.push_back(c);
    return kept;
  }

  // Chooses the list's first item, as Accept does.
  static void chooseFirst() {
    NodePtr *top = getTopCurrentNode();
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->type, NODE_LIST);
    acceptNode();
  }

  // Sets a value of the settings menu on top.
  static void change(const char *tag, const char *value) {
    NodePtr *top = getTopMenuNode();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(setNodeValue(top, tag, value), nullptr) << tag;
    acceptResults(top);
  }

  testsupport::TempRoot root_;
  std::string address_ = testsupport::SimQuorlind::loopback_for("printer_settings_test");
  std::vector<std::string> commands_;
  std::vector<testsupport::SimQuorlind::Event> log_;
  int runs_ = 0;
};

// A list operation and what it shows, as the form engine shows it.
void shown(void (*operation)()) {
  operation();
  display(getTopNode());
}

TEST_F(PrinterSettings, ThePrintServerListHasOneItemPerHost) {
  // Numbered in the server's order; sorted by host, h1's first printer is #2.
  const auto result = run(scenario({printer(2, '1', 7), printer(1, '1', 4), printer(1, '2', 4)}),
                          [] { shown(make_adapter_list); });
  EXPECT_EQ(result.out,
            "list:Available print servers list|"
            "item:Print Server: h1;Zentrok Pelrix Hesk Serial;2|"
            "item:Print Server: h2;Pelrix Tolm;1|")
      << result.err;
}

TEST_F(PrinterSettings, ThePrinterListNamesEachPortAndPrinter) {
  const auto result =
      run(scenario({printer(2, '1', 7), printer(1, '2', 4)}), [] { shown(make_printer_list); });
  EXPECT_EQ(result.out,
            "list:Available printer list|"
            "item:Port 2     Printer: h1;Laser;2|"
            "item:Port 1     Printer: h2;Laser;1|")
      << result.err;
}

TEST_F(PrinterSettings, APrintersAreaIsAskedOfThePrinter) {
  // The scenario holds no printer settings: the area is empty.
  const auto result = run(scenario({printer(1, '1', 7)}), [] {
    shown(make_printer_list);
    chooseFirst();
    display(getTopNode());
  });
  EXPECT_NE(result.out.find("static:No information available.|"), std::string::npos)
      << result.out << result.err;
  EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"4/240"}));
}

TEST_F(PrinterSettings, AnEmptyServerListIsAMessage) {
  struct Case {
    const char *label;
    void (*list)();
    const char *expected;
  };
  const Case cases[] = {
      {"printers", make_printer_list, "static:There are no printers associated with the server.|"},
      {"print servers", make_adapter_list,
       "static:There are no print servers associated with the server.|"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const auto result = run(scenario({}), [&] { shown(c.list); });
    EXPECT_EQ(result.out, c.expected) << result.err;
  }
}

TEST_F(PrinterSettings, NothingChangedSendsNothing) {
  const auto result = run(scenario({printer(1, '1', 7)}), [] {
    shown(make_adapter_list);
    chooseFirst();
    set_menu();
  });
  EXPECT_EQ(result.out,
            "list:Available print servers list|item:Print Server: h1;Pelrix Tolm;1|"
            "menu:h1|message:Nothing has changed.\n|")
      << result.err;
  EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240"}));
}

TEST_F(PrinterSettings, APlainChangeIsSentAndTheMenuCloses) {
  const auto result = run(scenario({printer(1, '1', 7)}), [] {
    shown(make_adapter_list);
    chooseFirst();
    change("contact", "Room 2");
    set_menu();
    printf("top:%s|", getTopNode() ? getTopNode()->name : "none");
    // The server keeps the new value: the area shows it again.
    adapter_area_0();
    printf("contact:%s|", getNodeValue(getTopMenuNode(), "contact"));
  });
  EXPECT_NE(result.out.find("menu:h1|message:All changes were successful!\n|"), std::string::npos)
      << result.out << result.err;
  EXPECT_NE(result.out.find("top:adapter_list|"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("contact:Room 2|"), std::string::npos) << result.out;
  EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240", "5/241", "5/240"}));
  // Only the changed value went: one entry, tag 0, "Room 2".
  std::string set;
  for (const auto &event : log_)
    if (event.kind == "command" && event.number("sub") == 241) set = event.fields.at("hex");
  EXPECT_EQ(set.substr(set.size() - 24),
            "00010000"
            "06526f6f6d203200")
      << set;
}

TEST_F(PrinterSettings, AChangeThatNeedsAResetAsksFirst) {
  struct Case {
    const char *label;
    std::vector<std::pair<const char *, const char *>> changes;
    const char *question;
  };
  const Case cases[] = {
      {"access 3", {{"job_timeout", "60"}}, "The print server must be reset"},
      {"access 4 before access 3", {{"job_timeout", "60"}, {"protocol", "0"}}, "WARNING"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const auto result = run(scenario({printer(1, '1', 7)}), [&] {
      shown(make_adapter_list);
      chooseFirst();
      for (const auto &[tag, value] : c.changes) change(tag, value);
      set_menu();
      // No: back at the settings menu, nothing sent.
      cancelNode();
      printf("top:%s|", getTopNode()->name);
    });
    EXPECT_NE(result.out.find(std::string("message:") + c.question), std::string::npos)
        << result.out << result.err;
    EXPECT_NE(result.out.find("top:area|"), std::string::npos) << result.out;
    EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240"}));
  }
}

TEST_F(PrinterSettings, YesSendsTheSetAndResetsAfterItsAnswer) {
  struct Case {
    const char *label;
    const char *answer;
    const char *shown;
  };
  const Case cases[] = {
      {"a delayed acknowledgement", R"({"reply": "5/241", "delay": 0.5})",
       "message:All changes were successful!\n|"},
      {"an error", R"({"reply": "5/241", "error": {"code": 9, "text": "Refused"}})", "Refused"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    const auto result = run(
        scenario({printer(1, '1', 7)}, std::string(R"(, "answers": {"5/241": )") + c.answer + "}"),
        [] {
          shown(make_adapter_list);
          chooseFirst();
          change("job_timeout", "60");
          set_menu();
          acceptNode();
          printf("top:%s|", getTopNode()->name);
        });
    EXPECT_EQ(settingsCommands(), (std::vector<std::string>{"5/240", "5/241", "5/1"}))
        << result.out << result.err;
    const size_t set = result.out.find(c.shown);
    const size_t reset = result.out.find("Print server successfully reset.");
    EXPECT_NE(set, std::string::npos) << result.out << result.err;
    EXPECT_NE(reset, std::string::npos) << result.out;
    EXPECT_LT(set, reset) << result.out;
    EXPECT_NE(result.out.find("top:adapter_list|"), std::string::npos) << result.out;
    // The reset left only after the set's answer went out.
    constexpr long kControlFlags = 0x01 | 0x02 | 0x40 | 0x80;
    double answered = -1, reset_at = -1;
    for (const auto &event : log_) {
      if (event.kind == "out" && event.number("cmd") == 5 && event.number("sub") == 241 &&
          answered < 0 && (event.number("flags", 16) & kControlFlags) == 0)
        answered = event.time;
      if (event.kind == "command" && event.number("cmd") == 5 && event.number("sub") == 1)
        reset_at = event.time;
    }
    EXPECT_GT(answered, 0);
    EXPECT_GT(reset_at, answered);
  }
}

}  // namespace
