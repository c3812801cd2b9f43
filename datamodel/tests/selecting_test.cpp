// Printer selection: pattern tokens and matching, and the switch of the
// viewed set with the front end's commands and the status registrations
// (asked of the simulated management server on a loopback address of this
// test).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "datamodel/hooks.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/selecting.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_timeout.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"

namespace {

// Checks how selection patterns are split and matched, and what a change of the viewed printers
// sets off. Pattern tests let splitSelectionList fill a token list and pass it to stringSearch or
// subnetSearch. Selection tests offer four printers through hooks, log the front end's commands
// and let a simulated server collect the status registrations, which are counted after the engine
// has had some turns to send them. The lists, the log, CanRemove and the active printer number are
// global, so the fixture resets them around each test.
std::vector<std::string> tokensOf(const char *pattern, bool subnet) {
  darray *tokens = nullptr;
  darray_new(&tokens);
  splitSelectionList(tokens, subnet, pattern);
  // The strings are copied out here because darray_free ends the life of the token list.
  std::vector<std::string> out(tokens->items, tokens->items + tokens->count);
  darray_free(&tokens);
  return out;
}

// Adjacent stars fold into one token. A dot is an ordinary character in a name, but separates
// parts in subnet mode, where an empty part counts as a star: "10..1" gives 10, *, 1.
TEST(Patterns, Tokens) {
  using V = std::vector<std::string>;
  EXPECT_EQ(tokensOf("abc*def", false), (V{"abc", "*", "def"}));
  EXPECT_EQ(tokensOf("**abc", false), (V{"*", "abc"}));
  EXPECT_EQ(tokensOf("a.b", false), (V{"a.b"}));
  EXPECT_EQ(tokensOf("", false), V{});
  EXPECT_EQ(tokensOf("10.*.1", true), (V{"10", "*", "1"}));
  EXPECT_EQ(tokensOf("10..1", true), (V{"10", "*", "1"}));
  EXPECT_EQ(tokensOf(".5", true), (V{"*", "5"}));
}

bool hostMatches(const char *pattern, const char *text) {
  darray *tokens = nullptr;
  darray_new(&tokens);
  splitSelectionList(tokens, 0, pattern);
  bool match = stringSearch(tokens, text);
  darray_free(&tokens);
  return match;
}

// The first token must start the text unless a star precedes it. After a star the end is open, so
// "*1" matches "host1b" and "abc*def" matches "abcXdefY", but a pattern without a star must match
// the whole text. Matching is case-sensitive, and an empty pattern accepts any text given.
TEST(Patterns, TextMatching) {
  struct Case {
    const char *pattern;
    const char *text;
    bool match;
  };
  // Tokens are used up from left to right: "*b*a" needs an a after the b, so "xbya" matches, while
  // "ab" and "xaxb" do not.
  for (const Case &c :
       {Case{"print*", "printer1", true}, Case{"print*", "print", true},
        Case{"print*", "Printer1", false}, Case{"*1", "printer1", true}, Case{"*1", "host1b", true},
        Case{"printer1", "printer1", true}, Case{"printer1", "printer10", false},
        Case{"*b*a", "ab", false}, Case{"*b*a", "xaxb", false}, Case{"*b*a", "xbya", true},
        Case{"abc*def", "abcXdefY", true}, Case{"abc*def", "xabcdef", false},
        Case{"*", "anything", true}, Case{"", "anything", true}, Case{"abc", nullptr, false}}) {
    EXPECT_EQ(hostMatches(c.pattern, c.text), c.match)
        << c.pattern << " ~ " << (c.text ? c.text : "(null)");
  }
}

bool subnetMatches(const char *pattern, const char *dotted) {
  darray *tokens = nullptr;
  darray_new(&tokens);
  splitSelectionList(tokens, 1, pattern);
  in_addr address;
  inet_pton(AF_INET, dotted, &address);
  char bytes[5] = {};
  std::memcpy(bytes, &address.s_addr, 4);
  bool match = subnetSearch(tokens, bytes);
  darray_free(&tokens);
  return match;
}

TEST(Patterns, SubnetMatching) {
  EXPECT_TRUE(subnetMatches("10.1", "10.1.200.3"));
  EXPECT_FALSE(subnetMatches("10.1", "10.2.0.1"));
  EXPECT_TRUE(subnetMatches("10.*.*.5", "10.9.8.5"));
  EXPECT_FALSE(subnetMatches("10.*.*.5", "10.9.8.6"));
  EXPECT_TRUE(subnetMatches("266.*", "10.0.0.1"));  // 266 is 10 as a byte
  EXPECT_TRUE(subnetMatches("", "1.2.3.4"));
}

// The lists of the client, with printers 1 to 4: printer 4 has no entry.
NodeArray *all = nullptr;
NodeArray *viewed = nullptr;
// One string per command, with the printer's number behind it when a printer is passed: "8 2" is
// command 8 for printer 2, and "3" came without one.
std::vector<std::string> commands;

// Gives suite and test name, such as "Selection.ByPattern", from which the simulated server's
// loopback address is chosen.
std::string testName() {
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  return std::string(info->test_suite_name()) + "." + info->name();
}

class Selection : public ::testing::Test {
 protected:
  void SetUp() override {
    sim_ = std::make_unique<testsupport::SimQuorlind>(
        root_.dir(), testsupport::SimQuorlind::loopback_for(testName()));
    // Clears the engine's tables before connecting, so that no request left by an earlier test
    // reaches this server.
    qn_clear_tables();
    sim_->connectEngine();
    all = createNodeArray(0);
    viewed = createNodeArray(0);
    const char *hosts[] = {"printer1", "print", "host1b", "other"};
    for (int n = 1; n <= 4; ++n) {
      PrinterHost *printer = createPrinterHost();
      // Numbers start at 1, so printer n sits at index n - 1; the printer(n) helper depends on
      // this order.
      printer->number = n;
      printer->host = createHostEntry(hosts[n - 1], 0);
      printer->entry->address = {1, inet_addr(("10.1.0." + std::to_string(n)).c_str()), '1'};
      if (n == 4) {
        freePrinterEntry(printer->entry);
        printer->entry = nullptr;
      }
      // Each printer needs a status part, since findStatus is used on all of them without a null
      // test.
      createPrinterStatus(printer);
      pushNodeArray(all, create_node_ptr(NODE_PRINTER, printer, hosts[n - 1]));
    }
    ProgramHooks hooks = {};
    hooks.getAllPrinters = [] { return all; };
    hooks.getCurrentlyViewedPrinters = [] { return viewed; };
    hooks.interfaceCommands = [](PrinterHost *printer, int command) {
      commands.push_back(std::to_string(command) +
                         (printer ? " " + std::to_string(printer->number) : ""));
    };
    setProgramHooks(hooks);
    // With CanRemove at 0 viewThesePrinters does nothing, as the first Selection test shows.
    CanRemove = 1;
    commands.clear();
  }
  void TearDown() override {
    qn_clear_tables();
    close(qn_cli_sd);
    qn_cli_sd = -1;
    setProgramHooks({});
    CanRemove = 0;
    setActivePrinterNumber(0);
    // Frees just the array. Its nodes are those of the full list and are released once, in the
    // loop below.
    freeNodeArray(viewed);
    while (NodePtr *node = popNodeArray(all)) freeNodePtr(node, 0);
    freeNodeArray(all);
  }
  // The status registrations ("3/5") and unregistrations ("3/6") the server
  // has received, once `expected` of them are in and the engine has had a
  // few more turns for any further one (bounded).
  std::vector<std::string> statusRequests(size_t expected) const {
    std::vector<std::string> out;
    for (int step = 0; step < 50; ++step) {
      // The server's log is cumulative, so the result is rebuilt on each pass; adding to it would
      // count earlier events again.
      out.clear();
      for (const auto &event : sim_->commands())
        if (event.fields.at("cmd") == "3") out.push_back("3/" + event.fields.at("sub"));
      // At least three turns are made even when enough requests are in, so an unwanted extra one
      // has a chance to appear. The loop gives up after 50 passes and lets the caller's comparison
      // fail.
      if (out.size() >= expected && step >= 3) break;
      qn_select(-1, 0, 100000);
    }
    return out;
  }
  std::vector<int> registeredNumbers() const {
    std::vector<int> out;
    for (int i = 0; i <= all->last; ++i) {
      auto *host = static_cast<PrinterHost *>(all->items[i]->record);
      if (findStatus(host)->registered) out.push_back(host->number);
    }
    return out;
  }
  PrinterHost *printer(int n) { return static_cast<PrinterHost *>(all->items[n - 1]->record); }
  std::vector<int> viewedNumbers() const {
    std::vector<int> out;
    for (int i = 0; i <= viewed->last; ++i)
      out.push_back(static_cast<PrinterHost *>(viewed->items[i]->record)->number);
    return out;
  }
  // Gives printer n an open panel, graphic view, status row and extended
  // status window, all registered.
  void openEverything(int n) {
    auto *panel = static_cast<PrinterOpPanel *>(Malloc(sizeof(PrinterOpPanel)));
    panel->registered = 1;
    panel->panelWindow = Malloc(1);
    pushNodeArray(printer(n)->parts, create_node_ptr(NODE_PANEL, panel, "PANEL"));
    NodePtr *view = createPrinterFullGUI(nullptr, 0);
    // The address of the log serves merely as a non-null mark for an open window here and in the
    // two status fields below. It is not heap memory and must not be freed.
    static_cast<PrinterFullGUI *>(view->record)->board = &commands;
    pushNodeArray(printer(n)->parts, view);
    PrinterStatus *status = findStatus(printer(n));
    status->registered = 1;
    status->statusRow = &commands;
    status->window = &commands;
  }

