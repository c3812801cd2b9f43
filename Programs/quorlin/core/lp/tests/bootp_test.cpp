// BOOTP entries in a private /etc/bootptab: the entry's fields in their
// order, the duplicate test by entry name, the template copied in where
// there is no table, the failures, and the values that would smuggle tags
// or entries into the table.
#include "Programs/quorlin/core/lp/bootp.h"

#include <arpa/inet.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "Programs/quorlin/core/lp/tests/lp_fixture.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/resolver.h"

namespace {

using lptest::message;
using lptest::raisedTexts;
using testsupport::TempRoot;
using Argv = std::vector<std::string>;

// Stands in for the name lookup: pr1 and pr10 have addresses and every other name fails, so the
// tests need no network and know which ip field to expect.
std::optional<ResolvedHost> hostsByName(const std::string &name) {
  const char *dotted = name == "pr1" ? "10.0.0.21" : name == "pr10" ? "10.0.0.30" : nullptr;
  if (!dotted) return std::nullopt;
  return ResolvedHost{name, inet_addr(dotted)};
}

std::optional<ResolvedHost> noAddresses(uint32_t) { return std::nullopt; }

// Every field a value of its own, so that two swapped fields show.
constexpr const char *kType = "6";
constexpr const char *kAddress = "00:04:00:aa:bb:cc";
constexpr const char *kGateway = "10.0.0.1";
constexpr const char *kMask = "255.255.255.0";
// The ip field is the address hostsByName gives for pr1. The mask comes before the gateway here,
// although insertBootpEntry takes the gateway first, so passing the two on in argument order would
// show.
const std::string kEntry =
    "\npr1:ht=6:ha=00:04:00:aa:bb:cc:ip=10.0.0.21:sm=255.255.255.0:gw=10.0.0.1:\n";

// Puts the fake lookups in place for the length of one test; the destructor clears them so that
// they do not reach tests of other fixtures.
class Bootp : public lptest::LpTest {
 protected:
  Bootp() { setResolverSeam({hostsByName, noAddresses}); }
  ~Bootp() override { setResolverSeam({nullptr, nullptr}); }
  std::string table() const { return root_.path("/etc/bootptab"); }
  int addPr1() const { return insertBootpEntry("pr1", kType, kAddress, kGateway, kMask); }
};

TEST_F(Bootp, TheEntryIsAppendedWithItsFieldsInOrder) {
  // Neither existing line may count as pr1: one belongs to pr10, whose name merely starts the same
  // way, and the other is a comment.
  std::string before = "# the table\npr10:ht=1:ha=000400aabb10:ip=10.0.0.30:\n#pr1:ht=1:\n";
  root_.write("/etc/bootptab", before);
  EXPECT_EQ(addPr1(), 0);
  EXPECT_EQ(TempRoot::read(table()), before + kEntry);
  EXPECT_TRUE(raisedTexts().empty());
  // With a table already there no command is run, so the template copy is not attempted.
  EXPECT_TRUE(lp_.calls().empty());
}

TEST_F(Bootp, APlainHardwareAddressIsTakenAsItStands) {
  root_.write("/etc/bootptab", "");
  // Twelve digits without colons are as good as the colon form, and their upper case is kept in
  // the ha field.
  EXPECT_EQ(insertBootpEntry("pr1", "1", "000400AABBCC", kGateway, kMask), 0);
  EXPECT_EQ(TempRoot::read(table()),
            "\npr1:ht=1:ha=000400AABBCC:ip=10.0.0.21:sm=255.255.255.0:gw=10.0.0.1:\n");
}

// The entry of a host is the line that begins with its name and a ":".
TEST_F(Bootp, OnlyAnEntryOfTheSameNameIsADuplicate) {
  struct Case {
    const char *label;
    std::string line;
    bool duplicate;
  };
  // A bare "pr1" counts as an entry even without its ":", and the long line checks that a name is
  // still recognised when more than 300 characters follow. In the cases that are no duplicate, pr1
  // is part of a longer name or stands somewhere other than the start of the line.
  for (const Case &c :
       {Case{"same name", "pr1:ht=1:ha=000400aabbcc:", true}, Case{"name alone", "pr1", true},
        Case{"long line", "pr1:" + std::string(300, 'x') + ":", true},
        Case{"longer name", "pr10:ht=1:", false}, Case{"comment", "#pr1:ht=1:", false},
        Case{"name inside", "xpr1:ht=1:", false}, Case{"in a value", "pr2:ht=1:tc=pr1:", false},
        Case{"continued line", "\t:ht=pr1:", false}}) {
    // Raised messages pile up across the loop, so without this a case would also see those of the
    // cases before it.
    testsupport::clearMessages();
    // The tested line comes second, so the search has to go past an entry that does not match.
    std::string before = "pr0:ht=1:\n" + c.line + "\n";
    root_.write("/etc/bootptab", before);
    EXPECT_EQ(addPr1(), c.duplicate ? 1 : 0) << c.label;
    if (c.duplicate) {
      EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(653, "pr1")}) << c.label;
      EXPECT_EQ(TempRoot::read(table()), before) << c.label;
    } else {
      EXPECT_EQ(TempRoot::read(table()), before + kEntry) << c.label;
    }
  }
}

