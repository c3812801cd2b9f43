// The lists the device and queue forms choose from (existing devices and
// queues per operation, printer descriptions, the device database's
// transports), the tool entries' privilege check, and the static lines a
// stored device or queue is listed by.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/devque_forms.h"
#include "Programs/quorlin/core/devque_ops.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/help_file.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/tests/devque_test_fixture.h"
#include "Programs/quorlin/core/tests/form_trees.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/darray.h"
#include "datamodel/hooks.h"
#include "datamodel/isvalid.h"
#include "datamodel/nodes.h"
#include "datamodel/program_options.h"
#include "tests/support/in_child.h"

namespace {

using devquetest::message;
using devquetest::takeErrors;
namespace fs = std::filesystem;

// Holds one choice's texts as strings, so a whole list is compared by content with one EXPECT_EQ.
// The expected rows are brace-initialised in this field order, so swapping two fields would
// silently change their meaning.
struct ItemText {
  std::string label, description, value, next;
  bool operator==(const ItemText &) const = default;
};

std::vector<ItemText> itemsOf(const ListNode *list) {
  std::vector<ItemText> items;
  for (int i = 0; i < list->count; ++i) {
    const ListStruct &item = list->items[i];
    items.push_back({item.label, item.description, item.value, item.next});
  }
  return items;
}

// A null node or one of another type gives an empty string, so the caller's comparison fails
// instead of the record being read as the wrong type.
std::string staticLabel(const NodePtr *node) {
  return node && node->type == NODE_STATIC ? static_cast<StaticNode *>(node->record)->label : "";
}

class DevQueLists : public devquetest::DevQueTest {};

TEST_F(DevQueLists, EachOperationGetsItsListOfExistingDevicesOrQueues) {
  // Made in the order d2, d1, while the expected list reads d1, d2, so the test also pins that the
  // list does not follow the order of creation.
  makeDevice("d2");
  makeDevice("d1");
  makeQueue("q1", "d1");
  takeErrors();
  // The devices flag picks the function to call, the node name and the label (527 or 532). prompt
  // is the message number of the description, and next is the call text that the list's items
  // carry.
  struct Case {
    int code;
    bool devices;
    int prompt;
    const char *help;
    const char *next;
  };
  // TOOL_MKZTKQUE is the one queue operation in the device half: a new queue must first be given
  // an existing device, so its choice leads on to the printer list.
  const Case cases[] = {
      {TOOL_CHZTKDEV, true, 523, "Change_Device_Help", "show_que_dev()"},
      {TOOL_LSZTKDEV, true, 524, "View_Device_Help", "show_que_dev()"},
      {TOOL_RMZTKDEV, true, 526, "Remove_Device_Help", "remove_que_dev_quest()"},
      {TOOL_MKZTKQUE, true, 525, "Choose_Device_Help", "get_print_list()"},
      {TOOL_CHZTKQUE, false, 529, "Change_Queue_Help", "show_que_dev()"},
      {TOOL_LSZTKQUE, false, 530, "View_Queue_Help", "show_que_dev()"},
      {TOOL_RMZTKQUE, false, 531, "Remove_Queue_Help", "remove_que_dev_quest()"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code);
    // The list functions take no argument. They find the prompt, help tag and next call through
    // this code, so it has to be set before the call.
    setCurrentlyExecuting(c.code);
    if (c.devices)
      get_device_list();
    else
      get_queue_list();
    const char *name = c.devices ? "device_name" : "queue_name";
    // An assertion rather than an expectation, because topList below reads the node as a list.
    ASSERT_EQ(top()->type, NODE_EXISTING_LIST);
    EXPECT_STREQ(top()->name, name);
    const ListNode *list = topList();
    EXPECT_EQ(list->label, message(c.devices ? 527 : 532));
    EXPECT_EQ(list->description, message(c.prompt));
    EXPECT_STREQ(list->help, c.help);
    EXPECT_STREQ(list->tag, name);
    EXPECT_EQ(list->defaultItem, 0);
    // A name serves as both label and value, and the description stays empty. For the change
    // operation the first item is {"d1", "", "d1", "show_que_dev()"}.
    const std::vector<ItemText> expected =
        c.devices ? std::vector<ItemText>{{"d1", "", "d1", c.next}, {"d2", "", "d2", c.next}}
                  : std::vector<ItemText>{{"q1", "", "q1", c.next}};
    EXPECT_EQ(itemsOf(list), expected);
    // Takes this case's list off again, so the next case starts from the same stack.
    popCurrentNode();
  }
}

TEST_F(DevQueLists, NothingToListGivesTheStaticTextWithoutLookingAtTheOperation) {
  struct Case {
    const char *label;
    int code;
    void (*list)();
    const char *name;
    int text;
  };
  // No device or queue is made in this test. The second row runs under TOOL_MKBOOTP, a code for
  // which get_device_list ends the program once a device exists, so getting text 541 here shows
  // that emptiness is tested before the operation is looked at.
  const Case cases[] = {
      {"no device", TOOL_CHZTKDEV, get_device_list, "device_name", 538},
      {"no queue, whatever runs", TOOL_MKBOOTP, get_queue_list, "queue_name", 541},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    setCurrentlyExecuting(c.code);
    c.list();
    ASSERT_EQ(top()->type, NODE_STATIC);
    EXPECT_STREQ(top()->name, c.name);
    EXPECT_EQ(staticLabel(top()), message(c.text));
    popCurrentNode();
  }
}

TEST_F(DevQueLists, AnOperationWithoutAListEndsTheProgram) {
  // One device must exist. With an empty list the static text would be given and the operation
  // code would not be looked at.
  makeDevice("d1");
  // The call ends the process, so it runs in a child. Were it to return, the child would report 0
  // instead of the expected 255.
  testsupport::ChildResult result = testsupport::in_child([] {
    setToDisplayMode(DISPLAY_COMMAND);
    setTempDisplay(DISPLAY_COMMAND);
    setCurrentlyExecuting(TOOL_MKBOOTP);
    get_device_list();
    return 0;
  });
  EXPECT_EQ(result.status, 255);
  // rfind with position 0 is a prefix test. Together with the next check it leaves open what
  // stands inside the parentheses of nextfunctions().
  EXPECT_EQ(result.err.rfind("Error: nextfunctions(", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(") Unknown executing program: 12\n"), std::string::npos) << result.err;
}

TEST_F(DevQueLists, ThePrinterListHoldsTheCompiledDescriptionsByTheirDescriptions) {
  // Three names that contain ".b", of which a.b alone ends with it, so a.b.old and x.bak must stay
  // out of the list. The files are empty and hold no description to show.
  for (const char *name : {"a.b", "a.b.old", "x.bak"})
    root_.write(std::string("/usr/quorlin/etc/pdd/bin/") + name, "");
  setCurrentlyExecuting(TOOL_MKZTKQUE);
  get_print_list();
  ASSERT_EQ(top()->type, NODE_LIST);
  EXPECT_STREQ(top()->name, "pdd");
  const ListNode *list = topList();
  EXPECT_EQ(list->label, message(316));
  EXPECT_EQ(list->description, message(315));
  EXPECT_STREQ(list->tag, "pdd");
  EXPECT_STREQ(list->help, "Choose_Printer_Help");
  // The label is the printer's description, or the file name where the file has none, as for a.b.
  // Description and value are the file name. A bytewise sort by label would put a.b last, since
  // lower case follows "D" and "L".
  const std::vector<ItemText> expected = {
      {"a.b", "a.b", "a.b", "get_printer()"},
      {"Dot matrix printer, ESC/P", "dotmatrix_escp.b", "dotmatrix_escp.b", "get_printer()"},
      {"Laser printer, PostScript and PCL", "laser_ps_pcl.b", "laser_ps_pcl.b", "get_printer()"},
  };
  EXPECT_EQ(itemsOf(list), expected);
}

TEST_F(DevQueLists, APrinterDescriptionThatCannotBeReadLeavesTheFormWhereItWas) {
  setCurrentlyExecuting(TOOL_MKZTKQUE);
  get_print_list();
  // Removed after the list was built, so the choice is still offered and the failure comes when
  // get_printer() tries to read the file.
  fs::remove(root_.path("/usr/quorlin/etc/pdd/bin/laser_ps_pcl.b"));
  // Drops earlier messages, so the comparison below sees just what the choice reports.
  takeErrors();
  choose("Laser printer, PostScript and PCL");
  EXPECT_EQ(takeErrors(), std::vector<std::string>{message(
                              486, root_.path("/usr/quorlin/etc/pdd/bin/laser_ps_pcl.b").c_str())});
  EXPECT_STREQ(top()->name, "pdd");
}

TEST_F(DevQueLists, WithoutAServerTheTransportsLoseExactlyTheNetworkOnes) {
  struct Case {
    const char *label;
    int printOnly;
    std::vector<std::string> values;
  };
  // The same database gives both rows. Without a server to ask, the two network transports are
  // dropped and the order of the rest is kept; with QNprint at 1 the four stay.
  const Case cases[] = {
      {"no management server to ask", 0, {"serial", "parallel"}},
      {"print-only mode probes itself", 1, {"serial", "parallel", "network", "network_ejn"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    QNprint = c.printOnly;
    get_transports();
    ASSERT_STREQ(top()->name, "transport_type");
    std::vector<std::string> values;
    for (const ItemText &item : itemsOf(topList())) values.push_back(item.value);
    EXPECT_EQ(values, c.values);
    EXPECT_TRUE(areThereAdditionalNodes());
    popCurrentNode();
  }
}

TEST_F(DevQueLists, AMissingDeviceDatabaseIsReportedAndNothingPushed) {
  // Removed just before the call, so get_transports has to cope with a database that was there
  // when the fixture was set up.
  fs::remove(root_.path("/usr/quorlin/etc/ddd/bin/solaris_2.b"));
  takeErrors();
  get_transports();
  EXPECT_EQ(takeErrors(), std::vector<std::string>{message(
                              217, root_.path("/usr/quorlin/etc/ddd/bin/solaris_2.b").c_str())});
  // The ztkprt menu is still on top, so a failed read leaves no half-built transport list behind.
  EXPECT_STREQ(top()->name, "ztkprtTopNode");
}

TEST_F(DevQueLists, AnUnprivilegedUserIsRefusedEveryPrivilegedEntry) {
  struct Case {
    const char *label;
    void (*entry)();
    int status;
  };
  // The entries that make, change or remove expect 255 and the refusal text. The two that merely
  // list expect 0, which the child returns once the entry has come back.
  const Case cases[] = {
      {"mkvirdev", mkvirdev, 255}, {"chvirdev", chvirdev, 255}, {"rmvirdev", rmvirdev, 255},
      {"mkztkprt", mkztkprt, 255}, {"chvirprt", chvirprt, 255}, {"rmztkprt", rmztkprt, 255},
      {"mkbootp", mkbootp, 255},   {"lsvirdev", lsvirdev, 0},   {"lsvirprt", lsvirprt, 0},
  };
  const std::string refused = message(350, "ztkprt");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // Giving up the user id cannot be undone in the same process, and a refused entry ends it, so
    // each entry gets a child of its own.
    testsupport::ChildResult result = testsupport::in_child([&c] {
      // The group ids go first, because once the user id is dropped the process may no longer
      // change them. Real, effective and saved ids are set together so that none keeps the
      // privilege. The 99 tells a failed drop apart from the two expected results.
      if (setresgid(65534, 65534, 65534) != 0 || setresuid(65534, 65534, 65534) != 0) return 99;
      setToDisplayMode(DISPLAY_COMMAND);
      setTempDisplay(DISPLAY_COMMAND);
      c.entry();
      return 0;
    });
    EXPECT_EQ(result.status, c.status);
    const bool shown = result.err.find(refused) != std::string::npos;
    // Checks both directions: the refusal must appear for a 255 row and must be absent for a 0
    // row.
    EXPECT_EQ(shown, c.status != 0) << result.err;
  }
}

// The lines of a listing menu as (label, tag, value).
std::vector<std::vector<std::string>> linesOf(const MenuNode *menu) {
  std::vector<std::vector<std::string>> lines;
  for (int i = 0; i < menu->count; ++i) {
    const auto *line = static_cast<const StaticNode *>(menu->children[i].record);
    EXPECT_EQ(menu->children[i].type, NODE_STATIC);
    lines.push_back({line->label, line->tag, line->value});
  }
  return lines;
}

TEST(StaticLines, EveryKindOfNodeGivesItsLines) {
  using testsupport::link;
  ListNode *list = testsupport::choiceList("Speed", {{"4800", ""}, {"9600", ""}});
  replaceString(&list->tag, "baud");
  // Index 1 is the second choice, so the expected line shows "9600" and not the first item.
  list->saved = 1;
  StringNode *field = testsupport::stringField("Log file", "", "/tmp/log");
  replaceString(&field->tag, "logfile");
  // The saved text differs from the "/tmp/log" the field was made with, so the expected "/var/log"
  // proves that the line shows the saved value.
  strcpy(field->saved, "/var/log");
  NumberNode *number = testsupport::numberField("Copies", "", "", 3, 1, 9);
  replaceString(&number->tag, "copies");
  StaticNode *line = testsupport::staticLine("Note", "kept");
  MenuNode *inner = create_menu_node("Serial line", "serial", "", "", "", 1, nullptr);
  NodePtr nodes[] = {
      link("serial", NODE_MENU, inner),
      link("baud", NODE_LIST, list),
      link("logfile", NODE_STRING, field),
      link("copies", NODE_NUMBER, number),
      link("note", NODE_STATIC, line),
      link("run", NODE_FUNCTION, createFunctionNode("Run", "lpc_status()", 0, 0, 0)),
  };
  NodeArray *array = createNodeArray(10);
  for (NodePtr &node : nodes) pushNodeArray(array, &node);
  // Six nodes give six lines, but not one each: the menu gives two, a blank line and its title
  // with its tag, and the function node gives none.
  const std::vector<std::vector<std::string>> all = {
      {"", "", ""},
      {"Serial line", "serial", ""},
      {"Speed", "baud", "9600"},
      {"Log file", "logfile", "/var/log"},
      {"Copies", "copies", "3"},
      {"Note", "", "kept"},
  };
  struct Case {
    const char *label;
    int first;
    size_t skipped;  // lines of the nodes before first
  };
  // Starting at node 1 leaves out the menu and with it two lines, so 6 - 2 = 4 are expected.
  for (const Case &c : {Case{"from the first node", 0, 0}, Case{"from the second", 1, 2}}) {
    SCOPED_TRACE(c.label);
    const int count = staticLineCount(array, c.first);
    EXPECT_EQ(count, static_cast<int>(all.size() - c.skipped));
    // The menu is asked for with three more places than there are lines. linesOf runs up to
    // menu->count, so that count must follow the lines converted and not the places.
    MenuNode *menu = create_menu_node("List", "", "", "", "", count + 3, nullptr);
    convertToStaticNode(array, menu, c.first);
    EXPECT_EQ(linesOf(menu),
              std::vector<std::vector<std::string>>(all.begin() + c.skipped, all.end()));
    // The second round converts the same nodes again, so freeing this menu must not free anything
    // that belongs to them.
    freeMenuNode(menu, 1);
  }
  freeNodeArray(array);
  for (NodePtr &node : nodes) freeNodePtr(&node, 1);
}

}  // namespace

namespace {

class FormFill : public devquetest::DevQueTest {
 protected:
  // Options and both node stacks outlive a single fill. The first test also calls this between its
  // cases, so it has to leave a state from which another fill can start, with the main stack back
  // at place 0.
  void TearDown() override {
    clear_options();
    rewindExtraNode();
    while (place() > 0) popCurrentNode();
  }
};

TEST_F(FormFill, OptionsArePouredIntoTheFormsUpToTheirInstallNode) {
  makeDevice("d1");
  struct Case {
    const char *label;
    int code;
    std::vector<std::pair<const char *, const char *>> options;
    int result;
    const char *top;  // the node on top of the stack filled
    std::vector<std::string> errors;
  };
  // A fill that runs out of options or meets a value not on offer returns -1 and stays on the form
  // it could not answer, here transport_type. An operation without forms fails with no message and
  // leaves the menu on top.
  const std::vector<Case> cases = {
      {"a device",
       TOOL_MKZTKDEV,
       {{"device_name", "d9"}, {"transport_type", "parallel"}, {"bpp_device", "no"}},
       0,
       "parallel_options",
       {}},
      {"a queue",
       TOOL_MKZTKQUE,
       {{"queue_name", "q9"},
        {"device_name", "d1"},
        {"pdd", "dotmatrix_escp.b"},
        {"ds_list", "passthrough"}},
       0,
       "ds_list",
       {}},
      {"a choice the form does not offer",
       TOOL_MKZTKDEV,
       {{"device_name", "d9"}, {"transport_type", "carrier_pigeon"}},
       -1,
       "transport_type",
       {message(352, "carrier_pigeon", "transport_type")}},
      {"too few options",
       TOOL_MKZTKDEV,
       {{"device_name", "d9"}},
       -1,
       "transport_type",
       {message(330, "ztkprt")}},
      {"an operation without forms",
       TOOL_RMZTKDEV,
       {{"device_name", "d9"}},
       -1,
       "ztkprtTopNode",
       {}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    setCurrentlyExecuting(c.code);
    // The option list is newest first; the fill takes options by name.
    for (const auto &[name, value] : c.options) option_add(name, value);
    // Messages left by making d1 would otherwise be compared with the first case's errors.
    takeErrors();
    EXPECT_EQ(createDevQueNode(), c.result);
    EXPECT_EQ(takeErrors(), c.errors);
    EXPECT_STREQ(top()->name, c.top);
    EXPECT_EQ(getCurrentlyExecuting(), c.code);
    EXPECT_EQ(getDisplayMode(), DISPLAY_CHARACTER);
    // Without this the next case would find the old options, such as device_name d9, and the forms
    // already pushed.
    TearDown();
  }
}

TEST_F(FormFill, AStoredDeviceIsReplayedOnTheExtraStack) {
  makeDevice("d1");
  setCurrentlyExecuting(TOOL_LSZTKDEV);
  // The first pair alone spells out its type; the braced ones after it are converted to that type.
  for (const auto &[name, value] :
       {std::pair{"device_name", "d1"}, {"transport_type", "serial"}, {"baud_rate", "38400"}})
    option_add(name, value);
  EXPECT_EQ(createDevQueNode(), 0);
  EXPECT_EQ(place(), 0);
  EXPECT_STREQ(top()->name, "ztkprtTopNode");
  // The replay goes to the extra stack while the main one stays at place 0. Places count from 0,
  // so 2 is the third form: name, transport, then the serial options holding the baud rate.
  ASSERT_EQ(getExtraPlace(), 2);
  EXPECT_STREQ(getNodeValue(getExtraNode(), "baud_rate"), "38400");
  EXPECT_EQ(getCurrentlyExecuting(), TOOL_LSZTKDEV);
  EXPECT_EQ(clientTempName(), TOOL_LSZTKDEV);
}

TEST_F(FormFill, TheQueueFormOpensOverAnAnsweredError) {
  setCurrentlyExecuting(TOOL_MKZTKQUE);
  ASSERT_EQ(pushCurrentNode(createErrorNode("E", NLSErrorType, "answered", nullptr)), 0);
  mkztkprt_add();
  // The error was pushed above the menu first, yet the form must end at place 1 rather than one
  // level further up.
  EXPECT_EQ(place(), 1);
  EXPECT_STREQ(top()->name, "mkztkprtTopNode");
  remove_errors();
  EXPECT_EQ(place(), 0);
}

}  // namespace

namespace {

// The operations make these forms themselves, so no description file
// names their help tags.
TEST(DevQueHelp, TheFormsTheOperationsMakeHaveHelpTopics) {
  for (const char *tag :
       {"Change_Device_Help", "View_Device_Help", "Remove_Device_Help", "Choose_Device_Help",
        "Change_Queue_Help", "View_Queue_Help", "Remove_Queue_Help", "Choose_Printer_Help",
        "Device_Info_Help", "Queue_Info_Help", "CHDEVICE_HELP", "CHQUEUE_HELP",
        "Queue_Status_Help"}) {
    darray *lines = nullptr;
    // darray_new reports success with 1, while ReadHelp below reports it with 0.
    ASSERT_EQ(darray_new(&lines), 1);
    EXPECT_EQ(ReadHelp(HELP_FILE, tag, lines), 0) << tag;
    // A tag that is found but has no text under it fails as well, since the user would get an
    // empty help screen.
    EXPECT_GT(lines->count, 0) << tag;
    darray_free(&lines);
  }
}

}  // namespace
