// The privilege decision, each case in a forked child that takes another
// user's ids first (the tests run as root).
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "datamodel/hooks.h"
#include "datamodel/privilege.h"
#include "datamodel/tests/message_spy.h"
#include "tests/support/temp_root.h"

namespace {

// Runs the privilege decision under several identities and compares both the answer and the ids
// left afterwards. The fixture creates tool files owned by kToolGroup in a temporary root and
// names them through hooks; decideAs then forks a child that takes on the identity, asks
// isPrivilidged and sends one line back through a pipe. The separate process matters because the
// first answer is kept and changed ids would stay with the test program.
constexpr uid_t kUser = 4321;
constexpr gid_t kToolGroup = 5001;
constexpr gid_t kOtherGroup = 5002;
// Index of "mkztkque" in the names table below. The getRealName hook returns such an index, and 0
// selects the client "quorlin".
constexpr int kMkztkque = 8;

char *names[20] = {
    const_cast<char *>("quorlin"), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    const_cast<char *>("mkztkque")};
// Set inside the child before the decision, so the value in the parent does not change.
int tool = 0;

// Runs body in a child process and returns what it wrote.
std::string inChild(const std::function<std::string()> &body) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return "no pipe";
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    std::string result = body();
    ssize_t ignored = write(pipeFds[1], result.data(), result.size());
    (void)ignored;
    // Leaves without running destructors or exit handlers, which in the child would act on state
    // the parent still uses, such as the temporary root.
    _exit(0);
  }
  // The parent must close its own writing end, or the read loop below would never see the end of
  // the data.
  close(pipeFds[1]);
  std::string result;
  char buffer[256];
  ssize_t n;
  // Reads to the end before waiting, so a child with more output than the pipe holds cannot block.
  // The exit status is not examined: a child that dies early shows up as an empty or short result.
  while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
    result.append(buffer, static_cast<size_t>(n));
  close(pipeFds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return result;
}

struct Identity {
  std::vector<gid_t> groups;
  gid_t realGroup;
  uid_t effectiveUser;  // 0 as for a program installed set-user-id root
};

// Takes the identity, decides, and reports "privileged ruid euid messages".
std::string decideAs(const Identity &who, int runningTool) {
  return inChild([&] {
    tool = runningTool;
    // Groups come first and the user last, because a process that has given up root may no longer
    // change its groups.
    if (setgroups(who.groups.size(), who.groups.data()) != 0) return std::string("setgroups");
    if (setresgid(who.realGroup, who.realGroup, who.realGroup) != 0)
      return std::string("setresgid");
    // The saved id equals the effective one. With 0 the child can still become root, as a
    // set-user-id program can; with kUser there is no way back.
    if (setresuid(kUser, who.effectiveUser, who.effectiveUser) != 0)
      return std::string("setresuid");
    testsupport::clearMessages();
    int privileged = isPrivilidged();
    // The ids are read after the decision because isPrivilidged changes them: a member running a
    // tool ends with "0 0", other cases with the real user twice.
    std::string result = std::to_string(privileged) + " " + std::to_string(getuid()) + " " +
                         std::to_string(geteuid());
    for (const auto &m : testsupport::raisedMessages()) result += " " + m.name + ":" + m.text;
    return result;
  });
}

class Privilege : public ::testing::Test {
 protected:
  void SetUp() override {
    // The child runs partly as an ordinary user, who needs search permission on the root directory
    // to reach the tool files.
    chmod(root_.dir().c_str(), 0755);
    toolFile_ = root_.write("/usr/quorlin/bin/mkztkque", "");
    chown(toolFile_.c_str(), 0, kToolGroup);
    chown(root_.write("/usr/quorlin/bin/quorlin", "").c_str(), 0, kToolGroup);
    ProgramHooks hooks = {};
    hooks.getProgramNames = [] { return names; };
    hooks.getRealName = [] { return tool; };
    setProgramHooks(hooks);
  }
  void TearDown() override { setProgramHooks({}); }
  testsupport::TempRoot root_;
  std::string toolFile_;
};