TEST_F(Bootp, WithoutATableTheTemplateIsCopiedIn) {
  std::string templ = root_.write("/usr/quorlin/etc/bootptab", "# template\n");
  EXPECT_EQ(addPr1(), 0);
  EXPECT_EQ(lp_.argvs(), (std::vector<Argv>{{paths::copy_program(), templ, table()}}));
  // The entry stands after the template's text, so the copy has to be finished before the entry is
  // appended.
  EXPECT_EQ(TempRoot::read(table()), "# template\n" + kEntry);
}

TEST_F(Bootp, WithoutTableOrTemplateNothingIsWritten) {
  EXPECT_EQ(addPr1(), 1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(685, table().c_str())});
  // The failed attempt must not leave an empty table behind either.
  EXPECT_FALSE(std::filesystem::exists(table()));
}

// A table that exists but cannot be opened is never replaced by the template.
TEST_F(Bootp, ATableThatCannotBeOpenedIsNotCopiedOver) {
  // A directory in the table's place cannot be opened for writing even by root, while the path
  // still exists. The template is there as well, so a copy would be possible and its absence below
  // means something.
  std::filesystem::create_directories(table());
  root_.write("/usr/quorlin/etc/bootptab", "# template\n");
  EXPECT_EQ(addPr1(), 1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(685, table().c_str())});
  EXPECT_TRUE(lp_.calls().empty());
}

// The file size limit stands in for a full or read-only disk (root writes
// past permissions); the table keeps no part of the entry.
TEST_F(Bootp, AFailedWriteLeavesTheTableAsItWas) {
  std::string before = "pr0:ht=1:\n";
  root_.write("/etc/bootptab", before);
  // Going over the limit raises SIGXFSZ, which would end the test process; when it is ignored, the
  // write fails with an error instead.
  struct sigaction ignore = {}, saved = {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &saved);
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  rlimit limited = old;
  // The old table is 10 bytes, so the limit is 14: the old text fits, but the entry does not. If
  // its first 4 bytes get written, they have to be taken back.
  limited.rlim_cur = before.size() + 4;
  setrlimit(RLIMIT_FSIZE, &limited);
  int result = addPr1();
  // The limit holds for every file the process writes, so it is lifted before the checks below can
  // report anything. Only the soft limit was lowered, which is why it may be raised again without
  // privileges.
  setrlimit(RLIMIT_FSIZE, &old);
  sigaction(SIGXFSZ, &saved, nullptr);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(590, table().c_str())});
  EXPECT_EQ(TempRoot::read(table()), before);
}

