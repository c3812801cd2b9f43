// deskopts end to end: the option file for the desktop's print dialog, byte
// for byte, and the care with which its fixed name in /tmp is opened.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Programs/filter_common/tests/lister_root.h"

namespace {

using lister_test::ListerRoot;
using testsupport::RunResult;
using testsupport::TempRoot;
namespace fs = std::filesystem;

// Names the program without a path, because deskopts passes a fixed name and not argv[0].
const std::string kUsage =
    "\nUsage: deskopts -P queue_name | -f description_name [-j] [-b] [-l] [-w width]\n"
    "\tThe description names are those of /usr/quorlin/etc/pdd/text.\n\n";
// Its 25 spaces equal the width of the name field, so wrapped values line up under the first one.
const std::string kBreak = "\n" + std::string(25, ' ');

// One option: its name in a field of 25, what follows, the end mark.
std::string entry(std::string name, const std::string &rest) {
  // Pads a short name with spaces; a name of more than 25 characters would be cut.
  name.resize(25, ' ');
  return name + rest + " ##\n\n";
}

// The entries stand in the order in which they are written. A "-default" sticks to its value
// without a space, and two spaces separate the values.
const std::string kPsJob =
    entry("jobname", "yes-default  no") + entry("username", "yes  no-default") +
    entry("copies", "min=1  max=999 default=1 ") + entry("duplex", "simplex-default  long  short") +
    entry("resolution", "300  600-default");
const std::string kPsBanner =
    entry("banner_page", "yes  no-default") + entry("banner_file", "  -default, 255") +
    entry("execute_banner", "yes  no-default") + entry("jobname", "yes-default  no") +
    entry("username", "yes  no-default");
const std::string kPclJob =
    entry("jobname", "yes-default  no") + entry("copies", "min=1  max=999 default=1 ") +
    entry("orient", "portrait-default  landscape") + entry("paper", "letter-default  legal  a4");
// The PCL block has no banner program option: its entry is the end mark.
const std::string kPclBanner =
    entry("banner_page", "yes  no-default") + entry("banner_file", "  -default, 255") + " ##\n\n" +
    entry("jobname", "yes-default  no") + entry("orient", "portrait-default  landscape");
// The name field and the first six values with their separators take 25 + 48 = 73 columns.
// "yellow" and its two spaces would make 81, so it starts a new line.
const std::string kPenValues =
    "black  red  green-default  blue  cyan  magenta  " + kBreak + "yellow  brown  orange";

// Runs the program against a root of the test's own; option_file() is where that run leaves its
// output.
class Deskopts : public ::testing::Test {
 protected:
  RunResult run(std::vector<std::string> args) { return lister.run("deskopts", std::move(args)); }

  // Runs, expects success with nothing on standard output or error, and
  // gives the option file.
  std::string written(std::vector<std::string> args) {
    RunResult r = run(args);
    // Standard error is printed on failure, as it usually says why the run was refused.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    return TempRoot::read(lister.option_file());
  }