const std::string kUserIds = std::to_string(kUser) + " " + std::to_string(kUser);

TEST_F(Privilege, RootIsPrivileged) {
  // Runs in a child even though no id changes, so the kept answer is not inherited by children
  // forked for later tests.
  EXPECT_EQ(inChild([] { return std::to_string(isPrivilidged()); }), "1");
}

TEST_F(Privilege, GroupOfTheToolFileDecides) {
  struct Case {
    const char *what;
    Identity who;
    int tool;
    std::string expected;
  };
  // Thirty other groups with the tool's group last, so a lookup that stops after a fixed 16 would
  // miss it.
  std::vector<gid_t> many;
  for (gid_t g = 6000; g < 6030; ++g) many.push_back(g);
  many.push_back(kToolGroup);
  // Membership alone is not enough: in the last row the user is a member but has no root id to
  // return to, and the answer is 0. A member running the client is privileged too, yet keeps the
  // user's ids.
  const Case cases[] = {
      {"member, a tool: runs as root",
       {{kOtherGroup, kToolGroup}, kOtherGroup, 0},
       kMkztkque,
       "1 0 0"},
      {"member, the client: keeps the real user",
       {{kToolGroup}, kOtherGroup, 0},
       0,
       "1 " + kUserIds},
      {"not a member", {{kOtherGroup}, kOtherGroup, 0}, kMkztkque, "0 " + kUserIds},
      {"member among more than 16 groups", {many, kOtherGroup, 0}, kMkztkque, "1 0 0"},
      {"the tool's group as real group only", {{}, kToolGroup, 0}, kMkztkque, "1 0 0"},
      {"member that cannot become root",
       {{kToolGroup}, kOtherGroup, kUser},
       kMkztkque,
       "0 " + kUserIds},
  };
  for (const Case &c : cases) EXPECT_EQ(decideAs(c.who, c.tool), c.expected) << c.what;
}

// When the tool file cannot be examined the answer is a refusal, even for a member of the group,
// and the message names the full path.
TEST_F(Privilege, MissingToolFileIsReported) {
  unlink(toolFile_.c_str());
  EXPECT_EQ(decideAs({{kToolGroup}, kOtherGroup, 0}, kMkztkque),
            "0 " + kUserIds + " CNS:Cannot STAT file: " + toolFile_ + "\n");
}

TEST_F(Privilege, WithoutToolNamesNobodyButRootIsPrivileged) {
  setProgramHooks({});
  std::string got = decideAs({{kToolGroup}, kOtherGroup, 0}, 0);
  // Only the start is compared, since the path in the message is not fixed here: "0 " is 2
  // characters, the ids 9 and " CNS:" 5, so 16 in all.
  EXPECT_EQ(got.substr(0, 2 + kUserIds.size() + 5), "0 " + kUserIds + " CNS:");
}

TEST_F(Privilege, FirstAnswerIsKept) {
  std::string got = inChild([] {
    tool = kMkztkque;
    gid_t groups[] = {kOtherGroup};
    setgroups(1, groups);
    if (setresuid(kUser, 0, 0) != 0) return std::string("setresuid");
    int first = isPrivilidged();
    gid_t member[] = {kToolGroup};
    setgroups(1, member);  // still allowed: the effective user is root
    return std::to_string(first) + std::to_string(isPrivilidged());
  });
  EXPECT_EQ(got, "00");
}

TEST(Groups, MembershipByPrimaryGroupOrMemberName) {
  // An id unknown on either side is no member, which gives 0 and not an error.
  EXPECT_EQ(is_in_group(0, 0), 1);
  EXPECT_EQ(is_in_group(0, 4294967000u), 0);
  EXPECT_EQ(is_in_group(4294967000u, 0), 0);
  struct group *g = getgrnam("root");
  ASSERT_NE(g, nullptr);
  // Spaces, tabs and backspaces are removed at both ends. The arguments are literals, so
  // strip_name must not write into them.
  EXPECT_STREQ(strip_name(" \b name\t \b"), "name");
  EXPECT_STREQ(strip_name(""), "");
}

}  // namespace
