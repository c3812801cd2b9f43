// The named validation functions, against files in a private root, a
// stand-in LP status command and a stand-in resolver.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "datamodel/hooks.h"
#include "datamodel/host.h"
#include "datamodel/resolver.h"
#include "datamodel/tests/message_spy.h"
#include "datamodel/validfunctions.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::clearMessages;
using testsupport::raisedMessages;

// Values of the running tool that switch on the stricter checks: 4 for device names, 8 for queue
// names and aliases.
constexpr int kMkztkdev = 4;
constexpr int kMkztkque = 8;
// What the getTempName hook answers. With 0 neither tool is running.
int tool = 0;
// The last host that a validator handed over. It is owned here and freed when replaced or at
// TearDown.
HostEntry *currentHost = nullptr;

// Result and messages are compared together, so a right answer with a missing, extra or reordered
// message still fails.
struct Outcome {
  int result;
  std::vector<std::string> messages;  // "NAME:text"
  bool operator==(const Outcome &o) const { return result == o.result && messages == o.messages; }
};

// Lets a failed comparison show the result and its messages in readable form.
std::ostream &operator<<(std::ostream &out, const Outcome &o) {
  out << o.result;
  for (const auto &m : o.messages) out << " [" << m << "]";
  return out;
}

// Clears the messages first, so the outcome holds only those of this call. Each must have type 6,
// which is checked here once for all the tests.
Outcome check(ValidFunction function, const std::string &text) {
  clearMessages();
  int result = function(text.c_str());
  Outcome outcome{result, {}};
  for (const auto &m : raisedMessages()) {
    EXPECT_EQ(m.type, 6) << m.text;
    outcome.messages.push_back(m.name + ":" + m.text);
  }
  return outcome;
}

class Validators : public ::testing::Test {
 protected:
  void SetUp() override {
    ProgramHooks hooks = {};
    hooks.getTempName = [] { return tool; };
    // The entry now belongs to the hook, so the former one is freed first. On the first call that
    // is null.
    hooks.setCurrentHostEntry = [](HostEntry *host) {
      freeHostEntry(currentHost);
      currentHost = host;
    };
    setProgramHooks(hooks);
    tool = 0;
  }
  void TearDown() override {
    // The hooks go first, so nothing can hand over another host after the last one is freed.
    setProgramHooks({});
    freeHostEntry(currentHost);
    currentHost = nullptr;
  }
  // The script writes its arguments to a log, then succeeds if the first is -p and one of the
  // queues, given separated by spaces. For others it prints an error and exits with 1. An empty
  // string makes every queue unknown, and the log shows whether the command was run at all.
  void lpstatKnows(const std::string &queues) {
    std::string script =
        "#!/bin/sh\necho \"$@\" >> " + root_.path("/lpstat.log") + "\nfor q in " + queues +
        "; do [ \"$1\" = \"-p$q\" ] && { echo \"printer $q is idle.\"; exit 0; }; done\n"
        "echo \"lpstat: ERROR: unknown printer\"; exit 1\n";
    // The script is run as a program, so it needs its execute bits.
    chmod(root_.write("/usr/bin/lpstat", script).c_str(), 0755);
  }
  testsupport::TempRoot root_;
};

// An empty path is allowed, and so is a new file in an existing directory. The form of the path is
// judged before the disk: "/gone/" is refused for its last slash, although that directory is
// missing too. Then the part before the last slash must exist and be a directory. "/newfile",
// right under the root, counts as not fully specified.
TEST_F(Validators, RegularPathTable) {
  std::string file = root_.write("/data/file", "x");
  std::string dir = root_.path("/data");
  struct Case {
    std::string text;
    Outcome expected;
  };
  const Case cases[] = {
      {"", {1, {}}},
      {file, {1, {}}},
      {dir + "/new", {1, {}}},
      {dir, {0, {"FNRF:ERROR: The file " + dir + " is not a regular file.\n"}}},
      {"/newfile", {0, {"NFP:ERROR: The file /newfile is not a fully specified path.\n"}}},
      {"relative/new", {0, {"NFP:ERROR: The file relative/new is not a fully specified path.\n"}}},
      {dir + "/gone/",
       {0, {"NFP:ERROR: The file " + dir + "/gone/ is not a fully specified path.\n"}}},
      {dir + "/gone/new", {0, {"DNE:ERROR: The path " + dir + "/gone does not exist.\n"}}},
      {file + "/new", {0, {"NAD:ERROR: The path " + file + " is not a directory.\n"}}},
  };
  for (const Case &c : cases) EXPECT_EQ(check(valid_reg_path, c.text), c.expected) << c.text;
}

