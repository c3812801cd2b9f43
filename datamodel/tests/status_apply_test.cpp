// Status records applied to a printer: the lists by status type, the keys
// looked up for the printer's type, unmatched alerts, and the trace.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datamodel/hooks.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/status.h"
#include "datamodel/status_internal.h"
#include "datamodel/tests/definition_tree.h"
#include "protocol/qn_response.h"

namespace {

using testsupport::DefinitionTree;
using Strings = std::vector<std::string>;

// last is the index of the last item, -1 for an empty list, so the loop needs <= and returns no
// keys for an empty list.
Strings keysOf(const NodeArray *list) {
  Strings keys;
  for (int i = 0; i <= list->last; ++i) keys.emplace_back(list->items[i]->name);
  return keys;
}

// For status lists alone: the cast takes every record to be a StatusNode.
Strings shortTextsOf(const NodeArray *list) {
  Strings texts;
  for (int i = 0; i <= list->last; ++i)
    texts.emplace_back(static_cast<StatusNode *>(list->items[i]->record)->shortText);
  return texts;
}

// Compared before and after a status to see how many definitions it added.
int generalCount() { return generalStatusList()->last + 1; }

// The blocks and alerts stay null, which suits the types that carry just a code.
StatusBody regular(int type, uint16_t code, uint16_t state = 0) {
  StatusBody body{};
  body.type = static_cast<uint8_t>(type);
  body.state = state;
  body.code = code;
  return body;
}

// The fixture owns the blocks and alerts it builds and frees them itself; addStatusList gets them
// on loan, as from the decoder.
class ApplyStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    initStatusArray();
    printer = createPrinterHost();
    printer->number = 5;
    printer->entry->printer_type = 8;
    createPrinterStatus(printer);
    status = findStatus(printer);
  }
  // The printer is freed before the definitions its lists refer to. A block's value holds a
  // pointer to free just when its type is QN_VALUE_TEXT; for the other types value.text is no
  // valid pointer.
  void TearDown() override {
    freePhnp(printer);
    for (ExtStatusBlock *block : blocks) {
      if (block->value_type == QN_VALUE_TEXT) Free(block->value.text);
      delete block;
    }
    freeAlerts();
    forgetStatusArray();
  }
  // Separate from TearDown because a test that sends thousands of alerts frees them after each
  // one. Clearing the vector keeps TearDown from freeing them again.
  void freeAlerts() {
    for (StatusAlertEntry *alert : alerts) {
      Free(alert->description);
      delete alert;
    }
    alerts.clear();
  }

  // A chain in the order given.
  ExtStatusBlock *chain(std::initializer_list<ExtStatusBlock> given) {
    // next points at the link to fill in: first for the first block, then the next field of the
    // block just added. An empty list gives null.
    ExtStatusBlock *first = nullptr, **next = &first;
    for (const ExtStatusBlock &b : given) {
      blocks.push_back(new ExtStatusBlock(b));
      *next = blocks.back();
      next = &blocks.back()->next;
    }
    return first;
  }
  // Fills in the four columns that matter here: 0 severity, 2 group, 3 index, 5 code. For a chain,
  // pass the following alert as next; the outer call is then the head. The description may be
  // null.
  StatusAlertEntry *alert(uint32_t severity, uint32_t group, uint32_t index, uint32_t code,
                          const char *description, StatusAlertEntry *next = nullptr) {
    auto *entry = new StatusAlertEntry{};
    entry->columns[0] = severity;
    entry->columns[2] = group;
    entry->columns[3] = index;
    entry->columns[5] = code;
    entry->description = dupstr(description);
    entry->next = next;
    alerts.push_back(entry);
    return entry;
  }
  // Takes the body by value so that tests can pass a temporary, while addStatusList wants a
  // pointer.
  void apply(StatusBody body) { addStatusList(printer, &body); }

  DefinitionTree tree;
  PrinterHost *printer = nullptr;
  PrinterStatus *status = nullptr;
  std::vector<ExtStatusBlock *> blocks;
  std::vector<StatusAlertEntry *> alerts;
};

