// Choosing the language and opening its catalogue. The catalogue code keeps
// its language and handle for the process, so every case runs in a child.
#include <nl_types.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "common_libraries/NLS/nls.h"
#include "common_libraries/NLS/nls_test_seams.h"
#include "common_libraries/NLS/tests/catalogue_builder.h"
#include "common_libraries/NLS/tests/fresh_process.h"
#include "common_libraries/NLS/tests/recording_hook.h"
#include "common_libraries/NLS/tests/test_data.h"
#include "common_libraries/paths/paths.h"
#include "tests/support/temp_root.h"

namespace {

// The handle kept after a failed open; openNLSMessageCatalogue itself returns null in that case,
// so the tests check the two values separately.
const nl_catd kFailed = reinterpret_cast<nl_catd>(-1);

// Keeps unset apart from empty, since an empty LANG selects "C" while an unset one lets
// LC_MESSAGES decide.
void setOrUnset(const char *name, const std::optional<std::string> &value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// Removes LC_MESSAGES as well, so nothing inherited from the caller's environment can take part in
// the choice.
void useLanguage(const std::string &language) {
  setenv("LANG", language.c_str(), 1);
  unsetenv("LC_MESSAGES");
}

// Takes over a heap string from NLSText or NLSTranslate and frees it. A text from
// getNLSStaticMessage must not be passed, because the table owns that one.
std::string composed(char *text) {
  std::string s = text;
  free(text);
  return s;
}

// Message 2 as it is composed from the built-in text, with the full path of the language's
// catalogue in place of "%s".
std::string expectedWarning(const std::string &language) {
  return "WARNING: Cannot open message catalog:\n\t" +
         paths::install_path("/etc/catalogs/" + language + "/Quorlin.cat") +
         "\nContinuing with fallback messages.\n";
}

// The two environment values, where nullopt means unset, and the language name they must lead to.
struct LanguageCase {
  std::optional<std::string> lang;
  std::optional<std::string> lcMessages;
  std::string expected;
};

// GoogleTest finds this overload by argument type and uses it to show the environment of a failing
// case.
void PrintTo(const LanguageCase &c, std::ostream *os) {
  *os << "LANG=" << c.lang.value_or("(unset)")
      << " LC_MESSAGES=" << c.lcMessages.value_or("(unset)");
}

class LanguageTest : public testing::TestWithParam<LanguageCase> {};

// No catalogue is built here, so every open fails and its warning reveals the path that was tried.
// For LANG=fr the child prints "fr|fr|" and then the warning naming the fr directory.
TEST_P(LanguageTest, ComesFromTheEnvironment) {
  testsupport::TempRoot root;
  const LanguageCase c = GetParam();
  const ChildOutput child = inFreshProcess([&c] {
    setOrUnset("LANG", c.lang);
    setOrUnset("LC_MESSAGES", c.lcMessages);
    openNLSMessageCatalogue(1);
    printf("%s|%s|", getLanguageVar(), session_language);
    for (const RaisedMessage &m : raisedMessages()) fputs(m.text.c_str(), stdout);
  });
  EXPECT_EQ(child.out, c.expected + "|" + c.expected + "|" + expectedWarning(c.expected));
}

// A name that could lead out of the catalogs directory is no language: the
// catalogue is opened by tools that run with raised rights.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, LanguageTest,
    testing::Values(
        LanguageCase{std::nullopt, std::nullopt, "C"}, LanguageCase{"fr", std::nullopt, "fr"},
        LanguageCase{std::nullopt, "fr", "fr"}, LanguageCase{"de", "fr", "de"},
        LanguageCase{"", "fr", "C"}, LanguageCase{"", std::nullopt, "C"},
        LanguageCase{std::nullopt, "", "C"}, LanguageCase{"../x", std::nullopt, "C"},
        LanguageCase{"../../../tmp/x", "fr", "C"}, LanguageCase{".", std::nullopt, "C"},
        LanguageCase{"..", std::nullopt, "C"}, LanguageCase{"fr/../..", std::nullopt, "C"},
        LanguageCase{std::nullopt, "/tmp/x", "C"}, LanguageCase{"...", std::nullopt, "..."}));

TEST(Catalogue, ChoosesTheLanguageOnce) {
  testsupport::TempRoot root;
  const ChildOutput child = inFreshProcess([] {
    useLanguage("fr");
    // This first call fixes the language for the process, so the later change to "de" must affect
    // neither the name nor session_language.
    getLanguageVar();
    useLanguage("de");
    openNLSMessageCatalogue(0);
    printf("%s %s", getLanguageVar(), session_language);
  });
  EXPECT_EQ(child.out, "fr fr");
}

// Covers a text with an operand, one with an accent, one with "%%", a number the catalogue lacks
// and a "MSG#" reference.
TEST(Catalogue, ReplacesTheTextsItHolds) {
  testsupport::TempRoot root;
  buildCatalogue(root, "xx",
                 {{384, "Programme inconnu : %s\n"},
                  {1817, "Bac d'alimentation bloqué"},
                  {1735, "Bac 1 10%%"}});
  const ChildOutput child = inFreshProcess([] {
    useLanguage("xx");
    const nl_catd handle = openNLSMessageCatalogue(1);
    printf("%d|", handle != nullptr && handle != kFailed && handle == getNLSFileHandle());
    printf("%s|", composed(NLSText(384, "foo")).c_str());
    printf("%s|", composed(NLSText(1817)).c_str());
    printf("%s|", composed(NLSText(1735)).c_str());
    printf("%s|", composed(NLSText(507)).c_str());  // not in the catalogue
    // NLSTranslate frees the duplicated input because its second argument is 1, which leaves only
    // the result for composed to free.
    printf("%s|", composed(NLSTranslate(strdup("MSG#1817"), 1)).c_str());
    // The static look-up reads the table directly, so it stays English even while a catalogue is
    // open.
    printf("%s|%zu", getNLSStaticMessage(384), raisedMessages().size());
  });
  EXPECT_EQ(child.out,
            "1|Programme inconnu : foo\n|Bac d'alimentation bloqué|Bac 1 10%|Done|Bac "
            "d'alimentation bloqué|"
            "Unknown program: %s\n|0");
}

// Every text but the last two must be refused. The comparison looks at argument types alone: "%s"
// against "%d" differs, while "%-20s" and "%s" both take one string and match.
TEST(Catalogue, FallsBackOnEmptyAndMismatchedTexts) {
  testsupport::TempRoot root;
  buildCatalogue(root, "xx",
                 {
                     {507, ""},                            // empty
                     {384, "Unbekannt: %d\n"},             // another argument type
                     {759, "%s wird zu %s und %s\n"},      // one argument more
                     {1817, "Fach %s blockiert"},          // an argument the callers never pass
                     {2559, "Stand=%s"},                   // one argument fewer
                     {1735, "Fach 1 10%"},                 // a lone "%" is no "%%"
                     {454, "Hauptmenü"},                   // sound
                     {2345, "\n%-20s: Gerätedatei %s\n"},  // the same arguments, other fields
                 });
  const ChildOutput child = inFreshProcess([] {
    useLanguage("xx");
    openNLSMessageCatalogue(1);
    printf("%s|", composed(NLSText(507)).c_str());
    printf("%s|", composed(NLSText(384, "foo")).c_str());
    printf("%s|", composed(NLSText(759, "a", "b")).c_str());
    // NLSText passes no operands here, so accepting the translation's "%s" would read an argument
    // that does not exist.
    printf("%s|", composed(NLSText(1817)).c_str());
    printf("%s|", composed(NLSTranslate(strdup("MSG#1817"), 1)).c_str());
    printf("%s|", composed(NLSText(2559, "1", "2")).c_str());
    // A "%" at the end of the text counts as an unfinished conversion, which the built-in text
    // does not have, so the built-in one is printed.
    printf("%s|", composed(NLSText(1735)).c_str());
    printf("%s|", composed(NLSText(454)).c_str());
    // "prog" is padded to the 20 columns of "%-20s", which gives the 16 spaces in the expected
    // output.
    printf("%s|", composed(NLSText(2345, "prog", "dev")).c_str());
  });
  EXPECT_EQ(
      child.out,
      "Done|Unknown program: foo\n|Adding a to the b server file.\n|Input Tray Jam|Input Tray Jam|"
      "Current Level=1 Total Levels=2|Feeder 1 10%|Hauptmenü|\nprog" +
          std::string(16, ' ') + ": Gerätedatei dev\n|");
}

// The two opens with warn set raise one message each and the quiet one raises none. All three
// return null while the stored handle stays at the failure value.
TEST(Catalogue, MissingFileWarnsWithMessage2AndKeepsTheFailure) {
  testsupport::TempRoot root;
  const ChildOutput child = inFreshProcess([] {
    useLanguage("zz");
    const nl_catd first = openNLSMessageCatalogue(1);
    const nl_catd second = openNLSMessageCatalogue(1);
    const nl_catd quiet = openNLSMessageCatalogue(0);
    printf("%d%d%d%d|", first == nullptr, second == nullptr, quiet == nullptr,
           getNLSFileHandle() == kFailed);
    for (const RaisedMessage &m : raisedMessages())
      printf("%d:%s:%d:%s|", m.type, m.name, m.extra == nullptr, m.text.c_str());
    printf("%s", composed(NLSText(507)).c_str());
  });
  const std::string warning = expectedWarning("zz");
  EXPECT_EQ(child.out, "1111|6:Catalogue Not Opened.:1:" + warning +
                           "|6:Catalogue Not Opened.:1:" + warning + "|Done");
}

// Once catopen has refused the file, a sound catalogue put at the same path must stay unopened:
// the call count remains 1, the second open only warns again, and the text is still the built-in
// one.
TEST(Catalogue, IsNeverRetriedAfterAFailure) {
  testsupport::TempRoot root;
  // A regular file that is no catalogue gets as far as catopen.
  root.write("/usr/quorlin/etc/catalogs/zz/Quorlin.cat", "not a catalogue");
  const ChildOutput child = inFreshProcess([&root] {
    useLanguage("zz");
    openNLSMessageCatalogue(1);
    printf("%d|", nlsCatopenCalls());
    buildCatalogue(root, "zz", {{507, "Fertig"}});
    const nl_catd again = openNLSMessageCatalogue(1);
    printf("%d|%d|%zu|", again == nullptr, nlsCatopenCalls(), raisedMessages().size());
    printf("%s", composed(NLSText(507)).c_str());
  });
  EXPECT_EQ(child.out, "1|1|1|2|Done");
}

// A directory carries the catalogue's name, so stat succeeds but the regular-file check fails; the
// count of 0 shows catopen was not called.
TEST(Catalogue, OpensOnlyRegularFiles) {
  testsupport::TempRoot root;
  std::filesystem::create_directories(root.path("/usr/quorlin/etc/catalogs/zz/Quorlin.cat"));
  const ChildOutput child = inFreshProcess([] {
    useLanguage("zz");
    const nl_catd handle = openNLSMessageCatalogue(1);
    printf("%d|%d|%zu", handle == nullptr, nlsCatopenCalls(), raisedMessages().size());
  });
  EXPECT_EQ(child.out, "1|0|1");
}

// The second open reuses the stored handle without another catopen. It also clears and refills the
// table, so the look-up of "ZTKDone" checks that the keys are still there afterwards.
TEST(Catalogue, SecondOpenReturnsTheSameHandle) {
  testsupport::TempRoot root;
  buildCatalogue(root, "xx", {{507, "Fertig"}});
  const ChildOutput child = inFreshProcess([] {
    useLanguage("xx");
    const nl_catd first = openNLSMessageCatalogue(1);
    const nl_catd second = openNLSMessageCatalogue(1);
    printf("%d|%d|%d|%s", first != nullptr && first == second, nlsCatopenCalls(),
           getNLSIntNum("ZTKDone"), composed(NLSText(507)).c_str());
  });
  EXPECT_EQ(child.out, "1|1|507|Fertig");
}

// Closing sets the handle back to null, and composition then uses the built-in text again.
TEST(Catalogue, ClosingForgetsTheHandle) {
  testsupport::TempRoot root;
  buildCatalogue(root, "xx", {{507, "Fertig"}});
  const ChildOutput child = inFreshProcess([] {
    useLanguage("xx");
    openNLSMessageCatalogue(1);
    closeNLSMessageCatalogue();
    printf("%d|%s", getNLSFileHandle() == nullptr, composed(NLSText(507)).c_str());
  });
  EXPECT_EQ(child.out, "1|Done");
}

// A catalogue made from the whole table gives back every built-in text.
TEST(Catalogue, SourceBuiltFromTheTableRoundTrips) {
  testsupport::TempRoot root;
  std::map<int, std::string> table;
  // Numbers without a text are left out, while empty texts, such as those of messages 1 and 2901,
  // are kept and must come back empty.
  for (int n = NLSFirstMessage; n <= NLSLastMessage; ++n)
    if (getNLSStaticMessage(n)) table[n] = getNLSStaticMessage(n);
  // Guards the loop below, which would pass without checking anything if the table were empty.
  // Adding or removing a message changes this count.
  ASSERT_EQ(table.size(), 2885u);
  const std::string path = buildCatalogue(root, "C", table);
  // Opens the file directly instead of through the catalogue code, because NLSMessageFormat would
  // hide a damaged text by falling back to the built-in one.
  nl_catd handle = catopen(path.c_str(), 0);
  ASSERT_NE(handle, kFailed);
  for (const auto &[n, text] : table)
    EXPECT_STREQ(catgets(handle, 1, n, "(missing)"), text.c_str()) << n;
  catclose(handle);
}

}  // namespace