// Unlike valid_reg_path, both functions refuse an empty text, without a message. A missing file is
// named DNE by one and FDNE by the other, so the names are not interchangeable.
TEST_F(Validators, FilesAndDevices) {
  std::string file = root_.write("/data/file", "x");
  std::string missing = root_.path("/data/missing");
  EXPECT_EQ(check(valid_char_path, ""), (Outcome{0, {}}));
  EXPECT_EQ(check(valid_char_path, "/dev/null"), (Outcome{1, {}}));
  EXPECT_EQ(check(valid_char_path, "dev/null"),
            (Outcome{0, {"NFP:ERROR: The file dev/null is not a fully specified path.\n"}}));
  EXPECT_EQ(check(valid_char_path, file),
            (Outcome{0, {"NCS:ERROR: The file " + file + " is not a device file.\n"}}));
  EXPECT_EQ(check(valid_char_path, missing),
            (Outcome{0, {"DNE:ERROR: The file " + missing + " does not exist.\n"}}));
  EXPECT_EQ(check(valid_reg_file, ""), (Outcome{0, {}}));
  EXPECT_EQ(check(valid_reg_file, file), (Outcome{1, {}}));
  EXPECT_EQ(check(valid_reg_file, missing),
            (Outcome{0, {"FDNE:ERROR: The file " + missing + " does not exist.\n"}}));
  EXPECT_EQ(check(valid_reg_file, "/dev/null"),
            (Outcome{0, {"FNRF:ERROR: The file /dev/null is not a regular file.\n"}}));
}

// Relies on the machine's own accounts: root has to exist and the long name must not.
TEST_F(Validators, UsersAndRequiredFields) {
  EXPECT_EQ(check(valid_admin, "root"), (Outcome{1, {}}));
  EXPECT_EQ(
      check(valid_admin, "no_such_user_4321"),
      (Outcome{0, {"UDNE:ERROR: The user no_such_user_4321 does not exist on this system.\n"}}));
  EXPECT_EQ(check(valid_not_null, "x"), (Outcome{1, {}}));
  EXPECT_EQ(check(valid_not_null, ""),
            (Outcome{0, {"EN:ERROR: You must specify something in this field.\n"}}));
}

TEST_F(Validators, BannerFiles) {
  // Has to come before the files are written, because that creates the directory and ends the free
  // pass.
  EXPECT_EQ(check(valid_banner_file, "anything"), (Outcome{1, {}}));  // no banners directory
  root_.write("/usr/quorlin/etc/banners/standard", "");
  root_.write("/usr/quorlin/etc/banners/big", "");
  std::string absolute = root_.write("/data/mine", "");
  EXPECT_EQ(check(valid_banner_file, "big"), (Outcome{1, {}}));
  EXPECT_EQ(check(valid_banner_file, absolute), (Outcome{1, {}}));
  EXPECT_EQ(check(valid_banner_file, "/no/such/banner"),
            (Outcome{0, {"DNE:ERROR: The file /no/such/banner does not exist.\n"}}));
  // The refusal is one heading message and then one NF message per standard banner. They come in
  // alphabetical order, though standard was written first.
  EXPECT_EQ(
      check(valid_banner_file, "fancy"),
      (Outcome{0,
               {"NFP:ERROR: The banner fancy is not fully specified path or\none of the following "
                "standard banner pages:\n",
                "NF:\tbig\n", "NF:\tstandard\n"}}));
}