ExtStatusBlock block(int area, int location, int id, int code) {
  ExtStatusBlock b{};
  b.area = static_cast<uint8_t>(area);
  b.location = static_cast<uint8_t>(location);
  b.id = static_cast<uint8_t>(id);
  b.alert_code = static_cast<uint8_t>(code);
  return b;
}

// Each row starts from retrieving 1, down 1 and changed 0, the opposite of what a status may set,
// so a field left alone shows. Type 0 ends the retrieving but leaves down as it was, type 3 leaves
// both, and the others clear both.
TEST_F(ApplyStatusTest, ByStatusType) {
  struct Case {
    int type;
    int retrieving;  // afterwards, from 1
    int down;        // afterwards, from 1
    bool changed;
  } cases[] = {
      {0, 0, 1, true}, {1, 0, 0, true}, {2, 0, 0, true}, {3, 1, 1, true},
      {4, 0, 0, true}, {5, 0, 0, true}, {6, 0, 0, true},
  };
  for (const Case &c : cases) {
    status->retrieving = 1;
    status->down = 1;
    status->changed = 0;
    StatusBody body = regular(c.type, 1);
    // Types 2 and 3 carry blocks instead of a code, so they get one that has a definition.
    if (c.type == 2 || c.type == 3) body.blocks = chain({block(8, 1, 2, 4)});
    addStatusList(printer, &body);
    EXPECT_EQ(status->retrieving, c.retrieving) << c.type;
    EXPECT_EQ(status->down, c.down) << c.type;
    EXPECT_EQ(status->changed, c.changed) << c.type;
  }
}

TEST_F(ApplyStatusTest, TheListsOfEachType) {
  apply(regular(1, 1));
  EXPECT_EQ(shortTextsOf(status->mainList), (Strings{"Paper jam in duplexer"}));
  EXPECT_STREQ(status->highest->shortText, "Paper jam in duplexer");

  // Type 3 goes to infoList. The key is put together from the block: area 8, location 1, id 2 and
  // code 4 give IA8L1I2C4.
  apply(StatusBody{3, 0, 0, chain({block(8, 1, 2, 4)}), nullptr});
  EXPECT_EQ(keysOf(status->infoList), (Strings{"IA8L1I2C4"}));
  EXPECT_EQ(keysOf(status->mainList), (Strings{"R1"}));               // untouched
  EXPECT_STREQ(status->highest->shortText, "Paper jam in duplexer");  // the error wins

  // Type 0 empties both lists, the informational one too, and with nothing left there is no
  // highest status.
  apply(regular(0, 0));
  EXPECT_EQ(status->mainList->last, -1);
  EXPECT_EQ(status->infoList->last, -1);
  EXPECT_EQ(status->highest, nullptr);
}

TEST_F(ApplyStatusTest, NoKeyForCode65535) {
  apply(StatusBody{3, 0, 0, chain({block(8, 1, 2, 4)}), nullptr});
  // With code 65535 no key is made, so mainList stays empty and the informational status remains
  // the highest.
  apply(regular(5, 65535));
  EXPECT_EQ(status->mainList->last, -1);
  EXPECT_STREQ(status->highest->shortText, "Energy saver");
}

TEST_F(ApplyStatusTest, HpBitsOrdered) {
  printer->entry->printer_type = 2500;
  // For this printer type the code is a set of bits, each with its own key: 0x0203 is 512 + 2 + 1,
  // which gives H512, H2 and H1. They are found from the low bit up and then sorted.
  apply(regular(1, 0x0203));
  EXPECT_EQ(keysOf(status->mainList), (Strings{"H512", "H1", "H2"}));  // made H1, H2, H512
}