  testsupport::TempRoot root_;
  std::unique_ptr<testsupport::SimQuorlind> sim_;
};

TEST_F(Selection, NothingBeforeTheStatusRowsAreDrawn) {
  CanRemove = 0;
  int selection[] = {1, 1};
  viewThesePrinters(selection, nullptr);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(viewed->last, -1);
}

// The first element is the count, then come five numbers. The repeated 3 counts once, 4 has no
// entry and 99 does not exist, so 1 and 3 remain, in list order rather than selection order. One
// redraw command covers the whole change.
TEST_F(Selection, SelectedPrintersWithEntriesAreViewedOnceEach) {
  int selection[] = {5, 3, 1, 3, 4, 99};
  viewThesePrinters(selection, nullptr);
  EXPECT_EQ(viewedNumbers(), (std::vector<int>{1, 3}));
  EXPECT_EQ(registeredNumbers(), (std::vector<int>{1, 3}));
  EXPECT_EQ(statusRequests(2), (std::vector<std::string>{"3/5", "3/5"}));
  EXPECT_EQ(commands, (std::vector<std::string>{"3"}));
  EXPECT_EQ(findStatus(printer(1))->changed, 1);
  // Viewed again: registered already, so only marked changed.
  findStatus(printer(1))->changed = 0;
  viewThesePrinters(selection, nullptr);
  // The log still holds just the two requests of the first call, so viewing a registered printer
  // again sends nothing new.
  EXPECT_EQ(statusRequests(2), (std::vector<std::string>{"3/5", "3/5"}));
  EXPECT_EQ(findStatus(printer(1))->retrieving, 1);
  EXPECT_EQ(findStatus(printer(1))->changed, 1);
}

TEST_F(Selection, AnEmptySelectionClosesEverything) {
  openEverything(2);
  setActivePrinterNumber(2);
  int selection[] = {0};
  viewThesePrinters(selection, nullptr);
  EXPECT_EQ(viewed->last, -1);
  // The open windows of printer 2 are closed first, and the redraw follows as the last command.
  EXPECT_EQ(commands, (std::vector<std::string>{"8 2", "9 2", "10 2", "7 2", "3"}));
  EXPECT_EQ(registeredNumbers(), std::vector<int>{});
  // Only status requests are collected here, so this shows a single unregistration for the status;
  // the panel's part is checked by its flag below.
  EXPECT_EQ(statusRequests(1), (std::vector<std::string>{"3/6"}));
  EXPECT_EQ(findPanel(printer(2))->registered, 0);
  // 0 means that no printer is active; printer 2 cannot remain active once it is out of view.
  EXPECT_EQ(getActivePrinterNumber(), 0);
}

TEST_F(Selection, TheActivePrinterStaysWhileViewed) {
  setActivePrinterNumber(1);
  int selection[] = {1, 1};
  viewThesePrinters(selection, nullptr);
  EXPECT_EQ(getActivePrinterNumber(), 1);
}

// Empties the full list beforehand, so the selected number finds nothing. The redraw is still
// sent, and the teardown loop has nothing left to free.
TEST_F(Selection, RedrawEvenWithoutPrinters) {
  while (NodePtr *node = popNodeArray(all)) freeNodePtr(node, 0);
  int selection[] = {1, 1};
  viewThesePrinters(selection, nullptr);
  EXPECT_EQ(commands, (std::vector<std::string>{"3"}));
}

// Each call replaces the viewed set instead of adding to it: "print*" gives 1 and 2, then "*1"
// gives 1 and 3, so 2 has gone.
TEST_F(Selection, ByPattern) {
  selectPrinterList(SELECT_BY_HOST, "print*", nullptr);
  EXPECT_EQ(viewedNumbers(), (std::vector<int>{1, 2}));
  selectPrinterList(SELECT_BY_HOST, "*1", nullptr);
  EXPECT_EQ(viewedNumbers(), (std::vector<int>{1, 3}));
  selectPrinterList(SELECT_BY_SUBNET, "10.1.*.2", nullptr);
  EXPECT_EQ(viewedNumbers(), (std::vector<int>{2}));
  // Nicknames start out without a match for the pattern, so printer 3 is given one through the
  // address of its field.
  replaceString(&printer(3)->entry->nickname, "Lab");
  selectPrinterList(SELECT_BY_NICKNAME, "La*", nullptr);
  EXPECT_EQ(viewedNumbers(), (std::vector<int>{3}));
  // An unknown kind of selection matches no printer, even with "*", and so clears the view.
  selectPrinterList(9, "*", nullptr);
  EXPECT_EQ(viewedNumbers(), std::vector<int>{});
}

}  // namespace
