// optlist end to end: the listings of the compiled descriptions on standard
// output, byte for byte, and every error with its messages and status.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Programs/filter_common/tests/lister_root.h"

namespace {

using lister_test::ListerRoot;
using testsupport::RunResult;
namespace fs = std::filesystem;

// The 59 dashes have to match the rule that print_header writes above and below each title,
// because the listings are compared whole.
const std::string kRule = std::string(59, '-') + "\n";
const std::string kJobHeading =
    "\n--------------------------\n\tJob Options\n--------------------------\n";
const std::string kBannerHeading =
    "--------------------------\n\tBanner Options\n--------------------------\n";
// The blank lines before and after these two sentences are part of the expected text, so a block
// without options still stands apart from the next heading.
const std::string kNoJob = "\nThere are no JOB options for this emulation.\n\n";
const std::string kNoBanner = "\nThere are no BANNER options for this emulation.\n\n";
const std::string kUsage =
    "\nUsage: optlist -P queue_name | -f description_name [-j] [-b] [-l] [-w width]\n"
    "\tThe description names are those of /usr/quorlin/etc/pdd/text.\n\n";
// The 26 blanks are the name field of 25 plus the blank after it, so a continued value starts in
// column 27, right under the first value.
const std::string kBreak = "\n" + std::string(26, ' ');

std::string header(const std::string &title) {
  return kRule + ">>>>>>>>>>          " + title + "          <<<<<<<<<<\n" + kRule;
}

// One option: its name in a field of 25 and a blank, what follows, the end.
std::string entry(std::string name, const std::string &rest) {
  // Pads a short name with blanks, but would also cut a name longer than 25 characters; the names
  // used here are all shorter.
  name.resize(25, ' ');
  return name + " " + rest + "\n\n";
}

const std::string kLaserLine = "\n# DESCRIPTION: Laser printer, PostScript and PCL\n";
const std::string kPsJob =
    kJobHeading + entry("jobname", "yes (default), no") + entry("username", "yes, no (default)") +
    entry("copies", "( min = 1,  max = 999, default = 1) ") +
    entry("duplex", "simplex (default), long, short") + entry("resolution", "300, 600 (default)");
const std::string kPclJob = kJobHeading + entry("jobname", "yes (default), no") +
                            entry("copies", "( min = 1,  max = 999, default = 1) ") +
                            entry("orient", "portrait (default), landscape") +
                            entry("paper", "letter (default), legal, a4");
// The banner options come first, then those of the banner sequence; the
// PCL block has no banner program option, whose entry stays empty.
const std::string kPsBanner = kBannerHeading + entry("banner_page", "yes, no (default)") +
                              entry("banner_file", "(Default:     max length = 255)") +
                              entry("execute_banner", "yes, no (default)") +
                              entry("jobname", "yes (default), no") +
                              entry("username", "yes, no (default)");
const std::string kPclBanner = kBannerHeading + entry("banner_page", "yes, no (default)") +
                               entry("banner_file", "(Default:     max length = 255)") + "\n\n" +
                               entry("jobname", "yes (default), no") +
                               entry("orient", "portrait (default), landscape");

const std::string kPlotterLine = "\n# DESCRIPTION: Test plotter, PPDS and GL\n";
// With nothing asked for, the list wraps as at width 79: the values up to "magenta, " end at
// column 76, and "yellow, " would reach 84.
const std::string kPenValues =
    "black, red, green (default), blue, cyan, magenta, " + kBreak + "yellow, brown, orange";
const std::string kGlSpeed = entry("speed", "( min = 5,  max = 80, default = 40) ");

// gtest builds a new fixture for each test, so each starts with its own ListerRoot, and what one
// test writes or removes through it is not carried over in the object.
class Optlist : public ::testing::Test {
 protected:
  RunResult run(std::vector<std::string> args) { return lister.run("optlist", std::move(args)); }