// An IP address is four numbers up to 255 with nothing after them. A hardware address is twelve
// hexadecimal digits in either case. The rows with a colon and with a line end also have twelve
// characters, so a check of the length alone would accept them. Empty texts fail silently.
TEST_F(Validators, Addresses) {
  struct Case {
    ValidFunction function;
    const char *text;
    int result;
    const char *message;
  };
  const Case cases[] = {
      {valid_ip, "10.0.0.1", 1, nullptr},
      {valid_ip, "255.255.255.255", 1, nullptr},
      {valid_ip, "", 0, nullptr},
      {valid_ip, "1.2.3", 0, "IIPA:ERROR: Invalid IP address: 1.2.3\n"},
      {valid_ip, "1.2.3.4 x", 0, "IIPA:ERROR: Invalid IP address: 1.2.3.4 x\n"},
      {valid_ip, "256.1.1.1", 0, "IIPA:ERROR: Invalid IP address: 256.1.1.1\n"},
      {valid_hardware_addr, "0800200c9A66", 1, nullptr},
      {valid_hardware_addr, "", 0, nullptr},
      {valid_hardware_addr, "zzzzzzzzzzzz", 0,
       "IHA:ERROR: Invalid hardware address: zzzzzzzzzzzz\n"},
      {valid_hardware_addr, "0800:200c9a6", 0,
       "IHA:ERROR: Invalid hardware address: 0800:200c9a6\n"},
      {valid_hardware_addr, "0800200c9a6\n", 0,
       "IHA:ERROR: Invalid hardware address: 0800200c9a6\n\n"},
      {valid_hardware_addr, "0800200c9a6", 0, "IHA:ERROR: Invalid hardware address: 0800200c9a6\n"},
  };
  for (const Case &c : cases) {
    Outcome expected{c.result, {}};
    if (c.message) expected.messages.push_back(c.message);
    EXPECT_EQ(check(c.function, c.text), expected) << c.text;
  }
}

// Knows "-printer1" as well, so that its refusal must come from the leading dash and not from a
// failed look-up.
std::optional<ResolvedHost> onlyPrinter1(const std::string &name) {
  if (name == "printer1" || name == "-printer1") return ResolvedHost{name, 0x0700000a};
  return std::nullopt;
}
std::optional<ResolvedHost> noReverse(uint32_t) { return std::nullopt; }

TEST_F(Validators, PrinterHosts) {
  setResolverSeam({onlyPrinter1, noReverse});
  EXPECT_EQ(check(valid_printer_host, "printer1"), (Outcome{1, {}}));
  // An accepted host is handed over through the hook. The next line reads it, so the test stops
  // here if there is none.
  ASSERT_NE(currentHost, nullptr);
  EXPECT_STREQ(currentHost->h_name, "printer1");
  EXPECT_EQ(check(valid_printer_host, "10.1.1.1"), (Outcome{1, {}}));
  EXPECT_EQ(check(valid_printer_host, ""), (Outcome{0, {}}));
  EXPECT_EQ(check(valid_printer_host, "nohost"),
            (Outcome{0, {"IPH:ERROR: Invalid printer hostname nohost.\n"}}));
  EXPECT_EQ(check(valid_printer_host, "999.1.1.1"),
            (Outcome{0, {"IPH:ERROR: Invalid printer hostname 999.1.1.1.\n"}}));
  // Known to the resolver, but an option of the transport program.
  EXPECT_EQ(check(valid_printer_host, "-printer1"),
            (Outcome{0, {"IPH:ERROR: Invalid printer hostname -printer1.\n"}}));
  EXPECT_EQ(check(VALIDHOSTORNULLFUNCTNAME, "-printer1"),
            (Outcome{0, {"IPH:ERROR: Invalid printer hostname -printer1.\n"}}));
  // An empty text is the one case where this function differs from valid_printer_host: it passes.
  EXPECT_EQ(check(VALIDHOSTORNULLFUNCTNAME, ""), (Outcome{1, {}}));
  EXPECT_EQ(check(VALIDHOSTORNULLFUNCTNAME, "nohost"),
            (Outcome{0, {"IPH:ERROR: Invalid printer hostname nohost.\n"}}));
  // The fixture does not reset the resolver, so the test has to do it for those that follow.
  setResolverSeam({});
}

