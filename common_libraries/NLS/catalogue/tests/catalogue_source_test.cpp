// The gencat source writer: whatever a text holds, gencat and catgets give it
// back byte for byte, and the keys stay comments.
#include <nl_types.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_libraries/NLS/catalogue/catalogue_source.h"
#include "tests/support/temp_root.h"

namespace {

// Writes the source under the root and has gencat make a catalogue of it, output path first. The
// UTF-8 locale is needed because characters such as é stand unescaped in the source. A failure is
// recorded with EXPECT, since ASSERT cannot be used in a function that returns a value.
std::string compiled(const testsupport::TempRoot &root, const std::string &source) {
  const std::string input = root.write("/tmp/x.msg", source);
  const std::string catalogue = root.path("/tmp/x.cat");
  const testsupport::RunResult made =
      testsupport::run({GENCAT, catalogue, input}, {}, {"LC_ALL=C.UTF-8"});
  EXPECT_EQ(made.status, 0) << made.err;
  return catalogue;
}

TEST(CatalogueSource, TextsComeBackByteForByte) {
  testsupport::TempRoot root;
  // Row 4 would break its source line if its newlines were not escaped, row 7 reaches the highest
  // octal escape, \177, and row 8 holds directives that must stay text inside the quotes. The
  // numbers ascend, as gencat requires within a set.
  const std::vector<nls::SourceMessage> messages = {
      {1, "Empty", ""},
      {2, "Quotes", "say \"yes\" or \"no\""},
      {3, "Backslashes", "C:\\tmp\\ and a trailing \\"},
      {4, "Layout", "\n\tindented\n\n"},
      {5, "Spaces", "  leading and trailing  "},
      {6, "Percent", "Tray 1 10%% %s %d%c"},
      {7, "Controls", "bell\a esc\033[0m cr\r del\177 \001"},
      {8, "Dollar", "$ no comment $set 2 $quote '"},
      {9, "", "bloqué, Gerätedatei"},
      {2901, "NLSLastValue", ""},
  };
  const std::string catalogue = compiled(root, nls::gencatSource(messages));
  // The name contains a slash, so catopen takes it as a path and does not search NLSPATH.
  nl_catd handle = catopen(catalogue.c_str(), 0);
  ASSERT_NE(handle, reinterpret_cast<nl_catd>(-1));
  for (const nls::SourceMessage &m : messages)
    EXPECT_EQ(std::string(catgets(handle, 1, m.number, "(missing)")), m.text) << m.key;
  // Slot 10 lies in the gap between 9 and 2901, and set 2 would exist only if the "$set 2" inside
  // message 8 had been obeyed; both lookups must fall back to the default.
  EXPECT_STREQ(catgets(handle, 1, 10, "(missing)"), "(missing)");
  EXPECT_STREQ(catgets(handle, 2, 1, "(missing)"), "(missing)");
  catclose(handle);
}

TEST(CatalogueSource, KeysStandAsCommentsAboveTheirTexts) {
  EXPECT_EQ(nls::gencatSource({{4, "CATSadapter", " network print server\n"}, {7, "", "x"}}),
            "$quote \"\n$set 1\n$ CATSadapter\n4 \" network print server\\n\"\n7 \"x\"\n");
}

TEST(CatalogueSource, BuiltInMessagesAreEveryFilledSlotWithItsKey) {
  const std::vector<nls::SourceMessage> messages = nls::builtInMessages();
  // 16 of the 2901 slots hold no text and are left out, so a row added to an empty slot changes
  // this count.
  ASSERT_EQ(messages.size(), 2885u);
  EXPECT_EQ(messages.front().number, 1);
  EXPECT_EQ(messages.front().key, "NLSFirstValue");
  EXPECT_EQ(messages[3].number, 4);
  EXPECT_EQ(messages[3].key, "CATSadapter");
  EXPECT_EQ(messages[3].text, " network print server\n");
  EXPECT_EQ(messages.back().number, 2901);
  EXPECT_EQ(messages.back().key, "NLSLastValue");
}

}  // namespace