  // Runs and expects success with nothing on standard error.
  std::string listing(std::vector<std::string> args) {
    // The checks are EXPECT and not ASSERT, so the output is returned even after a failure and the
    // caller's comparison still shows what was printed. Tests that expect a warning call run
    // directly, since text on standard error fails here.
    RunResult r = run(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    return r.out;
  }

  ListerRoot lister;
};

TEST_F(Optlist, ListsTheJobOptionsOfEveryDataStreamByDefault) {
  EXPECT_EQ(listing({"-f", "laser_ps_pcl"}),
            kLaserLine + header("PostScript options") + kPsJob + header("PCL options") + kPclJob);
  // Naming -j alone must give the same bytes as naming neither kind of option.
  EXPECT_EQ(listing({"-f", "laser_ps_pcl", "-j"}), listing({"-f", "laser_ps_pcl"}));
}

TEST_F(Optlist, ListsBannerOptionsAloneOrAfterTheJobOptions) {
  EXPECT_EQ(
      listing({"-f", "laser_ps_pcl", "-b"}),
      kLaserLine + header("PostScript options") + kPsBanner + header("PCL options") + kPclBanner);
  // The order of the switches has no effect: -b stands before -j here, yet each block lists its
  // job options first.
  EXPECT_EQ(listing({"-b", "-f", "laser_ps_pcl", "-j"}),
            kLaserLine + header("PostScript options") + kPsJob + kPsBanner + header("PCL options") +
                kPclJob + kPclBanner);
}

TEST_F(Optlist, SaysWhereABlockHasNoJobOrNoBannerOptions) {
  EXPECT_EQ(listing({"-f", "plotter_ppds_gl"}), kPlotterLine + header("PPDS options") + kNoJob +
                                                    header("GL options") + kJobHeading +
                                                    entry("pen", kPenValues) + kGlSpeed);
  // A block without job options still lists its banner options.
  EXPECT_EQ(listing({"-f", "plotter_ppds_gl", "-j", "-b"}),
            kPlotterLine + header("PPDS options") + kNoJob + kBannerHeading + "\n\n\n\n\n\n" +
                entry("form", "(Default: Plain    max length = 16)") + header("GL options") +
                kJobHeading + entry("pen", kPenValues) + kGlSpeed + kNoBanner);
}

TEST_F(Optlist, PassesOverBlocksOfOtherDataStreams) {
  // Such a block leaves no trace, neither a title nor the sentences for missing options, even with
  // both kinds asked for. Only the description line remains, as it belongs to the whole
  // description.
  EXPECT_EQ(listing({"-f", "dotmatrix_escp", "-j", "-b"}),
            "\n# DESCRIPTION: Dot matrix printer, ESC/P\n");
}

TEST_F(Optlist, WrapsTheValuesOfAListToTheWidth) {
  // The values start in column 27; the default's marker counts 12 columns.
  const std::string b = kBreak;
  // A value moves to the next line when its end, separator included, reaches the width. The first
  // three end at 26 + 7 + 5 + 17 = 55, so "green (default), " stays on the line at width 56 and
  // moves at 55. The last value counts a separator it does not print: at 40, "orange" would end at
  // 33 + 8 = 41 and moves. A value too long for any line gets one break and is printed whole. With
  // -l each value has its own line without separators, whatever -w says.
  const struct {
    std::vector<std::string> options;
    std::string values;
  } cases[] = {
      {{}, kPenValues},
      {{"-w", "79"}, kPenValues},
      // A value that ends right at the width goes to the next line.
      {{"-w", "56"},
       "black, red, green (default), " + b + "blue, cyan, magenta, yellow, " + b + "brown, orange"},
      {{"-w", "55"},
       "black, red, " + b + "green (default), blue, " + b + "cyan, magenta, yellow, " + b +
           "brown, orange"},
      {{"-w", "40"},
       "black, red, " + b + "green (default), " + b + "blue, cyan, " + b + "magenta, " + b +
           "yellow, " + b + "brown, " + b + "orange"},
      {{"-w", "26"},
       b + "black, " + b + "red, " + b + "green (default), " + b + "blue, " + b + "cyan, " + b +
           "magenta, " + b + "yellow, " + b + "brown, " + b + "orange"},
      {{"-w", "5"},
       b + "black, " + b + "red, " + b + "green (default), " + b + "blue, " + b + "cyan, " + b +
           "magenta, " + b + "yellow, " + b + "brown, " + b + "orange"},
      {{"-l"},
       b + "black" + b + "red" + b + "green (default)" + b + "blue" + b + "cyan" + b + "magenta" +
           b + "yellow" + b + "brown" + b + "orange"},
      {{"-l", "-w", "200"},
       b + "black" + b + "red" + b + "green (default)" + b + "blue" + b + "cyan" + b + "magenta" +
           b + "yellow" + b + "brown" + b + "orange"},
  };
  for (const auto &c : cases) {
    // The case's options follow the description name, so the first case, with none, tests the
    // default width.
    std::vector<std::string> args = {"-f", "plotter_ppds_gl"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(listing(args), kPlotterLine + header("PPDS options") + kNoJob + header("GL options") +
                                 kJobHeading + entry("pen", c.values) + kGlSpeed)
        << testing::PrintToString(c.options);
  }
  // The other lists wrap the same way.
  std::string listed = listing({"-f", "laser_ps_pcl", "-l"});
  // The name is padded to the full 26 columns even though a break follows at once, so trailing
  // blanks are expected on that line.
  EXPECT_NE(listed.find("paper                     " + b + "letter (default)" + b + "legal" + b +
                        "a4\n\n"),
            std::string::npos)
      << listed;
}

TEST_F(Optlist, ListsTheDescriptionOfAQueue) {
  // The queue names two descriptions, and the result must equal the listing of the second: the
  // last pdd line decides, and lines with other keys are passed over.
  lister.queue("q1", "ds_list=ps\npdd=dotmatrix_escp.b\nprinter_desc=Laser\npdd=laser_ps_pcl.b\n");
  EXPECT_EQ(listing({"-P", "q1", "-b"}), listing({"-f", "laser_ps_pcl", "-b"}));
}

TEST_F(Optlist, RefusesWhatCannotBeListed) {
  const std::string error = "\n\noptlist:  ERROR\n";
  // The file of q1 is never written in this test, so this path serves the case of a queue that
  // cannot be opened.
  const std::string vqd = lister.root.path("/usr/spool/quorlin/vir_queues/q1/.q1");
  const std::string missing = lister.binary("missing");
  const std::string empty = lister.binary("empty");
  // An empty compiled description exists and can be found, so it takes another path than a missing
  // one and gets the long message with possible reasons.
  lister.root.write("/usr/quorlin/etc/pdd/bin/empty.b", "");
  lister.root.write("/usr/quorlin/etc/pdd/text/empty", "# DESCRIPTION: None\n");
  // The pdd line has no "=" and so no value, which must be reported as a missing field.
  lister.root.write("/usr/spool/quorlin/vir_queues/q2/.q2", "ds_list=ps\npdd\n");
  const std::string vqd2 = lister.root.path("/usr/spool/quorlin/vir_queues/q2/.q2");
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{}, "You must name either a printer description file (-f) or a queue (-P).\n" + kUsage},
      {{"-j", "-b", "-l"},
       "You must name either a printer description file (-f) or a queue (-P).\n" + kUsage},
      {{"-P", "q1", "-f", "laser_ps_pcl"},
       "The options -f and -P are mutually exclusive.\n" + kUsage},
      {{"-P", "q1"},
       "\noptlist: Can't Open virtual queue definition file : " + vqd + "\n\n" + kUsage},
      {{"-P", "q2"}, error + "\tMissing 'pdd' field in " + vqd2 + "\n\n"},
      {{"-f", "missing"}, "\noptlist: '" + missing + "' File not found\n\n"},
      {{"-f", "empty"},
       error + "\nPossible reasons:\n\t- File not found: " + empty +
           ".\n\t- The above file name is misspelled in the virtual queue file.\n\t- The above "
           "file got corrupted.\n\nTo correct the problem:\n\t- Recompile the " +
           empty +
           " file.\n\t- Ensure the virtual queue definition file exists and references the "
           "correct PDD file..\n\t- Refer to the README file in the /usr/quorlin/docs "
           "directory.\n\nIf the problem presists, call Zentrok Technical Support.\n\n"},
  };
  for (const auto &c : cases) {
    RunResult r = run(c.args);
    // 255 is what an exit value of -1 leaves in the eight bits of status that a parent process
    // sees. Nothing may reach standard output, so a refusal never leaves half a listing.
    EXPECT_EQ(r.status, 255) << testing::PrintToString(c.args);
    EXPECT_EQ(r.out, "") << testing::PrintToString(c.args);
    EXPECT_EQ(r.err, c.err) << testing::PrintToString(c.args);
  }
  // An unknown switch and a switch without its argument. Only the end of the error text is
  // compared, which leaves open what is said before the usage text.
  for (std::vector<std::string> args :
       {std::vector<std::string>{"-f", "laser_ps_pcl", "-x"}, std::vector<std::string>{"-f"}}) {
    RunResult r = run(args);
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.err.ends_with(kUsage)) << r.err;
  }
}