TEST_F(ApplyStatusTest, Type2001BecomesHpType3000ForGood) {
  printer->entry->printer_type = 2001;
  // The type in the printer's entry is itself overwritten, so later lookups use 3000 as well. Code
  // 2 then gives H2 rather than R2.
  apply(regular(1, 2));
  EXPECT_EQ(printer->entry->printer_type, 3000);
  EXPECT_EQ(keysOf(status->mainList), (Strings{"H2"}));
}

TEST_F(ApplyStatusTest, BlocksInChainOrderErrorsFirstUnknownKeysDropped) {
  // Last in the chain but first in the list, because its status is an error. The byte value, 0
  // here, adds T2N0 to the key. Block 77 has no definition and is left out without disturbing the
  // others. Unlike type 3, the id does not appear in these keys.
  ExtStatusBlock tray = block(1, 1, 1, 1);
  tray.value_type = QN_VALUE_BYTE;
  apply(StatusBody{2, 0, 0, chain({block(9, 1, 2, 4), block(77, 1, 1, 1), tray}), nullptr});
  EXPECT_EQ(keysOf(status->mainList), (Strings{"EA1L1IC1T2N0", "EA9L1IC4"}));
  EXPECT_STREQ(status->highest->shortText, "Tray empty");
}

TEST_F(ApplyStatusTest, SupplyTextsFillTheSupplyTable) {
  // The table is global, so the printer's part is cleared first; otherwise values of an earlier
  // run could satisfy the checks.
  std::memset(TonerStatusArray[5], 0, sizeof TonerStatusArray[5]);
  ExtStatusBlock supply = block(224, 1, 3, 1);
  supply.value_type = QN_VALUE_TEXT;
  supply.value.text = dupstr("TOTAL_LEVELS=10:CUR_LEVEL=4");
  apply(StatusBody{2, 0, 0, chain({supply}), nullptr});
  // The first index is the printer's number, 5; supply id 3 is stored in row 2. TOTAL_LEVELS goes
  // to column 0 and CUR_LEVEL to column 1. Column 2 had no value in the text and reads "Not
  // Available".
  EXPECT_STREQ(TonerStatusArray[5][2][0], "10");
  EXPECT_STREQ(TonerStatusArray[5][2][1], "4");
  EXPECT_STREQ(TonerStatusArray[5][2][2], "Not Available");
}

TEST_F(ApplyStatusTest, TheInputTableOfTheGraphicView) {
  // The block below has id 2, which matches this input, and the input's type 3 ends up in the key
  // as IT3. Without an input table the same block gives EA9L1IC4.
  GeneralInput tray{1, 2, 3, 0, 0, 250, nullptr};
  GeneralInputTable inputs{};
  inputs.count = 1;
  inputs.rows[0] = &tray;
  GeneralInfo info{};
  info.inputs = &inputs;
  pushNodeArray(printer->parts, createPrinterFullGUI(&info, 0));
  ProgramHooks hooks{};
  // Turns the trace on. That is how the test sees the key, since it has no definition and leaves
  // nothing in the list.
  hooks.noCache = [] { return 1; };
  setProgramHooks(hooks);
  testing::internal::CaptureStdout();
  apply(StatusBody{2, 0, 0, chain({block(9, 1, 2, 4)}), nullptr});
  const std::string trace = testing::internal::GetCapturedStdout();
  setProgramHooks(ProgramHooks{});
  EXPECT_NE(trace.find("Key EA9L1IIT3C4 Not Found.\n"), std::string::npos) << trace;
}

TEST_F(ApplyStatusTest, PrinterChangedEmptiesTheListsButKeepsTheHighestStatus) {
  apply(regular(1, 1));
  // Points at the definition, not at something the list owns, so it stays valid when the list is
  // emptied.
  StatusNode *highest = status->highest;
  status->retrieving = 2;
  status->down = 1;
  status->changed = 0;
  // State 0x0800 says the printer changed. Code 2 that comes with it is not applied: the lists are
  // emptied, retrieving and down are reset, and changed is not set.
  apply(regular(1, 2, 0x0800));
  EXPECT_EQ(status->mainList->last, -1);
  EXPECT_EQ(status->highest, highest);
  EXPECT_EQ(status->retrieving, 0);
  EXPECT_EQ(status->down, 0);
  EXPECT_EQ(status->changed, 0);
}

