// NLSText run as a program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_libraries/NLS/tests/catalogue_builder.h"
#include "tests/support/temp_root.h"

namespace {

// A case that names only args and out expects a silent stderr and exit status 0.
struct Case {
  std::vector<std::string> args;
  std::string out;
  std::string err = "";
  int status = 0;
};

// Starts the built program with the given arguments and LANG set to the language. These tests
// build no catalogue for the default "zz", so the built-in texts are used unless a test asks for
// another language.
testsupport::RunResult nlsText(const std::vector<std::string> &args,
                               const std::string &language = "zz") {
  std::vector<std::string> argv{testsupport::built_program("common_libraries/NLS/NLSText")};
  argv.insert(argv.end(), args.begin(), args.end());
  return testsupport::run(argv, {}, {"LANG=" + language});
}

// Shows a failing case by its command line instead of a dump of its bytes.
void PrintTo(const Case &c, std::ostream *os) {
  for (const std::string &a : c.args) *os << a << ' ';
}

class NLSTextCase : public testing::TestWithParam<Case> {};

TEST_P(NLSTextCase, PrintsWhatItIsAskedFor) {
  // The root is not mentioned again but has to exist while the program runs: the catalogue path in
  // the warning test below begins with root.dir().
  testsupport::TempRoot root;
  const Case &c = GetParam();
  const testsupport::RunResult r = nlsText(c.args);
  EXPECT_EQ(r.out, c.out);
  EXPECT_EQ(r.err, c.err);
  EXPECT_EQ(r.status, c.status);
}

// The empty line after the tab is where the catalogue's path would stand; without an operand that
// conversion is filled with an empty string.
const std::string kMessage2 =
    "WARNING: Cannot open message catalog:\n\t\nContinuing with fallback messages.\n";

// Usage 1 is an unknown option, Usage 2 a missing message and Usage 3 a number or key that is not
// in the table. So "-5" alone fails as an option, while after "--" it is taken as the number -5.
// Options end at the first operand, which is why "-x" after 384 is plain data. For 588, -s prints
// a pair of quotes with a newline, -e an empty line and -m nothing.
INSTANTIATE_TEST_SUITE_P(
    Program, NLSTextCase,
    testing::Values(
        // identifiers
        Case{{"-q", "2"}, kMessage2}, Case{{"-q", "NLSErrorMsgNotOpened"}, kMessage2},
        Case{{"-q", "-e", "1"}, "NLSFirstValue\n"}, Case{{"-q", "-n", "FORUsage"}, "197\n"},
        Case{{"-q", "-n", "2901"}, "2901\n"}, Case{{"-q", "-n", "07"}, "7\n"},
        // the raw text, quoted, "%" and conversions kept
        Case{{"-q", "-s", "219"}, "\"\\n\\n%s:  ERROR\\n\"\n"},
        Case{{"-q", "-s", "1735"}, "\"Feeder 1 10%%\"\n"},
        // composed, with the operands as data
        Case{{"-q", "-m", "231", "prog", "/tmp/x"}, "\nprog: Can't Open /tmp/x\n\n"},
        Case{{"-q", "231", "100%", "%s%n"}, "\n100%: Can't Open %s%n\n\n"},
        Case{{"-q", "1735"}, "Feeder 1 10%"},
        Case{{"-q", "384", "a", "b", "c"}, "Unknown program: a\n"},
        Case{{"-q", "384", "-x"}, "Unknown program: -x\n"},
        // operands converted to what their conversions take; missing ones empty or 0
        Case{{"-q", "30", "serialfeed", "9600"}, "serialfeed: invalid baud rate: 9600\n"},
        Case{{"-q", "30", "serialfeed", "fast"}, "serialfeed: invalid baud rate: 0\n"},
        Case{{"-q", "30"}, ": invalid baud rate: 0\n"},
        Case{{"-q", "414", "host", "2"}, "host:2 Printer successfully reset.\n"},
        Case{{"-q", "414"}, ": Printer successfully reset.\n"},
        Case{{"-q", "2622", "128000"}, "MEMORY: size: 128000"},
        Case{{"-q", "404", "5", "host", "1", "no paper"},
             "ERROR(5) occurred for host host port 1: no paper\n"},
        // a number without a row has neither key nor text
        Case{{"-q", "-s", "-e", "-m", "588"}, "\"\"\n\n"},
        // order of the pieces: -p, -s, -n, -e, then -m
        Case{{"-q", "-e", "-n", "-m", "-p", "-s", "1735"},
             "MSG#\n\"Feeder 1 10%%\"\n1735\nSTAFeeder1Per10\nFeeder 1 10%"},
        Case{{"-q", "-pn", "507"}, "MSG#\n507\n"},
        // streams
        Case{{"-q", "-2", "384", "x"}, "", "Unknown program: x\n"},
        Case{{"-q", "-1", "-2", "-n", "384"}, "384\n", "384\n"},
        // usage errors
        Case{{"-q", "0"}, "Incorrect ID number 0\nUsage: 3\n", "", 1},
        Case{{"-q", "2902"}, "Incorrect ID number 2902\nUsage: 3\n", "", 1},
        Case{{"-q", "-5"}, "Usage: 1\n", "", 1},
        Case{{"-q", "--", "-5"}, "Incorrect ID number -5\nUsage: 3\n", "", 1},
        Case{{"-q", "NoSuchKey"}, "Incorrect ID number 0\nUsage: 3\n", "", 1},
        Case{{"-q", "-x", "1"}, "Usage: 1\n", "", 1}, Case{{"-q"}, "Usage: 2\n", "", 1},
        Case{{"-q", "-n"}, "Usage: 2\n", "", 1}));

// The warning goes to stderr and the message to stdout, so a missing catalogue does not change the
// result. Only a -q in first place silences it.
TEST(NLSText, WarnsAboutAMissingCatalogueUnlessQuietFirst) {
  testsupport::TempRoot root;
  const std::string warning =
      "WARNING: Cannot open message catalog:\n\t" + root.dir() +
      "/usr/quorlin/etc/catalogs/zz/Quorlin.cat\nContinuing with fallback messages.\n";
  EXPECT_EQ(nlsText({"507"}).err, warning);
  EXPECT_EQ(nlsText({"-q", "507"}).err, "");
  // A -q after the first argument comes too late for the opening.
  const testsupport::RunResult late = nlsText({"-m", "-q", "507"});
  EXPECT_EQ(late.err, warning);
  EXPECT_EQ(late.out, "Done");
  // Even a call that ends in a usage error has tried the catalogue first, so it prints the usage
  // on stdout and the warning on stderr.
  EXPECT_EQ(nlsText({}).out, "Usage: 2\n");
  EXPECT_EQ(nlsText({}).err, warning);
}

TEST(NLSText, ComposesTheCatalogueTextButShowsTheBuiltInOne) {
  testsupport::TempRoot root;
  // Message 384 keeps the conversion of the built-in text and may replace it. Message 30 has a
  // second "%s" where the built-in text takes a number, so using it would make printf read 9600 as
  // a pointer.
  buildCatalogue(root, "xx",
                 {{384, "Programme inconnu : %s\n"}, {30, "%s : vitesse %s invalide\n"}});
  EXPECT_EQ(nlsText({"384", "foo"}, "xx").out, "Programme inconnu : foo\n");
  // -s reports the program's own text, even while a catalogue supplies another for composing.
  EXPECT_EQ(nlsText({"-s", "384"}, "xx").out, "\"Unknown program: %s\\n\"\n");
  // The catalogue's "%s" where the built-in text has "%d" is not used.
  EXPECT_EQ(nlsText({"30", "serialfeed", "9600"}, "xx").out,
            "serialfeed: invalid baud rate: 9600\n");
  // The unsuitable text is passed over without a message, and no opening warning appears because
  // this catalogue was found.
  EXPECT_EQ(nlsText({"30", "serialfeed", "9600"}, "xx").err, "");
}

}  // namespace
