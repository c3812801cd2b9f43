/*
 * Sets up the process-wide state that the form operations run on, then works the forms without a
 * terminal by editing the record of the top node and accepting it. The constructor fills the
 * private root, puts in the hooks, the tool's name and the recording renderers, and only then
 * loads the form tree and opens the menu. The helpers each take one step from whatever node is on
 * top, so their calls must follow the order of the forms. The destructor frees the forms and
 * resets the globals, because the next test shares the process.
 */
#include "Programs/quorlin/core/tests/devque_test_fixture.h"

#include <sys/stat.h>

#include <cstdarg>
#include <cstring>
#include <filesystem>

#include "Programs/quorlin/core/char_front_end.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/nextfunctions.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/start.h"
#include "Programs/quorlin/core/tests/recording_front_end.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/binary_description.h"
#include "datamodel/hooks.h"
#include "datamodel/isvalid.h"
#include "datamodel/program_options.h"

namespace devquetest {
namespace {

namespace fs = std::filesystem;

void copyInto(const testsupport::TempRoot &root, const std::string &from, const std::string &to) {
  fs::create_directories(fs::path(root.path(to)).parent_path());
  fs::copy_file(from, root.path(to), fs::copy_options::overwrite_existing);
}

std::string text(const char *s) { return s ? s : ""; }

// Starts from the general recorder and replaces six renderers, so errors, static lines, menus,
// lists, strings and queue errors land in shown(), while the other renderers keep recording for
// takeCalls().
CharFrontEnd showingFrontEnd() {
  CharFrontEnd f = testsupport::recordingFrontEnd();
  f.charError = [](ErrorNode *e) { shown().push_back("error:" + text(e->text)); };
  f.charStatic = [](StaticNode *s) { shown().push_back("static:" + text(s->label)); };
  f.charParseMenu = [](MenuNode *m) { shown().push_back("menu:" + text(m->title)); };
  f.charSCList = [](ListNode *l) { shown().push_back("list:" + text(l->label)); };
  f.charString = [](StringNode *s) { shown().push_back("string:" + text(s->title)); };
  f.charQueueError = [](NodePtr *n) { shown().push_back("lines:" + text(n->name)); };
  return f;
}

}  // namespace

std::vector<std::string> &shown() {
  // One record serves the whole process, so entries outlive a test unless the constructor or
  // takeErrors() clears them.
  static std::vector<std::string> record;
  return record;
}

std::vector<std::string> takeErrors() {
  std::vector<std::string> errors;
  // Only a prefix at position 0 counts: "error:abc" gives "abc", while "static:error:abc" is
  // passed over. The clear below drops the other kinds too, so a test that wants them must read
  // shown() first.
  for (const std::string &s : shown())
    if (s.rfind("error:", 0) == 0) errors.push_back(s.substr(6));
  shown().clear();
  return errors;
}

std::string message(int n, ...) {
  va_list args;
  va_start(args, n);
  char *composed = theNLSText(n, args);
  va_end(args);
  // The text is copied before its buffer is freed; a null result becomes an empty string.
  std::string result = text(composed);
  FRee(composed);
  return result;
}

DevQueTest::DevQueTest() : savedMask_(umask(022)) {
  copyInto(root_, DEVICE_DATABASE, "/usr/quorlin/etc/ddd/bin/solaris_2.b");
  for (const char *name : {"laser_ps_pcl.b", "dotmatrix_escp.b", "desc.file"})
    copyInto(root_, std::string(PRINTER_DESCRIPTIONS) + "/" + name,
             std::string("/usr/quorlin/etc/pdd/bin/") + name);
  fs::create_directories(root_.path("/usr/spool"));
  installClientHooks();
  initProgramNames();
  char program[] = "ztkprt";
  char *argv[] = {program, nullptr};
  setRealName(argv);
  setCharFrontEnd(showingFrontEnd());
  setToDisplayMode(DISPLAY_CHARACTER);
  setTempDisplay(DISPLAY_CHARACTER);
  initNextFunctionArray();
  // EXPECT is used here because a constructor cannot contain the ASSERT macros, which return from
  // the function.
  EXPECT_EQ(initFormStacks(), 1);
  setMainNode(read_parsed_node_ptr(FORM_TREE));
  setMemoryInited(1);
  setOkToRewind(1);
  setCurrentlyExecuting(TOOL_ZTKPRT);
  EXPECT_EQ(pushMainTreeNode("ztkprtTopNode"), 0);
  // Opening the menu may itself be recorded, so both records are emptied and a test sees just what
  // its own steps show.
  shown().clear();
  testsupport::takeCalls();
}

DevQueTest::~DevQueTest() {
  freeFormRoots();
  clear_options();
  setMemoryInited(0);
  setToDisplayMode(DISPLAY_COMMAND);
  setTempDisplay(DISPLAY_COMMAND);
  setCurrentlyExecuting(0);
  setOkToRewind(0);
  QNprint = 0;
  umask(savedMask_);
}

NodePtr *DevQueTest::top() { return getTopCurrentNode(); }
ListNode *DevQueTest::topList() { return static_cast<ListNode *>(top()->record); }
MenuNode *DevQueTest::topMenu() { return static_cast<MenuNode *>(top()->record); }

int DevQueTest::place() {
  const auto *stack = static_cast<MenuNode *>(getCurrentNode()->record);
  // Counts the leading children that have a name, stopping at the first without one or at count.
  // Three named children give place 2, and an empty stack gives -1.
  int held = 0;
  while (held < stack->count && stack->children[held].name) ++held;
  return held - 1;
}

void DevQueTest::choose(const char *label) {
  ListNode *list = topList();
  // If two items share the label the last one wins. When none matches, the assertion leaves only
  // this helper, and the calling test goes on unless it checks for fatal failures.
  int item = -1;
  for (int i = 0; i < list->count; ++i)
    if (strcmp(list->items[i].label, label) == 0) item = i;
  ASSERT_GE(item, 0) << label;
  list->current = item;
  acceptNode();
}

void DevQueTest::enter(const char *tag, const char *value) {
  ASSERT_NE(setNodeValue(top(), tag, value), nullptr) << tag;
  acceptNode();
}

void DevQueTest::makeDevice(const char *name) const {
  choose("Make a virtual device");
  enter("device_name", name);
  choose("Serial");
  acceptNode();  // the serial options as they are
  ASSERT_STREQ(top()->name, "ztkprtTopNode");
}

void DevQueTest::makeQueue(const char *name, const char *device) const {
  choose("Make a virtual queue");
  enter("queue_name", name);
  // The device's name is also its label in the list, so the device must have been made before
  // this.
  choose(device);
  choose("Laser printer, PostScript and PCL");
  ASSERT_STREQ(top()->name, "ds_list");
  choose("Automatic");
  ASSERT_STREQ(top()->name, "ztkprtTopNode");
}

void DevQueTest::makeQueueUntilItsDataStream() const {
  choose("Make a virtual queue");
  enter("queue_name", "q1");
  choose("d1");
  // This leaves ds_list on top, so the test makes the data-stream choice itself.
  choose("Laser printer, PostScript and PCL");
}

std::string DevQueTest::spool(const std::string &relative) const {
  return root_.path("/usr/spool/quorlin/" + relative);
}

}  // namespace devquetest
