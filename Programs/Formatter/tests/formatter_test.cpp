// Formatter end to end: a private root with the system's compiled printer
// descriptions and a virtual queue file; the print stream compared byte for
// byte.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/in_order.h"
#include "tests/support/planted_link.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::RunResult;
namespace fs = std::filesystem;

const std::string kSources = std::string(QUORLIN_SOURCE_DIR) + "/Programs/Digester/descriptions";
// The descriptions as the build has compiled them. The tests copy them from here, so the build
// must have made them before a test can run.
const std::string kBuilt = std::string(QUORLIN_BINARY_DIR) + "/Programs/Digester/descriptions";

// The job around which the PostScript codes of the laser printer stand.
const std::string kPsHead = "\x1b%-12345X@PJL\n@PJL COMMENT Quorlin PostScript job\n";
// The codes of the job's options stand between kPsHead and this line, and the job itself follows
// it directly. Each expected output below is therefore kPsHead, option lines, kPsEnd, job,
// kPsTail.
const std::string kPsEnd = "@PJL ENTER LANGUAGE = POSTSCRIPT\n";
const std::string kPsTail = "\x04\x1b%-12345X";

// Each test gets its own fixture object and with it a root of its own, so nothing written by one
// test is seen by the next. A test first writes the queue's settings with queue(), then starts the
// built program with run() and compares status, output and messages.
class Formatter : public ::testing::Test {
 protected:
  Formatter() {
    for (const char *name : {"laser_ps_pcl", "dotmatrix_escp"}) {
      // The copy below fails when its directory is absent. The second pass finds the directory
      // already there, which create_directories accepts.
      fs::create_directories(root.path("/usr/quorlin/etc/pdd/bin"));
      fs::copy_file(kBuilt + "/pdd/bin/" + name + ".b",
                    root.path(std::string("/usr/quorlin/etc/pdd/bin/") + name + ".b"));
      // Only the presence of the text description counts in these tests, not what it holds: a
      // queue whose text description is absent ends with "File not found", as the error table
      // further down shows.
      root.write(std::string("/usr/quorlin/etc/pdd/text/") + name, "text");
    }
  }

  // Writes the queue's file.
  void queue(const std::string &settings, const std::string &name = "q1") {
    // For q1 this is /usr/spool/quorlin/vir_queues/q1/.q1: the directory and the hidden file in it
    // both carry the queue's name. Tests call this again for the same name to change the settings
    // between two runs.
    root.write("/usr/spool/quorlin/vir_queues/" + name + "/." + name, settings);
  }

  // The arguments are taken by value, so putting the program's path in front changes only this
  // copy and a table of cases keeps its own vectors as written.
  RunResult run(std::vector<std::string> args, const std::string &input = "") {
    args.insert(args.begin(), testsupport::built_program("Programs/Formatter/Formatter"));
    return testsupport::run(args, input);
  }

  testsupport::TempRoot root;
};

TEST_F(Formatter, PassesAPassthroughJobThroughUnchanged) {
  queue("ds_list=passthrough\n");
  // The length must be given, since the job holds a zero byte: without it the string would end
  // after the six bytes of "binary". The count is 6 + 1 + 3 + 1 + 1 = 12.
  std::string job("binary\0job\x1b\n", 12);
  RunResult r = run({"-q", "q1"}, job);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, job);
  // Asked for a banner, a passthrough queue without banner settings prints nothing and still
  // succeeds; the job given as input must not come out in its place.
  RunResult banner = run({"-q", "q1", "-b"}, job);
  EXPECT_EQ(banner.status, 0);
  EXPECT_EQ(banner.out, "");
}

