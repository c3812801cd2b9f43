// The programs the forms start: their argument vectors in both modes, and,
// with stand-ins in the re-rooted bin directory that log their arguments,
// what the started programs really get; a program that cannot be started
// leaves the client's session alone, and the programs started in the Motif
// mode leave the client no child.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Programs/quorlin/core/companion_programs.h"
#include "Programs/quorlin/core/control.h"
#include "Programs/quorlin/core/display.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/server.h"
#include "Programs/quorlin/core/start.h"
#include "datamodel/nodes.h"
#include "datamodel/resolver.h"
#include "protocol/qn_requests.h"
#include "tests/support/in_child.h"
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

namespace {

using Words = std::vector<std::string>;

TEST(CompanionArguments, EachProgramGetsItsVector) {
  MultiUpdateValues some;
  // Two of the seven values are set here. The ones left empty must drop their flags as well, which
  // leaves "-i -f L -n T" in the row that uses it.
  some.list = "L";
  some.tolm = "T";
  // Filled by position, so the order of the members matters: L goes to -f, O to -o, S to -s, G to
  // -l, E to -e, T to -n and P to -p.
  MultiUpdateValues all = {"L", "O", "S", "G", "E", "T", "P"};
  // The terminal window program lies at a fixed path, re-rooted here.
  const testsupport::TempRoot root;
  // Must follow root, because the path is re-rooted through it. The vectors in the rows below are
  // also built while root is in force, so both sides name the same directory.
  const std::string window = root.path("/usr/openwin/bin/xview/cmdtool");
  struct Case {
    const char *label;
    Words words;
    Words expected;
  };
  // The vectors are made while this array is initialised; the loop just compares them. An empty
  // display name asks for the plain vector. With ":5" a companion program takes -display itself,
  // while the others become the command of a terminal window that gets -title and -display first.
  const Case cases[] = {
      {"a companion program",
       newProgramArguments("/b/qn_res", "srv", ""),
       {"/b/qn_res", "-S", "srv"}},
      {"a companion program in Motif",
       newProgramArguments("/b/qn_res", "srv", ":5"),
       {"/b/qn_res", "-S", "srv", "-display", ":5"}},
      {"the older utility", oldProgramArguments("/usr/bin/lsvirprt", ""), {"/usr/bin/lsvirprt"}},
      {"the older utility in Motif",
       oldProgramArguments("/usr/bin/lsvirprt", ":5"),
       {window, "-title", "/usr/bin/lsvirprt", "-display", ":5", "/usr/bin/lsvirprt"}},
      {"one print server",
       updateArguments("/b/updztkprt", "F", "H", ""),
       {"/b/updztkprt", "-s", "-f", "F", "-h", "H"}},
      {"one print server in Motif",
       updateArguments("/b/updztkprt", "F", "H", ":5"),
       {window, "-title", "/b/updztkprt", "-display", ":5", "/b/updztkprt", "-s", "-f", "F", "-h",
        "H"}},
      {"a list and a Tolm file",
       multiUpdateArguments("/b/multi", some, ""),
       {"/b/multi", "-i", "-f", "L", "-n", "T"}},
      {"every file, in Motif",
       multiUpdateArguments("/b/multi", all, ":5"),
       {window, "-title", "/b/multi", "-display", ":5", "/b/multi", "-i", "-f", "L",  "-o", "O",
        "-s",   "S",      "-l",       "G",        "-e", "E",        "-n", "T",  "-p", "P"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.words, c.expected);
  }
}

std::optional<ResolvedHost> byName(const std::string &name) {
  if (name == "srv") return ResolvedHost{"srv", htonl(0x7F000001)};
  return std::nullopt;
}
// The reverse lookup finds nothing, so the server keeps the name it was given.
std::optional<ResolvedHost> byAddress(uint32_t) { return std::nullopt; }

// The client's side of one form run: ztkprt (or quorlin) with the server
// "srv" named, the form engine and a node to start from.
class CompanionPrograms : public ::testing::Test {
 protected:
  CompanionPrograms() {
    // Each stand-in writes its arguments, one a line, then moves the file in
    // place whole.
    for (const char *name : {"qn_res", "updztkprt", "multiupdztkprt"}) {
      // The log lies at the top of the temporary root, outside the bin directory, under a name
      // that arguments() builds in the same way; the two must be changed together.
      const std::string log = root_.path(std::string("/") + name + ".argv");
      const std::string path = root_.write(std::string("/usr/quorlin/bin/") + name,
                                           "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + log +
                                               ".new' && mv '" + log + ".new' '" + log + "'\n");
      // The scripts are started by path, which needs the execute bit.
      chmod(path.c_str(), 0755);
    }
  }

  // Runs operation in a child after the start-up; top is pushed first.
  testsupport::ChildResult run(
      const char *tool, NodePtr *(*top)(), void (*operation)(),
      const std::function<void()> &before = [] {}) {
    // The start-up sets globals and ends the process, so it has to happen in a child. Status 1
    // means the stacks could not be set up, 2 that the first node could not be pushed, and 0 that
    // the operation came back.
    return testsupport::in_child(
        [&] {
          // Goes in before the server is named, so that a lookup from here on uses the two stubs
          // above.
          setResolverSeam({byName, byAddress});
          installClientHooks();
          initProgramNames();
          // argv needs writable characters, so the words are held in local strings that live until
          // the child ends.
          std::string program = tool;
          std::string flag = "-S";
          std::string server = "srv";
          char *argv[] = {program.data(), flag.data(), server.data(), nullptr};
          int argc = 3;
          setRealName(argv);
          getLocalServer(&argc, argv);
          setToDisplayMode(DISPLAY_COMMAND);
          if (initFormStacks() != 1) return 1;
          // The nodes need the stacks made just before. top is called in the child, so the tree it
          // builds belongs to that process alone.
          if (top && pushCurrentNode(top()) != 0) return 2;
          // Runs after the start-up so that it can override it: the Motif test changes the display
          // mode that was set to DISPLAY_COMMAND above.
          before();
          operation();
          // _exit writes out no stdio buffers, so without this flush the text printed by the
          // operation would be lost.
          fflush(nullptr);
          // Skips the exit handlers, so what a test sees on the server or in the output comes from
          // the operation and not from the client's own way out.
          _exit(0);
        },
        20000);
  }

  // The arguments a stand-in was started with, once its log is complete.
  Words arguments(const char *name) {
    // The client does not have to wait for what it started, so the program may still be running
    // when run() has returned; hence the polling for up to 15 seconds. On a timeout the words "no
    // log" make the comparison fail with a readable text.
    const std::string log = root_.path(std::string("/") + name + ".argv");
    if (!testsupport::wait_until([&] { return std::filesystem::exists(log); },
                                 std::chrono::seconds(15)))
      return {"no log"};
    std::ifstream in(log);
    Words words;
    for (std::string line; std::getline(in, line);) words.push_back(line);
    return words;
  }

  testsupport::TempRoot root_;
};

// A choice list with one item, which carries the program name that the operation reads. The tests
// call the operation directly, so the item's next string is not followed.
NodePtr *programList(const char *value) {
  ListNode *list = createListNode("Companion programs", "", "companion_programs", "", 0, 1);
  addListItem(list, 0, value, "", value, "", "run_new_prog()");
  return create_node_ptr(NODE_LIST, list, "companion_programs");
}

// Takes pairs of field name and value. The operations find a field by its name, so the names have
// to be the ones they look for: "network_host" with "H" ends up as "-h H".
NodePtr *menuOf(const std::vector<std::pair<const char *, const char *>> &values) {
  MenuNode *menu =
      create_menu_node("Update", "", "", "", "", static_cast<int>(values.size()), nullptr);
  for (size_t i = 0; i < values.size(); ++i) {
    // The first pair member serves as the field's texts and, in addMenuNode, as the name of its
    // node; the second is the value it starts with.
    StringNode *field = createStringNode(values[i].first, "", values[i].first, "", "",
                                         values[i].second, 15, "", "", 64, "", "");
    addMenuNode(menu, static_cast<int>(i), values[i].first, NODE_STRING, field);
  }
  return create_node_ptr(NODE_MENU, menu, "update");
}

TEST_F(CompanionPrograms, TheStartedProgramsGetTheirArguments) {
  struct Case {
    const char *label;
    NodePtr *(*top)();
    void (*operation)();
    const char *program;
    Words expected;
  };
  // The empty "printers_log" in the last row shows that a field without a value adds neither flag
  // nor argument.
  const Case cases[] = {
      {"a companion program",
       [] { return programList("qn_res"); },
       run_new_prog,
       "qn_res",
       {"-S", "srv"}},
      {"one print server",
       [] {
         return menuOf({{"updztkprt_filename_tag", "F"}, {"network_host", "H"}});
       },
       updztkprt,
       "updztkprt",
       {"-s", "-f", "F", "-h", "H"}},
      {"a list and a Tolm file",
       [] {
         return menuOf({{"printers_list", "L"}, {"printers_log", ""}, {"printers_Tolm", "T"}});
       },
       UPDZTKPRTMULTIFUNCTNAME,
       "multiupdztkprt",
       {"-i", "-f", "L", "-n", "T"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // The rows share one root but start three different programs, so a log left by an earlier row
    // cannot be taken for this one's. A second row for the same program would need its log removed
    // first.
    const auto result = run("ztkprt", c.top, c.operation);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(arguments(c.program), c.expected) << result.err;
  }
}

// The processes whose parent is parent, living or ended but not waited for.
std::set<pid_t> childrenOf(pid_t parent) {
  std::set<pid_t> children;
  for (const auto &entry : std::filesystem::directory_iterator("/proc")) {
    // Entries of /proc that are not processes have no readable stat and are passed over. "self"
    // has one, but the caller asks for its own children and no process is its own parent, so the
    // conversion of the name to a number is not reached for it.
    std::ifstream in(entry.path() / "stat");
    std::string stat;
    if (!std::getline(in, stat)) continue;
    // The command name stands in parentheses and may itself hold spaces and brackets, so the
    // fields are read from the last one on: "12 (a) b) S 7" gives state S and parent 7.
    const size_t end = stat.rfind(')');
    char state = 0;
    int parentId = 0;
    if (end != std::string::npos &&
        std::sscanf(stat.c_str() + end + 1, " %c %d", &state, &parentId) == 2 && parentId == parent)
      children.insert(std::stoi(entry.path().filename().string()));
  }
  return children;
}

// Enough starts that a child left behind by any one of them shows in the count, and also the
// number of log lines waited for.
constexpr int kLaunches = 20;
// run() takes plain function pointers, to which a lambda with captures does not convert, so the
// operation of the current row is handed over through this global.
void (*launched)() = nullptr;

// In the Motif mode the client goes on at once: however many programs it
// starts, none stays its child, so none is left a zombie.
TEST_F(CompanionPrograms, MotifStartsLeaveNoChildBehind) {
  // These stand-ins add a line per start, so that every start is seen.
  for (const char *name : {"/usr/quorlin/bin/qn_many", "/usr/openwin/bin/xview/cmdtool"}) {
    // Named after the program's last path part: "/usr/quorlin/bin/qn_many" logs to "/qn_many.log",
    // the name that the rows below use.
    const std::string log =
        root_.path("/" + std::filesystem::path(name).filename().string() + ".log");
    // "$*" puts the arguments of one start on one line. Opening with >> appends, so starts that
    // run at the same time add their lines without overwriting one another.
    chmod(root_.write(name, "#!/bin/sh\necho \"$*\" >> '" + log + "'\n").c_str(), 0755);
  }
  const std::string utility = root_.path("/usr/bin/lsvirprt");
  struct Case {
    const char *label;
    NodePtr *(*top)();
    void (*operation)();
    const char *log;
    std::string line;
  };
  const Case cases[] = {
      {"a companion program", [] { return programList("qn_many"); }, run_new_prog, "/qn_many.log",
       "-S srv -display :5"},
      {"the older utility", [] { return programList("/usr/bin/lsvirprt"); }, run_old_prog,
       "/cmdtool.log", "-title " + utility + " -display :5 " + utility},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    // Has to be set before run(), because the child takes over the value this process holds when
    // it begins.
    launched = c.operation;
    const auto result = run(
        "ztkprt", c.top,
        [] {
          for (int i = 0; i < kLaunches; ++i) launched();
          // Counted straight after the last start, without a pause in which children could end or
          // be collected. The count includes ended ones, so a zombie would show too.
          printf("children %zu\n", childrenOf(getpid()).size());
        },
        [] {
          // Replaces the command mode that the start-up set. The display name ":5" is what the
          // expected lines show after -display.
          setToDisplayMode(DISPLAY_MOTIF);
          setDisplayName(":5");
        });
    EXPECT_EQ(result.out, "children 0\n") << result.err;
    const std::string log = root_.path(c.log);
    auto lines = [&] {
      std::ifstream in(log);
      Words found;
      for (std::string line; std::getline(in, line);) found.push_back(line);
      return found;
    };
    // The client has already ended, but the programs it started may still be writing, so the log
    // is read again until it holds all 20 lines.
    EXPECT_TRUE(testsupport::wait_until([&] { return lines().size() == kLaunches; },
                                        std::chrono::seconds(15)))
        << lines().size();
    // The lines are identical, so the order in which the programs got to write does not matter.
    EXPECT_EQ(lines(), Words(kLaunches, c.line));
  }
}

TEST_F(CompanionPrograms, ANameThatLeavesTheBinDirectoryIsRefused) {
  for (const char *name : {"../qn_res", "/bin/sh", ".."}) {
    SCOPED_TRACE(name);
    // Static, so that the lambda can use it without a capture and still convert to the function
    // pointer that run() takes.
    static std::string value;
    value = name;
    const auto result = run(
        "ztkprt", [] { return programList(value.c_str()); }, run_new_prog);
    // The refusal shows as a message on the error output while the client itself carries on, the
    // same wording as for a program that cannot be started.
    EXPECT_NE(result.err.find("was unable to execute"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(root_.path("/qn_res.argv")));
  }
}

TEST_F(CompanionPrograms, AFailedStartLeavesTheClientRegistered) {
  // The address is derived from the test's name, to keep this server apart from those of other
  // tests.
  const std::string address = testsupport::SimQuorlind::loopback_for("companion_programs_test");
  testsupport::SimQuorlind server(root_.dir(), address);
  const auto result = run(
      "quorlin", [] { return programList("qn_missing"); },
      [] {
        run_new_prog();
        // Printed just when run_new_prog comes back, so finding it shows that the failed start did
        // not end the client.
        puts("parent goes on");
      },
      [&] {
        // Connects the client and marks it as registered, so that an exit hook run by the failed
        // child would have a session to unregister. The client leaves through _exit, so an
        // unregister command seen by the server could not be its own ordinary goodbye.
        server.connectEngine();
        client_registered = 1;
      });
  EXPECT_NE(result.out.find("parent goes on"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("qn_missing was unable to execute."), std::string::npos) << result.err;
  // The child went without unregistering the client's session.
  for (const auto &command : server.commands())
    EXPECT_FALSE(command.number("cmd") == 6 && command.number("sub") == 2);
}

}  // namespace