// Only mkztkque needs a new name. With another tool an existing queue and an empty name both pass;
// with mkztkque both fail, the empty one without a message.
TEST_F(Validators, QueueNames) {
  lpstatKnows("known");
  EXPECT_EQ(check(valid_queue_name, "known"), (Outcome{1, {}}));  // not mkztkque
  EXPECT_EQ(check(valid_queue_name, ""), (Outcome{1, {}}));
  tool = kMkztkque;
  EXPECT_EQ(check(valid_queue_name, ""), (Outcome{0, {}}));
  EXPECT_EQ(check(valid_queue_name, "fresh"), (Outcome{1, {}}));
  EXPECT_EQ(check(valid_queue_name, "known"),
            (Outcome{0, {"QIU:ERROR: Queue known already exists.\n"}}));
  // Without the command nobody can tell whether the queue exists. The name is then refused with
  // the command line in the message, rather than taken as free.
  unlink(root_.path("/usr/bin/lpstat").c_str());
  std::string lpstat = root_.path("/usr/bin/lpstat");
  EXPECT_EQ(check(valid_queue_name, "fresh"),
            (Outcome{0, {"LF:ERROR: The system command\n\t" + lpstat + " -pfresh\nfailed.\n"}}));
  EXPECT_EQ(check(validSysvQueue, "fresh").result, 0);
}

// The form of a queue name is checked whatever the tool: both rounds, with 0 and with mkztkque,
// refuse the same names. Slashes, a leading dash, the two dot names and control characters are all
// covered.
TEST_F(Validators, NamesThatWouldActAsPathsOrOptions) {
  lpstatKnows("");
  for (int running : {0, kMkztkque}) {
    tool = running;
    for (const char *name : {"../etc", "a/b", "-x", ".", "..", "a\nb", "tab\there"})
      EXPECT_EQ(check(valid_queue_name, name),
                (Outcome{0, {"QIU:ERROR: Invalid queue selection.\n"}}))
          << name;
  }
  tool = kMkztkdev;
  EXPECT_EQ(check(valid_device_name, "a/b"),
            (Outcome{0, {"DIU:ERROR: Invalid device selection.\n"}}));
  // The script writes its log on every run, so a missing log proves that the names were refused
  // before any command was started.
  EXPECT_NE(access(root_.path("/lpstat.log").c_str(), F_OK), 0);  // never reached the LP command
}

// A device exists if it has a file in vir_devices. That matters only under mkztkdev, where an
// existing name is refused; before that dev1 passes.
TEST_F(Validators, DeviceNames) {
  root_.write("/usr/spool/quorlin/vir_devices/dev1", "device_name=dev1\n");
  EXPECT_EQ(check(valid_device_name, "dev1"), (Outcome{1, {}}));
  tool = kMkztkdev;
  EXPECT_EQ(check(valid_device_name, ""), (Outcome{0, {}}));
  EXPECT_EQ(check(valid_device_name, "dev2"), (Outcome{1, {}}));
  EXPECT_EQ(check(valid_device_name, "dev1"),
            (Outcome{0, {"DIU:ERROR: Device dev1 already exists.\n"}}));
}

// Under mkztkque each alias is checked like a queue name, so "known" is refused and so is the
// empty name in "a,,b". Repeats are found even when not side by side, as in "a,ab,a", but whole
// names are compared, so "ab,a" passes. A comma at the end has its own message. An empty list
// passes, though an empty queue name does not.
TEST_F(Validators, AliasLists) {
  lpstatKnows("known");
  EXPECT_EQ(check(valid_alias_list, "a,a"), (Outcome{1, {}}));  // not mkztkque
  tool = kMkztkque;
  struct Case {
    const char *list;
    Outcome expected;
  };
  const Case cases[] = {
      {"", {1, {}}},
      {"a,b", {1, {}}},
      {"a,a,b", {0, {"DAN:ERROR: Alias a already exists.\n"}}},
      {"a,ab,a", {0, {"DAN:ERROR: Alias a already exists.\n"}}},
      {"ab,a", {1, {}}},
      {"a,b,", {0, {"QIU:ERROR: The list of aliases can not have a ',' (comma) at the end.\n"}}},
      {"a,known", {0, {"QIU:ERROR: Queue known already exists.\n"}}},
      {"a,,b", {0, {"QIU:ERROR: Invalid queue selection.\n"}}},
  };
  for (const Case &c : cases) EXPECT_EQ(check(valid_alias_list, c.list), c.expected) << c.list;
}

// This check asks the LP command whatever the tool, which is 0 here, and refuses an existing queue
// without a message. The caller has to report it.
TEST_F(Validators, LpQueueCheck) {
  lpstatKnows("known");
  EXPECT_EQ(check(validSysvQueue, "free"), (Outcome{1, {}}));
  EXPECT_EQ(check(validSysvQueue, "known"), (Outcome{0, {}}));
}

}  // namespace