  ListerRoot lister;
};

TEST_F(Deskopts, WritesTheOptionsOfEveryDataStream) {
  // Without -j or -b the job options are listed, -b alone gives only the banner options, and with
  // both the job options come first in each block even though -b is named first.
  EXPECT_EQ(written({"-f", "laser_ps_pcl"}), "==\n" + kPsJob + "==\n" + kPclJob + "%%");
  EXPECT_EQ(written({"-f", "laser_ps_pcl", "-b"}), "==\n" + kPsBanner + "==\n" + kPclBanner + "%%");
  EXPECT_EQ(written({"-f", "laser_ps_pcl", "-b", "-j"}),
            "==\n" + kPsJob + kPsBanner + "==\n" + kPclJob + kPclBanner + "%%");
  // The queue names the same description by its binary file, so the output must equal that of -f.
  lister.queue("q1", "pdd=laser_ps_pcl.b\n");
  EXPECT_EQ(written({"-P", "q1"}), "==\n" + kPsJob + "==\n" + kPclJob + "%%");
  struct stat st;
  ASSERT_EQ(lstat(lister.option_file().c_str(), &st), 0);
  // The mask takes in the set-id and sticky bits too, so none of them may be set.
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

// "noJob" and "noBannerOptions" carry no end mark of their own. The three bare marks after "noJob"
// stand for banner entries that the first block lacks, and "form" follows them. In its entry,
// "Plain" is the default and 16 the greatest length.
TEST_F(Deskopts, MarksBlocksWithoutJobOrBannerOptions) {
  // "gl" has its mark without a line end.
  EXPECT_EQ(written({"-f", "plotter_ppds_gl", "-j", "-b"}),
            "==\nnoJob ##\n\n ##\n\n ##\n\n" + entry("form", "Plain  -default, 16") +
                "==" + entry("pen", kPenValues) + entry("speed", "min=5  max=80 default=40 ") +
                "noBannerOptions%%");
}

// The heading callback prints nothing for this data stream, so the output begins with the first
// entry. The two bare marks are again banner entries that the description lacks.
TEST_F(Deskopts, ListsBlocksOfOtherDataStreamsWithoutAMark) {
  EXPECT_EQ(written({"-f", "dotmatrix_escp", "-b", "-j"}),
            entry("pitch", "10-default  12  15") + entry("quality", "draft-default  lq") +
                entry("spacing", "min=0  max=255 default=30 ") +
                entry("banner_page", "yes  no-default") + " ##\n\n ##\n\n" +
                entry("pitch", "10-default  12  15") + "%%");
}

TEST_F(Deskopts, WrapsTheValuesOfAListToTheWidth) {
  const std::string b = kBreak;
  // A value moves down when it and its two spaces would reach the width. With -w 40, "yellow" ends
  // at 25 + 8 = 33 and "brown" would end at exactly 40, so it gets a new line. With -w 26 not even
  // the first value fits beside the name, so each one stands on its own line. -l does the same but
  // leaves out the separators.
  const struct {
    std::vector<std::string> options;
    std::string values;
  } cases[] = {
      {{}, kPenValues},
      {{"-w", "40"},
       "black  red  " + b + "green-default  " + b + "blue  cyan  " + b + "magenta  " + b +
           "yellow  " + b + "brown  " + b + "orange"},
      {{"-w", "26"},
       b + "black  " + b + "red  " + b + "green-default  " + b + "blue  " + b + "cyan  " + b +
           "magenta  " + b + "yellow  " + b + "brown  " + b + "orange"},
      {{"-l"},
       b + "black" + b + "red" + b + "green-default" + b + "blue" + b + "cyan" + b + "magenta" + b +
           "yellow" + b + "brown" + b + "orange"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> args = {"-f", "plotter_ppds_gl"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    EXPECT_EQ(written(args), "==\nnoJob==" + entry("pen", c.values) +
                                 entry("speed", "min=5  max=80 default=40 ") + "%%")
        << testing::PrintToString(c.options);
  }
}

// main opens and empties the option file before the arguments are looked at, so even a usage error
// discards the old contents. The dialog then finds an empty file and not options left from an
// earlier run.
TEST_F(Deskopts, EndsAFailedRunWithItsFileLeftEmpty) {
  // A description that exists but holds nothing, unlike "missing", which is not there at all.
  lister.root.write("/usr/quorlin/etc/pdd/bin/empty.b", "");
  // No queue is set up in this test, so q1 has no definition file and the message must name this
  // path.
  const std::string vqd = lister.root.path("/usr/spool/quorlin/vir_queues/q1/.q1");
  // Standard error ends with these.
  const struct {
    std::vector<std::string> args;
    std::string err_end;
  } cases[] = {
      {{}, "You must name either a printer description file (-f) or a queue (-P).\n" + kUsage},
      {{"-f", "laser_ps_pcl", "-P", "q1"},
       "The options -f and -P are mutually exclusive.\n" + kUsage},
      {{"-P", "q1"},
       "\ndeskopts: Can't Open virtual queue definition file : " + vqd + "\n\n" + kUsage},
      {{"-f", "missing"}, "\ndeskopts: '" + lister.binary("missing") + "' File not found\n\n"},
      {{"-f", "empty"}, "call Zentrok Technical Support.\n\n"},
      {{"-f", "laser_ps_pcl", "-q"}, kUsage},
  };
  for (const auto &c : cases) {
    // root.write takes a path inside the root, so only the last part of the option file's full
    // name is used. The old text is put back for each case, so that every run has something to
    // empty.
    lister.root.write("/tmp/" + fs::path(lister.option_file()).filename().string(), "old options");
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 255) << testing::PrintToString(c.args);
    EXPECT_TRUE(r.err.ends_with(c.err_end)) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(fs::exists(lister.option_file()));
    EXPECT_EQ(TempRoot::read(lister.option_file()), "") << testing::PrintToString(c.args);
  }
}

// What another user can have put at the file's name in /tmp is never
// written through; the run ends before anything is read.
TEST_F(Deskopts, NeverWritesThroughWhatIsPlantedAtItsName) {
  const std::string file = lister.option_file();
  const std::string victim = lister.root.write("/etc/victim", "precious\n");
  // Expects the same outcome for each kind of obstacle: status 255, the usage text alone on
  // standard error, and the victim file unchanged.
  auto refused = [&](const char *what) {
    RunResult r = run({"-f", "laser_ps_pcl"});
    EXPECT_EQ(r.status, 255) << what;
    EXPECT_EQ(r.err, kUsage) << what;
    EXPECT_EQ(TempRoot::read(victim), "precious\n") << what;
  };
  fs::create_symlink(victim, file);
  refused("symbolic link");
  // The link itself must still be there: the run neither follows nor replaces it.
  EXPECT_TRUE(fs::is_symlink(file));
  fs::remove(file);
  fs::create_symlink(lister.root.path("/tmp/nothing"), file);
  refused("dangling symbolic link");
  // An open that creates files would make the missing target through the link, so its absence is
  // checked.
  EXPECT_FALSE(fs::exists(lister.root.path("/tmp/nothing")));
  fs::remove(file);
  // A hard link is a regular file with the user's own id, so only its link count gives it away.
  fs::create_hard_link(victim, file);
  refused("hard link");
  fs::remove(file);
  // Opening a FIFO for writing normally blocks until there is a reader, and there is none here, so
  // the refusal must also come without waiting.
  ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  refused("fifo");
  fs::remove(file);
  fs::create_directory(file);
  refused("directory");
  fs::remove(file);
  // Only root can give a file to another user. Root could also write to that file, so the refusal
  // must rest on the owner and not on permissions.
  if (geteuid() == 0) {
    lister.root.write("/tmp/" + fs::path(file).filename().string(), "another user's\n");
    ASSERT_EQ(chown(file.c_str(), 1, 1), 0);
    RunResult r = run({"-f", "laser_ps_pcl"});
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(TempRoot::read(file), "another user's\n");
    fs::remove(file);
  }
  // The user's own file is replaced, whatever its mode was.
  lister.root.write("/tmp/" + fs::path(file).filename().string(), std::string(5000, 'x'));
  // The mode given to an open counts only when the file is created, so reaching 0644 from 0600
  // shows that it is set on an existing file too.
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(written({"-f", "laser_ps_pcl"}), "==\n" + kPsJob + "==\n" + kPclJob + "%%");
  struct stat st;
  ASSERT_EQ(lstat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

}  // namespace