TEST_F(ApplyStatusTest, AnUnknownTypeOnlyClearsTheChangedFlag) {
  apply(regular(1, 1));
  status->changed = 1;
  status->retrieving = 1;
  testing::internal::CaptureStdout();
  apply(regular(7, 2));
  // Printed even though the trace is off. The whole text is compared, the number in it included.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "An error occured in file status line 691: Unknown Status Type: 7\n");
  // Apart from this flag nothing is touched: retrieving and the list keep what the earlier status
  // left.
  EXPECT_EQ(status->changed, 0);
  EXPECT_EQ(status->retrieving, 1);
  EXPECT_EQ(keysOf(status->mainList), (Strings{"R1"}));
}

TEST_F(ApplyStatusTest, APrinterWithoutStatusRecord) {
  PrinterHost *bare = createPrinterHost();
  StatusBody body = regular(1, 1);
  addStatusList(bare, &body);
  // No record is made on the way: the status is dropped, and a null printer is accepted likewise.
  EXPECT_EQ(findStatus(bare), nullptr);
  freePhnp(bare);
  addStatusList(nullptr, &body);
}

TEST_F(ApplyStatusTest, AlertsMatchedAndTheAlertText) {
  // Both alerts match a definition, so the list shows the definitions' texts, not the printer's.
  // The second alert has no description and adds nothing to the alert text.
  apply(StatusBody{4, 0, 0, nullptr,
                   alert(3, 8, 1, 808, "Tray 2\nremoved\n", alert(4, 11, 1, 1101, nullptr))});
  EXPECT_EQ(shortTextsOf(status->mainList), (Strings{"Tray missing", "Toner Low"}));
  // The line break inside the description becomes a blank, and the text ends with a line break.
  EXPECT_STREQ(printer->alertText, "Tray 2 removed\n");
  EXPECT_EQ(status->alertSeen, 1);
  // An empty type 4 status means that no alerts are left, so the alert text goes away as well as
  // the list.
  apply(StatusBody{4, 0, 0, nullptr, nullptr});
  EXPECT_EQ(printer->alertText, nullptr);
  EXPECT_EQ(status->mainList->last, -1);
}

TEST_F(ApplyStatusTest, UnmatchedAlertsByTheirSeverity) {
  struct Case {
    uint32_t severity;
    const char *key;
    int statusClass, priority, graphicError, error;
  } cases[] = {
      {1, "UNKNOWN_OTH0", 0, 1000, 0, 0},   {3, "UNKNOWN_CRI0", 6, 200, 1, 1},
      {4, "UNKNOWN_WRN0", 7, 800, 1, 1},    {2, "UNKNOWN_DEFULT0", 6, 200, 1, 1},
      {9, "UNKNOWN_DEFULT1", 6, 200, 1, 1},
  };
  for (const Case &c : cases) {
    const int before = generalCount();
    apply(StatusBody{4, 0, 0, nullptr, alert(c.severity, 99, 1, 5, "Fuser\nerror")});
    // An assertion that stops the test, because items[0] is read next.
    ASSERT_EQ(status->mainList->last, 0) << c.key;
    auto *made = static_cast<StatusNode *>(status->mainList->items[0]->record);
    EXPECT_STREQ(made->key, c.key);
    EXPECT_EQ(made->statusClass, c.statusClass) << c.key;
    EXPECT_EQ(made->priority, c.priority) << c.key;
    EXPECT_EQ(made->graphicError, c.graphicError) << c.key;
    EXPECT_EQ(made->error, c.error) << c.key;
    EXPECT_STREQ(made->shortText, "Fuser error");
    EXPECT_STREQ(made->longText, "Fuser error");
    // Group, index, code and text are the same in every pass, but the severity differs, so each
    // pass adds a definition.
    EXPECT_EQ(generalCount(), before + 1);
    // The list holds the very node of the general definitions, not a copy, and it is found by its
    // key for printer type 8.
    EXPECT_EQ(findStatusNode(c.key, 8), status->mainList->items[0]);
  }
  // Without a description there is nothing to show.
  apply(StatusBody{4, 0, 0, nullptr, alert(3, 99, 2, 5, nullptr)});
  EXPECT_EQ(status->mainList->last, -1);
}