TEST_F(Optlist, WarnsWithoutADescriptionLineAndListsAll) {
  // The listing without its description line. Every case below must still print it in full with
  // status 0, as a missing line is only worth a warning.
  const std::string listed =
      header("PostScript options") + kPsJob + header("PCL options") + kPclJob;
  const std::string warning = "\nWARNING\n     Could not find : ";
  {
    // The steps build on each other and their order matters: the text file is removed first and
    // written again further down, before grep is taken away, so each run meets just one cause of
    // failure.
    fs::remove(lister.text("laser_ps_pcl"));
    RunResult r = run({"-f", "laser_ps_pcl"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, listed);
    EXPECT_EQ(r.err, warning + lister.text("laser_ps_pcl") + "\n\n");
  }
  {
    // A queue's description without ".b" has no text.
    fs::copy_file(lister.binary("laser_ps_pcl"),
                  lister.root.path("/usr/quorlin/etc/pdd/bin/laser"));
    // The warning for this queue ends in an empty file name, since no text name could be formed
    // from the description's name.
    lister.queue("q1", "pdd=laser\n");
    RunResult r = run({"-P", "q1"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, listed);
    EXPECT_EQ(r.err, warning + "\n\n");
  }
  // The text file is back but has no matching line. grep then exits with status 1, which shows up
  // as an error when the command is closed.
  lister.root.write("/usr/quorlin/etc/pdd/text/laser_ps_pcl", "no line of that kind\n");
  {
    RunResult r = run({"-f", "laser_ps_pcl"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, listed);
    EXPECT_EQ(r.err, "Error closing command\n");
  }
  // With the text file in place, the missing program is now the cause, and the warning names grep
  // instead of the text.
  fs::remove(lister.grep());
  {
    RunResult r = run({"-f", "laser_ps_pcl"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, listed);
    EXPECT_EQ(r.err, warning + lister.grep() + "\n\n");
  }
  // A grep that exists but cannot be run gets another message, which quotes the whole command with
  // its search word and file.
  lister.root.write("/bin/grep", "not a program\n");
  {
    RunResult r = run({"-f", "laser_ps_pcl"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, listed);
    EXPECT_EQ(r.err, "ERROR\n   Could not execute : '" + lister.grep() + " DESCRIPTION " +
                         lister.text("laser_ps_pcl") + "'\n\n");
  }
}

TEST_F(Optlist, CutsTheDescriptionLineAt511Characters) {
  // The line is 15 + 600 = 615 characters long, well over the limit. The lines around it check
  // that "first" is skipped and that a second match is not printed.
  std::string line = "# DESCRIPTION: " + std::string(600, 'x');
  lister.root.write("/usr/quorlin/etc/pdd/text/laser_ps_pcl",
                    "first\n" + line + "\nDESCRIPTION 2\n");
  std::string listed = listing({"-f", "laser_ps_pcl"});
  // 514 characters are the leading newline, the 511 kept, the newline after them and the first
  // dash of the next rule, which proves that nothing of the cut rest follows.
  EXPECT_EQ(listed.substr(0, 514), "\n" + line.substr(0, 511) + "\n" + kRule.substr(0, 1));
}

}  // namespace