// A job of many blocks from a file, and one from a pipe (the runner writes
// its input whole before it reads, so that one fits in the pipe), comes out
// whole.
TEST_F(Formatter, PassesALargeJobThroughWhole) {
  queue("ds_list=passthrough\n");
  // Three full blocks of 128 KiB and seven bytes, 393223 in all, so the copy has to go round
  // several times and end on a short piece.
  std::string job(3 * 128 * 1024 + 7, '\0');
  // The term i * 13 alone repeats every 256 bytes, which would make all blocks alike. Adding i /
  // 4099 shifts the pattern as it goes on: the first block starts with 0 and the second, at
  // 131072, with 31, so a block lost, doubled or out of place shows.
  for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>(i * 13 + i / 4099);
  RunResult from_file = run({"-q", "q1", "-f", root.write("/tmp/large", job)});
  EXPECT_EQ(from_file.status, 0);
  // Compared inside EXPECT_TRUE so that a failure prints two sizes and not the whole binary job.
  EXPECT_TRUE(from_file.out == job) << from_file.out.size() << " bytes of " << job.size();
  // A pipe on Linux holds 65536 bytes by default; a longer input could leave the runner waiting in
  // its write while Formatter waits for its output to be read.
  const std::string piped_job = job.substr(0, 60000);
  RunResult piped = run({"-q", "q1"}, piped_job);
  EXPECT_EQ(piped.status, 0);
  EXPECT_TRUE(piped.out == piped_job) << piped.out.size() << " bytes of " << piped_job.size();
}

// Each setting of the queue that has a code adds its lines between head and end. The user is given
// with -u but ps_username=no keeps it out, and the one setting ps_duplex=long gives two lines,
// DUPLEX and BINDING.
TEST_F(Formatter, WrapsAJobInTheCodesOfItsOptions) {
  queue(
      "ds_list=ps\npdd=laser_ps_pcl.b\nps_jobname=yes\nps_username=no\nps_copies=2\n"
      "ps_duplex=long\nps_resolution=600\n");
  RunResult r = run({"-q", "q1", "-s", "Q3 report", "-u", "ann"}, "%!PS job\n");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kPsHead +
                       "@PJL SET JOBNAME = \"Q3 report\"\n"
                       "@PJL SET COPIES = 2\n"
                       "@PJL SET DUPLEX = ON\n@PJL SET BINDING = LONGEDGE\n"
                       "@PJL SET RESOLUTION = 600\n" +
                       kPsEnd + "%!PS job\n" + kPsTail);
}

// A double quote would end the PJL string and a line end would end the PJL command, so the quotes
// come out as single quotes and both line feed and carriage return as blanks. Text that looks like
// a reference, such as ${ps_copies}, must stay as typed and not be replaced by a value.
TEST_F(Formatter, WritesTitleAndUserAsPlainText) {
  queue("ds_list=ps\npdd=laser_ps_pcl.b\nps_jobname=yes\nps_username=yes\n");
  RunResult r = run({"-q", "q1", "-s", "a \"${27}$${ps_copies}\"\nb", "-u", "x\ry"}, "J");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kPsHead +
                       "@PJL SET JOBNAME = \"a '${27}$${ps_copies}' b\"\n"
                       "@PJL SET USERNAME = \"x y\"\n" +
                       kPsEnd + "J" + kPsTail);
}

TEST_F(Formatter, SendsANumberAsAByteWhereItsTypeSaysSo) {
  queue("ds_list=escp\npdd=dotmatrix_escp.b\nescp_pitch=12\nescp_quality=lq\nescp_spacing=30\n");
  RunResult r = run({"-q", "q1"}, "text\n");
  EXPECT_EQ(r.status, 0) << r.err;
  // The spacing 30 goes out as the one byte 0x1e and not as the digits "30". The character 3
  // before it is written \x33 because a hexadecimal escape takes in every hexadecimal digit that
  // follows: "\x1b3" would be read as a single, too large character.
  EXPECT_EQ(r.out, std::string("\x1b@\x1bM\x1bx\x01\x1b\x33\x1e") + "text\n\x0c");
}