// A printer repeats its alerts with each update. If every repeat made a new definition, the
// general list would grow without end while the client runs.
TEST_F(ApplyStatusTest, ARepeatedAlertMakesOneDefinition) {
  const int before = generalCount();
  for (int i = 0; i < 10000; ++i) {
    apply(StatusBody{4, 0, 0, nullptr, alert(3, 99, 1, 5, "Fuser error")});
    ASSERT_EQ(keysOf(status->mainList), (Strings{"UNKNOWN_CRI0"}));
    // The definition must therefore keep its own copy of the text; the next pass compares with it
    // after the alert is gone.
    freeAlerts();  // as the decoder frees its own after the callback
  }
  EXPECT_EQ(generalCount(), before + 1);
  // Another text, or the same text for another alert, is another condition.
  apply(StatusBody{4, 0, 0, nullptr, alert(3, 99, 1, 5, "Fuser error 2")});
  // The text alone differs here, then the group alone (98 for 99) below. Each makes one more
  // definition, so together with the first there are three.
  EXPECT_EQ(keysOf(status->mainList), (Strings{"UNKNOWN_CRI1"}));
  apply(StatusBody{4, 0, 0, nullptr, alert(3, 98, 1, 5, "Fuser error")});
  EXPECT_EQ(keysOf(status->mainList), (Strings{"UNKNOWN_CRI2"}));
  EXPECT_EQ(generalCount(), before + 3);
}

TEST_F(ApplyStatusTest, APrintersTextIsNeverACatalogueReference) {
  // The text has the form of a catalogue reference, but coming from the printer it has to be shown
  // unchanged and not looked up.
  apply(StatusBody{4, 0, 0, nullptr, alert(3, 99, 1, 5, "MSG#0301")});
  EXPECT_STREQ(status->highest->shortText, "MSG#0301");
  EXPECT_STREQ(status->highest->longText, "MSG#0301");
}

TEST_F(ApplyStatusTest, Trace) {
  ProgramHooks hooks{};
  hooks.noCache = [] { return 1; };
  setProgramHooks(hooks);
  testing::internal::CaptureStdout();
  apply(regular(1, 1));
  // Code 99 has no definition: the trace names the missing key and still counts one status as
  // returned.
  apply(regular(5, 99));
  // A type 2 status without blocks is reported and gives an empty list.
  apply(StatusBody{2, 0, 0, nullptr, nullptr});
  // State 0x1000, printed as 4096, is what makes the printer "truly down". "Considered down"
  // already reads Yes in the reports before it, where no status was found.
  apply(regular(0, 0, 0x1000));
  // State 0x0800, printed as 2048, ends the processing early, so the closing lines are absent from
  // the last report.
  apply(regular(1, 0, 0x0800));
  const std::string trace = testing::internal::GetCapturedStdout();
  setProgramHooks(ProgramHooks{});
  EXPECT_EQ(trace,
            "New status for printer #5: \nState: 0\n"
            "Key R1 Found. Status: Paper jam in duplexer:Paper is jammed in the duplex unit.\n"
            "Total R statuses returned from the server: 1\n"
            "Printer considered down? No\nPrinter truly down? No\nPrinter status changed? Yes\n"
            "New status done for printer #5: \n\n"
            "New status for printer #5: \nState: 0\n"
            "Key R99 Not Found.\n"
            "Total R statuses returned from the server: 1\n"
            "Printer considered down? Yes\nPrinter truly down? No\nPrinter status changed? Yes\n"
            "New status done for printer #5: \n\n"
            "New status for printer #5: \nState: 0\n"
            "No ext status block from the server. TYPE: E\n"
            "Printer considered down? Yes\nPrinter truly down? No\nPrinter status changed? Yes\n"
            "New status done for printer #5: \n\n"
            "New status for printer #5: \nState: 4096\n"
            "The Printer is DOWN.\n"
            "Printer considered down? Yes\nPrinter truly down? Yes\nPrinter status changed? Yes\n"
            "New status done for printer #5: \n\n"
            "New status for printer #5: \nState: 2048\n"
            "Printer changed.\n");
}

