// Composing messages, references and the null-tolerant helpers, with the
// built-in texts (no catalogue is opened in this process).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "common_libraries/NLS/nls.h"
#include "common_libraries/NLS/tests/fresh_process.h"
#include "common_libraries/NLS/tests/recording_hook.h"

namespace {

// Takes ownership of the malloc'd text. The returned string is copied before owner frees the
// buffer, and a null pointer becomes "(null)", so a failed call shows up as a failed comparison
// instead of a crash.
std::string taken(char *composed) {
  std::unique_ptr<char, decltype(&free)> owner(composed, free);
  return composed ? composed : "(null)";
}

// An argument is inserted as data and must not be read as a format again: with "100%s%n" a second
// expansion would look for arguments that nobody passed. The stored "%%" shrinks to "%" once, so
// "10%%" gives "10%".
TEST(Composition, ExpandsEachTextOnce) {
  EXPECT_EQ(taken(NLSText(1735)), "Feeder 1 10%");
  EXPECT_EQ(taken(NLSText(1428)), "%disk%");
  EXPECT_EQ(taken(NLSText(583)), "v");
  EXPECT_EQ(taken(NLSText(384, "foo")), "Unknown program: foo\n");
  EXPECT_EQ(taken(NLSText(384, "100%s%n")), "Unknown program: 100%s%n\n");
}

TEST(Composition, WorksBeforeTheCatalogueIsOpened) {
  // The child prints the text because memory changed after the fork is not visible to the parent;
  // only the pipes carry results back.
  const ChildOutput child =
      inFreshProcess([] { fputs(taken(NLSText(633, 8192)).c_str(), stdout); });
  EXPECT_EQ(child.out, "Quorlin packet size must be >= 64 and <= 8192\n");
}

TEST(Composition, GivesAnEmptyTextForNumbersWithoutText) {
  // The numbers lie below the table (-1, 0), in rows without text (588, 2650) and past the last
  // number 2901. The result is an empty string that can still be freed, not null, since taken
  // would turn null into "(null)". The extra "x" has no conversion to fill.
  for (int n : {-1, 0, 588, 2650, 2902, 5000, 9999}) EXPECT_EQ(taken(NLSText(n, "x")), "") << n;
}

TEST(Composition, BoundsLongArgumentsTo1023Characters) {
  const std::string longName(5000, 'a');
  const std::string composed = taken(NLSText(384, longName.c_str()));
  EXPECT_EQ(composed.size(), 1023u);
  // The fixed part "Unknown program: " takes 17 characters, so 1006 of the 5000 letters remain: 17
  // + 1006 = 1023.
  EXPECT_EQ(composed, ("Unknown program: " + longName).substr(0, 1023));

  // NLSsprintf is given no buffer size, so the caller must provide 1024 bytes: 1023 characters and
  // the terminating NUL at index 1023. The 'Z' filling makes a longer write visible, as the 76
  // bytes from 1024 to 1099 must stay unchanged.
  std::string buffer(1100, 'Z');
  NLSsprintf(buffer.data(), 759, longName.c_str(), "x");
  EXPECT_EQ(strlen(buffer.c_str()), 1023u);
  EXPECT_EQ(buffer.substr(1024), std::string(76, 'Z'));
}

TEST(Composition, PrintsTheComposedTextAsData) {
  const ChildOutput child = inFreshProcess([] {
    // If the finished text were handed to printf as its format, the "%s%d" from the argument would
    // be expanded here. The two calls use different streams, which the child's separate pipes keep
    // apart.
    NLSprintf(384, "%s%d");
    NLSfprintf(stderr, 759, "%n", "%%");
  });
  EXPECT_EQ(child.out, "Unknown program: %s%d\n");
  EXPECT_EQ(child.err, "Adding %n to the %% server file.\n");
}

TEST(Composition, HandsRaisedMessagesToTheHookUnchanged) {
  // The list of raised messages lives as long as the process, so it is emptied first; otherwise
  // messages from other tests would upset the size check and the indexes.
  raisedMessages().clear();
  const char *name = "RA";
  const char *extra = "reset_current_adapter()";
  // After the number come type, name and extra for the hook, and only then the arguments for the
  // conversions: "host" and '2' give "host:2".
  NLSCreateErrorNode(414, 4, name, extra, "host", '2');
  NLSCreateErrorNode(507, 6, name, nullptr);
  ASSERT_EQ(raisedMessages().size(), 2u);
  EXPECT_EQ(raisedMessages()[0].text, "host:2 Printer successfully reset.\n");
  EXPECT_EQ(raisedMessages()[0].type, 4);
  // EXPECT_EQ on two char pointers compares addresses, not contents. It therefore proves that the
  // very same pointer reached the hook, which EXPECT_STREQ would not.
  EXPECT_EQ(raisedMessages()[0].name, name);
  EXPECT_EQ(raisedMessages()[0].extra, extra);
  EXPECT_EQ(raisedMessages()[1].text, "Done");
  EXPECT_EQ(raisedMessages()[1].extra, nullptr);
}

struct ReferenceCase {
  const char *text;
  int number;
};

// googletest calls this to show a parameter. Null needs its own branch because streaming a null
// char pointer is not allowed.
void PrintTo(const ReferenceCase &c, std::ostream *os) { *os << (c.text ? c.text : "(null)"); }

class ReferenceTest : public testing::TestWithParam<ReferenceCase> {};

TEST_P(ReferenceTest, NamesItsMessageNumber) {
  EXPECT_EQ(NLSFindMessageNumber(GetParam().text), GetParam().number);
}

// Accepted are the exact prefix "MSG#" and two to four digits, with nothing before or after. One
// digit, five digits, a sign, a space or lower case gives 0, which stands for no reference. The
// table is not consulted: "MSG#5000" gives 5000 although no such message exists.
INSTANTIATE_TEST_SUITE_P(Catalogue, ReferenceTest,
                         testing::Values(ReferenceCase{"MSG#07", 7}, ReferenceCase{"MSG#12", 12},
                                         ReferenceCase{"MSG#507", 507},
                                         ReferenceCase{"MSG#1735", 1735},
                                         ReferenceCase{"MSG#2901", 2901},
                                         ReferenceCase{"MSG#5000", 5000}, ReferenceCase{"MSG#7", 0},
                                         ReferenceCase{"MSG#12345", 0}, ReferenceCase{"msg#12", 0},
                                         ReferenceCase{"MSG#1a", 0}, ReferenceCase{" MSG#12", 0},
                                         ReferenceCase{"MSG#12 ", 0}, ReferenceCase{"MSG#0000", 0},
                                         ReferenceCase{"MSG#-1", 0}, ReferenceCase{"MSG#+12", 0},
                                         ReferenceCase{"MSG# 12", 0}, ReferenceCase{"MSG#", 0},
                                         ReferenceCase{"MSX#12", 0}, ReferenceCase{"", 0},
                                         ReferenceCase{nullptr, 0}));

TEST(Translation, ReplacesAReferenceByItsMessage) {
  struct {
    const char *reference;
    const char *message;
  } cases[] = {
      {"MSG#0507", "Done"},
      {"MSG#1735", "Feeder 1 10%"},
      {"MSG#1428", "%disk%"},
      // composed without arguments: a conversion stays as written
      {"MSG#384", "Unknown program: %s\n"},
      {"MSG#2559", "Current Level=%s Total Levels=%s"},
  };
  for (const auto &c : cases) {
    // With flag 1 the input must come from malloc, because it is freed once a message replaces it.
    char *owned = strdup(c.reference);
    EXPECT_EQ(taken(NLSTranslate(owned, 1)), c.message) << c.reference;  // frees owned
    char borrowed[16];
    strcpy(borrowed, c.reference);
    // With flag 0 the input stays the caller's, so an array on the stack is allowed. The result
    // has to be a separate buffer, since taken frees it and must never be given the array.
    char *translated = NLSTranslate(borrowed, 0);
    EXPECT_NE(translated, borrowed);
    EXPECT_EQ(taken(translated), c.message);
    EXPECT_STREQ(borrowed, c.reference);
  }
}

TEST(Translation, LeavesEverythingElseAsItStands) {
  // Outside the table, an empty slot, no reference at all: the input comes
  // back itself and is never freed, whatever the flag says.
  for (const char *text : {"MSG#5000", "MSG#9999", "MSG#0588", "MSG#2650", "MSG#0000", "MSG#7",
                           "MSG#12345", "Paper Size", "", "%s%n"}) {
    // A heap copy gives an address to compare. Reading and freeing it after the call relies on
    // NLSTranslate having left it alone even with flag 1.
    char *owned = strdup(text);
    EXPECT_EQ(NLSTranslate(owned, 1), owned) << text;
    EXPECT_STREQ(owned, text);
    free(owned);
  }
}

TEST(StringHelpers, TolerateNull) {
  // Null equals null and sorts after any string, hence 1 when it is on the left and -1 when it is
  // on the right.
  EXPECT_EQ(Strcmp(nullptr, nullptr), 0);
  EXPECT_EQ(Strcmp(nullptr, "a"), 1);
  EXPECT_EQ(Strcmp("a", nullptr), -1);
  EXPECT_LT(Strcmp("a", "b"), 0);
  EXPECT_EQ(Strcmp("b", "b"), 0);
  EXPECT_EQ(Strlen(nullptr), 0);
  EXPECT_EQ(Strlen("four"), 4);
  EXPECT_EQ(Strdup(nullptr), nullptr);
  char *copy = Strdup("copy");
  EXPECT_STREQ(copy, "copy");
  FRee(copy);
  FRee(nullptr);
  EXPECT_STREQ(getCharIDPrefix(), "MSG#");
  // The search goes by the stored text with its conversions unexpanded, and 0 means that no
  // message has it.
  EXPECT_EQ(findNLSMessageNum("Unknown program: %s\n"), 384);
  EXPECT_EQ(findNLSMessageNum("no such text"), 0);
}

}  // namespace