TEST_F(Formatter, ChoosesTheDataStreamOfAnAutomaticQueue) {
  queue("ds_list=automatic\npdd=laser_ps_pcl.b\n");
  // The literal is split before the E because E is a hexadecimal digit and would otherwise become
  // part of the escape \x1b.
  const std::string pcl_head =
      "\x1b%-12345X@PJL\n@PJL ENTER LANGUAGE = PCL\n\x1b"
      "E";
  const std::string pcl_tail =
      "\x1b"
      "E\x1b%-12345X";
  // The expected kinds follow JobStream::sniff. In "\x04 \t\r%!x" four bytes are skipped, "%!"
  // stands at 4 and 5 and a byte exists at 6, so it is PostScript. "%!" alone has no third byte
  // and counts as PCL, as does the empty job.
  const struct {
    std::string job;
    bool postscript;
  } cases[] = {
      {"\n\n%!PS-Adobe\n", true},
      {"\x04 \t\r%!x", true},
      {"%!", false},
      {"%", false},
      {"", false},
      {"%x PCL", false},
      {"\x1b"
       "E text",
       false},
  };
  for (const auto &c : cases) {
    std::string expected =
        c.postscript ? kPsHead + kPsEnd + c.job + kPsTail : pcl_head + c.job + pcl_tail;
    // From a pipe, the inspected bytes stay part of the job.
    RunResult piped = run({"-q", "q1"}, c.job);
    EXPECT_EQ(piped.out, expected) << c.job;
    // The same job read from a file must give the same bytes, since sniffing reads ahead by single
    // bytes and the copy has to go on exactly where it stopped.
    std::string file = root.write("/tmp/job", c.job);
    RunResult from_file = run({"-q", "q1", "-f", file});
    EXPECT_EQ(from_file.out, expected) << c.job;
  }
}

TEST_F(Formatter, TakesJobOptionsTheQueueAndDescriptionAllow) {
  // The queue sets copies and duplex but no resolution, which is why a resolution pair in the
  // cases below adds no line.
  queue("ds_list=ps\npdd=laser_ps_pcl.b\nps_copies=1\nps_duplex=simplex\n");
  const std::string simplex = "@PJL SET DUPLEX = OFF\n";
  // A pair that is not taken leaves the queue's own value in force, and the run still succeeds. In
  // the second case the pair after two blanks has no effect, so duplex stays OFF although copies=3
  // was taken. The third case shows that the codes do not follow the order of the pairs: COPIES
  // comes first even when duplex is named first.
  const struct {
    const char *pairs;
    std::string codes;
  } cases[] = {
      {"copies=3 orient=land", "@PJL SET COPIES = 3\n" + simplex},
      {"copies=3  duplex=long", "@PJL SET COPIES = 3\n" + simplex},
      {"duplex=long copies=2",
       "@PJL SET COPIES = 2\n@PJL SET DUPLEX = ON\n@PJL SET BINDING = LONGEDGE\n"},
      {"duplex=sideways", "@PJL SET COPIES = 1\n" + simplex},
      {"resolution=300", "@PJL SET COPIES = 1\n" + simplex},
      {"copies=1000", "@PJL SET COPIES = 1\n" + simplex},
  };
  for (const auto &c : cases) {
    RunResult r = run({"-q", "q1", "-p", c.pairs}, "J");
    EXPECT_EQ(r.status, 0) << c.pairs;
    EXPECT_EQ(r.out, kPsHead + c.codes + kPsEnd + "J" + kPsTail) << c.pairs;
  }
  // The table has shown that 1000 copies fall back to the queue's 1 with status 0; this run checks
  // that the user is told why.
  RunResult large = run({"-q", "q1", "-p", "copies=1000"}, "J");
  EXPECT_NE(large.err.find("The number is too large."), std::string::npos) << large.err;
}

TEST_F(Formatter, PrintsABannerPageInsteadOfTheJob) {
  // A banner file named without a slash is looked for in this directory; one with a full path is
  // opened where it stands.
  root.write("/usr/quorlin/etc/banners/plain", "BANNER\n");
  std::string absolute = root.write("/opt/banner", "ABSOLUTE\n");
  const std::string banner_codes = kPsHead;  // jobname and username not set
  // The failures differ in how far the output has got. A name with an inner slash or a missing
  // plain name fails before anything is printed, while a missing full path fails after the opening
  // codes are out, so that case expects them without a tail.
  const struct {
    std::string settings;
    int status;
    std::string out;
    const char *err;
  } cases[] = {
      {"ps_banner_page=no\nps_banner_file=plain\n", 0, "", ""},
      {"ps_banner_page=yes\nps_banner_file=plain\n", 0,
       banner_codes + kPsEnd + "BANNER\n" + kPsTail, ""},
      {"ps_banner_page=yes\nps_banner_file=" + absolute + "\n", 0,
       banner_codes + kPsEnd + "ABSOLUTE\n" + kPsTail, ""},
      {"ps_banner_page=yes\nps_banner_file=sub/banner\n", 255, "",
       "The banner program is not a fully qualified path and has a '/' in it."},
      {"ps_banner_page=yes\nps_banner_file=missing\n", 255, "", "File not found"},
      {"ps_banner_page=yes\nps_banner_file=/opt/none\n", 255, banner_codes + kPsEnd,
       "Banner File '/opt/none' not found"},
  };
  for (const auto &c : cases) {
    queue("ds_list=ps\npdd=laser_ps_pcl.b\n" + c.settings);
    RunResult r = run({"-q", "q1", "-b"}, "JOB");
    EXPECT_EQ(r.status, c.status) << c.settings << r.err;
    EXPECT_EQ(r.out, c.out) << c.settings;
    // An empty text is found at position 0 of any string, so for the cases without a message this
    // check passes whatever the program wrote.
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.settings << r.err;
  }
}