TEST_F(ApplyStatusTest, SupplyNamesOfTheGraphicView) {
  GeneralSupply black{2, 0, const_cast<char *>("TONER:black")};
  GeneralSupplyTable supplies{};
  supplies.count = 1;
  supplies.rows[0] = &black;
  GeneralInfo info{};
  info.supplies = &supplies;
  NodePtr *node = createPrinterFullGUI(&info, 0);
  auto *fullGui = static_cast<PrinterFullGUI *>(node->record);
  // Finds the supply whose first value is 2 and makes "Toner: BLACK" out of "TONER:black". The
  // caller has to Free the result. An unknown number or a null view gives null.
  char *name = GetColor(2, fullGui);
  EXPECT_STREQ(name, "Toner: BLACK");
  Free(name);
  EXPECT_EQ(GetColor(3, fullGui), nullptr);
  EXPECT_EQ(GetColor(2, nullptr), nullptr);
  freeNodePtr(node, 0);
}

// At namespace scope because the hooks below are lambdas without captures.
NodeArray *viewedPrinters = nullptr;
std::vector<std::pair<PrinterHost *, int>> commandsGiven;

TEST_F(ApplyStatusTest, NewErrorStatesReorderTheViewedPrinters) {
  printer->entry->printer_type = 2500;
  apply(regular(1, 0x0203));
  // Stops the test if the starting order is wrong, since the new order below would then prove
  // nothing.
  ASSERT_EQ(keysOf(status->mainList), (Strings{"H512", "H1", "H2"}));
  viewedPrinters = createNodeArray(1);
  NodePtr node{nullptr, NODE_PRINTER, printer};
  pushNodeArray(viewedPrinters, &node);
  commandsGiven.clear();
  ProgramHooks hooks{};
  hooks.getCurrentlyViewedPrinters = [] { return viewedPrinters; };
  hooks.interfaceCommands = [](PrinterHost *p, int command) {
    commandsGiven.push_back({p, command});
  };
  setProgramHooks(hooks);
  // Class 4 (offline) stops being an error; class 2 (jams, empty trays) stays one.
  StatusNode changes[2] = {};
  changes[0].statusClass = 4;
  changes[0].error = 0;
  changes[1].statusClass = 2;
  changes[1].error = 1;
  setNewErrorStates(changes, 2);
  // Reset before the array is freed, so that no hook can return it afterwards.
  setProgramHooks(ProgramHooks{});
  freeNodeArray(viewedPrinters);
  // H512 stops being an error and moves behind H1 and H2, which stay errors and keep their order.
  // The highest status follows the new head of the list.
  EXPECT_EQ(keysOf(status->mainList), (Strings{"H1", "H2", "H512"}));
  EXPECT_STREQ(status->highest->key, "H1");
  // The general definitions change too: R4 and R1 are not in this printer's list, and R4 loses its
  // error flag.
  EXPECT_EQ(static_cast<StatusNode *>(findStatusNode("R4", 8)->record)->error, 0);
  EXPECT_EQ(static_cast<StatusNode *>(findStatusNode("R1", 8)->record)->error, 1);
  // One command without a printer for the whole change, not one for each viewed printer.
  EXPECT_EQ(commandsGiven, (std::vector<std::pair<PrinterHost *, int>>{{nullptr, 3}}));
}

}  // namespace