TEST_F(Bootp, AHostThatDoesNotResolveIsRefused) {
  root_.write("/etc/bootptab", "");
  EXPECT_EQ(insertBootpEntry("nowhere", kType, kAddress, kGateway, kMask), 1);
  EXPECT_EQ(raisedTexts(), std::vector<std::string>{message(305, "nowhere")});
  EXPECT_EQ(TempRoot::read(table()), "");
}

// Values go between ":" separators and line ends: none may hold one, nor
// the "\" that escapes the next character.
TEST_F(Bootp, ValuesThatWouldAddTagsOrEntriesAreRefused) {
  // raised is the one message expected for the case: 305 for the host, 304 for the hardware
  // address, and 216 for the other fields with the bad character, the whole value and the field's
  // tag.
  struct Case {
    const char *label;
    const char *host, *type, *address, *gateway, *mask;
    std::string raised;
  };
  // Counting alone does not settle an address: "0:004:00:aa:bb:cc" has twelve digits and five
  // colons like a good one, but its first two groups hold one and three digits.
  for (const Case &c : {Case{"host with a tag", "pr1:bf=/etc/shadow", kType, kAddress, kGateway,
                             kMask, message(305, "pr1:bf=/etc/shadow")},
                        Case{"host with a line", "pr1\npr2", kType, kAddress, kGateway, kMask,
                             message(305, "pr1\npr2")},
                        Case{"address with a tag", "pr1", kType, "00:04:00:aa:bb:cc:bf=/etc/shadow",
                             kGateway, kMask, message(304, "00:04:00:aa:bb:cc:bf=/etc/shadow")},
                        Case{"short address", "pr1", kType, "000400aabb", kGateway, kMask,
                             message(304, "000400aabb")},
                        Case{"address not hex", "pr1", kType, "000400aabbzz", kGateway, kMask,
                             message(304, "000400aabbzz")},
                        Case{"pairs misplaced", "pr1", kType, "0:004:00:aa:bb:cc", kGateway, kMask,
                             message(304, "0:004:00:aa:bb:cc")},
                        Case{"dashes", "pr1", kType, "00-04-00-aa-bb-cc", kGateway, kMask,
                             message(304, "00-04-00-aa-bb-cc")},
                        Case{"type with a line", "pr1", "1\npr2:ht=1", kAddress, kGateway, kMask,
                             message(216, '\n', "1\npr2:ht=1", "ht")},
                        Case{"mask with a tag", "pr1", kType, kAddress, kGateway, "255.0.0.0:bf=x",
                             message(216, ':', "255.0.0.0:bf=x", "sm")},
                        Case{"gateway escaping", "pr1", kType, kAddress, "10.0.0.1\\", kMask,
                             message(216, '\\', "10.0.0.1\\", "gw")},
                        Case{"gateway with CR", "pr1", kType, kAddress, "10.0.0.1\r", kMask,
                             message(216, '\r', "10.0.0.1\r", "gw")}}) {
    testsupport::clearMessages();
    // The table is written afresh for each case, so an entry let through by one case cannot affect
    // the next.
    root_.write("/etc/bootptab", "pr0:ht=1:\n");
    EXPECT_EQ(insertBootpEntry(c.host, c.type, c.address, c.gateway, c.mask), 1) << c.label;
    EXPECT_EQ(raisedTexts(), std::vector<std::string>{c.raised}) << c.label;
    EXPECT_EQ(TempRoot::read(table()), "pr0:ht=1:\n") << c.label;
  }
}

// Needs no fixture, since mk_bootpEntry is handed the address and touches neither the table nor
// the lookup.
TEST(BootpEntry, IsABlankLineThenTheTaggedFields) {
  EXPECT_EQ(mk_bootpEntry("h", "1", "00:04:00:aa:bb:cc", "10.0.0.9", "10.0.0.1", "255.255.255.0"),
            "\nh:ht=1:ha=00:04:00:aa:bb:cc:ip=10.0.0.9:sm=255.255.255.0:gw=10.0.0.1:\n");
}

}  // namespace