TEST_F(Formatter, RunsABannerProgramWithItsSixArguments) {
  // The shell's printf repeats its format for each argument, so every argument comes out followed
  // by a bar, and an empty one still leaves its bar.
  std::string program =
      root.write("/opt/banner.sh", "#!/bin/sh\nprintf '%s|' \"$@\"\nexit ${EXIT_WITH:-0}\n");
  // A newly written file need not be executable, and Formatter refuses a banner program without
  // that permission, as the end of this test shows.
  chmod(program.c_str(), 0755);
  queue(
      "ds_list=ps\npdd=laser_ps_pcl.b\nps_banner_page=yes\nps_execute_banner=yes\n"
      "ps_banner_file=" +
      program + "\nprinter_desc=Laser 1\nps_banner_paper_size=a4\n");
  RunResult r = run({"-q", "q1", "-b", "-s", "Title", "-u", "ann", "-h", "host1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, kPsHead + kPsEnd + "Title|ann|host1|q1|Laser 1|a4|" + kPsTail);
  queue(
      "ds_list=ps\npdd=laser_ps_pcl.b\nps_banner_page=yes\nps_execute_banner=yes\n"
      "ps_banner_file=" +
      program + "\n");
  // With no -s, -u and -h a dash stands in for title, user and host. Without printer_desc and
  // ps_banner_paper_size, one empty argument follows the queue's name: five bars here against six
  // in the full run.
  RunResult bare = run({"-q", "q1", "-b"});
  EXPECT_EQ(bare.out, kPsHead + kPsEnd + "-|-|-|q1||" + kPsTail);
  // Its exit status is Formatter's; a signal is a failure.
  root.write("/opt/banner.sh", "#!/bin/sh\nexit 3\n");
  // The file has been rewritten in place and must still have mode 0755, or this run would end on
  // the missing permission and not with 3.
  EXPECT_EQ(run({"-q", "q1", "-b"}).status, 3);
  root.write("/opt/banner.sh", "#!/bin/sh\nkill -9 $$\n");
  // The shell kills itself, so there is no exit status to hand on and Formatter reports 255.
  EXPECT_EQ(run({"-q", "q1", "-b"}).status, 255);
  // With no execute bit set for anyone the program cannot be run even by root, so the result does
  // not depend on who runs the tests.
  chmod(program.c_str(), 0644);
  RunResult denied = run({"-q", "q1", "-b"});
  EXPECT_EQ(denied.status, 255);
  EXPECT_NE(denied.err.find("No execute permissions on " + program), std::string::npos);
}

TEST_F(Formatter, EndsWithItsMessagesOnEveryError) {
  // Messages name files by their full path, which includes the private root and so has to be put
  // together at run time.
  const std::string vqd = root.path("/usr/spool/quorlin/vir_queues/q1/.q1");
  const std::string compiled = root.path("/usr/quorlin/etc/pdd/bin/none.b");
  // The texts in err must appear in the listed order, though other output may stand between them.
  const struct {
    const char *what;
    std::string settings;
    std::vector<std::string> args;
    std::vector<std::string> err;
  } cases[] = {
      {"an unknown option", "", {"-z"}, {"Usage: "}},
      {"an unreadable job",
       "",
       {"-q", "q1", "-f", root.path("/none")},
       {"Can't Open input file '" + root.path("/none") + "'", "Usage: "}},
      {"a mask without a trace file",
       "",
       {"-q", "q1", "-d", "2"},
       {"\n\nERROR !! Specify a writable tracefile name\n", "Usage: "}},
      {"no queue", "", {}, {"Missing Virtual Queue Definition File.", "Usage: "}},
      {"a missing queue",
       "",
       {"-q", "other"},
       {"Can't Open virtual queue definition file", "Usage: "}},
      {"no data stream",
       "pdd=laser_ps_pcl.b\n",
       {"-q", "q1"},
       {"ERROR\n", "\nReason:\n", "Could not find data stream type.",
        "\tMissing 'ds_list' field in " + vqd, "Temporary fix", "ds_list=pcl",
        "TECHNICAL SUPPORT"}},
      {"no description",
       "ds_list=ps\n",
       {"-q", "q1"},
       {"ERROR\n", "\nCould not find name in ''\n", "\tMissing 'pdd' field in " + vqd}},
      {"no text description",
       "ds_list=ps\npdd=gone.b\n",
       {"-q", "q1"},
       {"'" + root.path("/usr/quorlin/etc/pdd/text/gone") + "' File not found"}},
      {"no compiled description",
       "ds_list=ps\npdd=none.b\n",
       {"-q", "q1"},
       {"Can't find " + compiled + " , Compiling it.", "Errors while printing to Queue: q1",
        "\t- File not found: " + compiled + ".", "\t- Recompile the " + compiled + " file.",
        "/etc/quorlin/docs"}},
  };
  // For pdd=none.b the text description exists and only the compiled one is absent. Without this
  // file the case would end on the text description, as pdd=gone.b does.
  root.write("/usr/quorlin/etc/pdd/text/none", "text");
  for (const auto &c : cases) {
    // Cases with empty settings still get a queue file, an empty one, so that the error comes from
    // the arguments and not from a missing queue.
    queue(c.settings);
    RunResult r = run(c.args, "JOB");
    EXPECT_EQ(r.status, 255) << c.what;
    // None of these errors may leave part of a job on its way to the printer.
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_TRUE(testsupport::in_order(r.err, c.err)) << c.what;
  }
}

TEST_F(Formatter, TracesItsStepsWhenAsked) {
  queue("ds_list=ps\npdd=laser_ps_pcl.b\n");
  std::string trace = root.path("/tmp/trace");
  // A trace file without a mask is enough to trace; the reverse, a mask without a file, is
  // refused.
  RunResult r = run({"-q", "q1", "-t", trace}, "J");
  EXPECT_EQ(r.status, 0);
  std::string text = testsupport::TempRoot::read(trace);
  EXPECT_NE(text.find("data stream ps\n"), std::string::npos) << text;
  // The directory does not exist, so the trace file cannot be made. That ends the program with 255
  // and does not merely turn tracing off.
  RunResult bad = run({"-q", "q1", "-d", "2", "-t", root.path("/no/dir/trace")}, "J");
  EXPECT_EQ(bad.status, 255);
  EXPECT_NE(bad.err.find("Can't Open debug file"), std::string::npos);
}

// The print service runs Formatter as lp or root: its trace is its owner's
// alone, and a link planted at the trace name never leads the writing
// elsewhere.
TEST_F(Formatter, TracesToAFileOfItsOwnOnly) {
  queue("ds_list=ps\npdd=laser_ps_pcl.b\n");
  const std::string trace = root.path("/tmp/trace");
  ASSERT_EQ(run({"-q", "q1", "-t", trace}, "J").status, 0);
  // Reading and writing for the owner, nothing for group and others.
  EXPECT_EQ(testsupport::permission_bits(trace), 0600);

  const testsupport::PlantedLink link(root, "/tmp/planted");
  RunResult planted = run({"-q", "q1", "-d", "2", "-t", link.path()}, "J");
  EXPECT_EQ(planted.status, 255);
  // The trace file is refused before any of the job is printed.
  EXPECT_EQ(planted.out, "");
  EXPECT_TRUE(testsupport::in_order(planted.err,
                                    {"Can't Open debug file '" + link.path() + "' for writing."}));
  EXPECT_TRUE(link.target_untouched());
}

}  // namespace
