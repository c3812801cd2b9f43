// netscout's command line: the options' effects in the process, and the
// usage text, the error messages and the exit statuses of the program.
#include "netscout/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstring>

#include "common_libraries/NLS/nls.h"
#include "netscout/search_list.h"
#include "netscout/settings.h"
#include "tests/support/netscout_mib_fixture.h"
#include "tests/support/temp_root.h"

namespace netscout {
namespace {

using testsupport::TempRoot;

// argv as getopt wants it: writable strings.
struct Args {
  // The pointers aim into this object's own strings, so they are taken from this->words after the
  // move; the parameter of the same name has been emptied by then. A copied Args would still point
  // into the strings of its source. The closing null is what argv[argc] has to be.
  explicit Args(std::vector<std::string> words) : words(std::move(words)) {
    for (std::string &w : this->words) pointers.push_back(w.data());
    pointers.push_back(nullptr);
  }
  // Leaves out the closing null: {"netscout", "db"} makes three pointers and an argc of 2.
  int argc() const { return static_cast<int>(pointers.size()) - 1; }
  char **argv() { return pointers.data(); }
  std::vector<std::string> words;
  std::vector<char *> pointers;
};

// Parses one command line inside the test process. Settings and search list are shared by the
// whole process, so both go back to their defaults first; otherwise an option from one call would
// show up in the next. The helper leaves getopt's scan position alone, so repeated calls depend on
// read_command_line restarting it.
int read(std::vector<std::string> words, std::string &database) {
  settings() = Settings{};
  search_list() = SearchList{};
  words.insert(words.begin(), "netscout");
  Args args(words);
  ::testing::internal::CaptureStdout();
  int status = read_command_line(args.argc(), args.argv(), database);
  ::testing::internal::GetCapturedStdout();
  return status;
}

TEST(CommandLine, OptionsSetTheirSettings) {
  std::string db;
  ASSERT_EQ(read({"-h", "127.0.0.1", "-o", "5", "db"}, db), 0);
  EXPECT_EQ(db, "db");
  EXPECT_EQ(settings().mode, kModeDiscover);
  // The 5 is not taken and 240 stands, whereas the 11 in the next call is used as given.
  EXPECT_EQ(settings().max_connections, 240);
  ASSERT_EQ(read({"-o", "11", "-h", "127.0.0.1", "db"}, db), 0);
  EXPECT_EQ(settings().max_connections, 11);

  ASSERT_EQ(read({"-c", "a", "-h", "127.0.0.1", "db"}, db), 0);
  EXPECT_EQ(settings().community_name, "a");
  // A lone name sets the read community and leaves the set community at "public".
  EXPECT_EQ(settings().set_community_name, "public");
  ASSERT_EQ(read({"-c", "a,b,c", "-h", "127.0.0.1", "db"}, db), 0);
  EXPECT_EQ(settings().community_name, "a");
  // The argument is split at its first comma, so later commas belong to the set community.
  EXPECT_EQ(settings().set_community_name, "b,c");

  ASSERT_EQ(read({"-t", "2,6", "-h", "127.0.0.1", "db"}, db), 0);
  // Seconds are stored as microseconds, so 2 becomes 2000000; the number after the comma is the
  // retry count.
  EXPECT_EQ(settings().snmp_conf_timeout, 2 * kMicrosPerSecond);
  EXPECT_EQ(settings().snmp_conf_retries, 6);
  // 3600 is the largest timeout accepted: the misuse cases below refuse 3601. Without a comma the
  // retries stay at 4.
  ASSERT_EQ(read({"-t", "3600", "-h", "127.0.0.1", "db"}, db), 0);
  EXPECT_EQ(settings().snmp_conf_timeout, 3600 * kMicrosPerSecond);
  EXPECT_EQ(settings().snmp_conf_retries, 4);

  ASSERT_EQ(read({"-x", "-I", "-d", "10", "-f", "trace.out", "-h", "127.0.0.1", "db"}, db), 0);
  EXPECT_TRUE(settings().QNprint);
  // This comes from -x and not from -I: the discovery sweep runs with -I and still leaves out a
  // port whose status is 1.
  EXPECT_TRUE(settings().ena_status_ignore);
  EXPECT_TRUE(settings().ignore_name_resolution);
  EXPECT_EQ(settings().debug, 10u);
  EXPECT_EQ(settings().debug_file_name, "trace.out");
  ASSERT_EQ(read({"-i", "-r", "127.0.0.3-127.0.0.4", "-n", "127.0.1.0", "db"}, db), 0);
  EXPECT_TRUE(settings().ena_status_ignore);
  EXPECT_FALSE(settings().QNprint);
  // The range and the network count as one entry each, however many addresses they cover.
  EXPECT_EQ(search_list().entries().size(), 2u);

  ASSERT_EQ(read({"-a", "-S", "127.0.0.1", "db"}, db), 0);
  EXPECT_EQ(settings().mode, kModeUpdate);
  EXPECT_EQ(settings().server, "127.0.0.1");
  ASSERT_EQ(read({"-s", "server", "-I", "db"}, db), 0);
  EXPECT_EQ(settings().server, "server");
}

// Calls read_command_line directly, because read() keeps its Args to itself and the argument has
// to be looked at after the call.
TEST(CommandLine, TheCommunitiesLeaveArgv) {
  settings() = Settings{};
  search_list() = SearchList{};
  Args args({"netscout", "-c", "reader,writer", "-h", "127.0.0.1", "db"});
  std::string db;
  ASSERT_EQ(read_command_line(args.argc(), args.argv(), db), 0);
  EXPECT_EQ(settings().set_community_name, "writer");
  // Index 2 is the word after -c. Process listings show argv, so the names must be wiped there
  // once they have been copied to the settings.
  EXPECT_EQ(std::strlen(args.argv()[2]), 0u);
}

// Runs the built program as a separate process, so that its exit status and both output streams
// can be checked. gtest makes a new fixture for each test, and with it a new root.
class Program : public ::testing::Test {
 protected:
  testsupport::RunResult netscout(std::vector<std::string> words) {
    words.insert(words.begin(), testsupport::built_program("netscout/netscout"));
    return testsupport::run(words);
  }
  std::string db() const { return root.path("/tmp/netscout.db"); }
  TempRoot root;
};

TEST_F(Program, MisusePrintsTheUsageText) {
  std::string usage = getNLSStaticMessage(804);
  // DB stands for the database path, filled in below. The cases show that options after the
  // database name are refused, that a timeout must lie in 1 to 3600, and that a comma must be
  // followed by a retry count above 0.
  const std::vector<std::vector<std::string>> cases = {
      {"-a", "-h", "127.0.0.1", "DB"},
      {"-h", "127.0.0.1"},
      {"-o", "5", "DB"},
      {"-z", "-h", "127.0.0.1", "DB"},
      {"-h"},
      {"-h", "127.0.0.1", "DB", "DB2"},
      {"-h", "127.0.0.1", "-S", "127.0.0.1", "DB"},
      {"-S", "127.0.0.1", "-c", "a", "DB"},
      {"DB", "-h", "127.0.0.1"},
      {"-t", "0", "-h", "127.0.0.1", "DB"},
      {"-t", "3601", "-h", "127.0.0.1", "DB"},
      {"-t", "99999999999", "-h", "127.0.0.1", "DB"},
      {"-t", "-3", "-h", "127.0.0.1", "DB"},
      {"-t", "2,0", "-h", "127.0.0.1", "DB"},
      {"-t", "2,", "-h", "127.0.0.1", "DB"},
      {"-t", "x", "-h", "127.0.0.1", "DB"},
  };
  // Taken by value because the placeholder is overwritten. Whole words are compared, so "DB2"
  // stays as the surplus argument it is meant to be.
  for (std::vector<std::string> words : cases) {
    for (std::string &w : words)
      if (w == "DB") w = db();
    testsupport::RunResult r = netscout(words);
    // An exit status keeps eight bits, so 255 is also what -1 turns into.
    EXPECT_EQ(r.status, 255) << words[0];
    EXPECT_EQ(r.out, usage) << words[0];
    EXPECT_EQ(r.err, "");
  }
}

TEST_F(Program, BadSearchArgumentsNameThemselves) {
  const struct {
    std::vector<std::string> words;
    std::string message;
  } cases[] = {
      {{"-h", "no-such-host.invalid"}, "Invalid Hostname or IP address: no-such-host.invalid\n"},
      {{"-h", "127.0.0.1", "-h", "127.0.0.1"},
       "Host 127.0.0.1 conflicts with one or more arguments.\n"},
      {{"-n", "127.5.0.0", "-h", "127.5.3.3"},
       "Host 127.5.3.3 conflicts with one or more arguments.\n"},
      {{"-n", "net"}, "Invalid IP address: net\n"},
      {{"-n", "255.255.255.255"}, "Invalid IP address: 255.255.255.255\n"},
      {{"-h", "127.5.3.3", "-n", "127.5.0.0"},
       "Network 127.5.0.0 conflicts with one or more arguments.\n"},
      {{"-r", "127.0.0.9"}, "Invalid IP address in range: 127.0.0.9\n"},
      {{"-r", "127.0.0.1-x"}, "Invalid IP address in range: 127.0.0.1-x\n"},
      {{"-r", "10.0.0.9-10.0.0.1"}, "Invalid range: 10.0.0.9-10.0.0.1\n"},
      {{"-r", "127.0.0.1-127.0.0.5", "-r", "127.0.0.5-127.0.0.9"},
       "Range 127.0.0.5-127.0.0.9 conflicts with one or more arguments.\n"},
  };
  for (const auto &c : cases) {
    std::vector<std::string> words = c.words;
    words.push_back(db());
    testsupport::RunResult r = netscout(words);
    EXPECT_EQ(r.status, 255) << c.message;
    EXPECT_EQ(r.out, c.message);
  }
}

// This fixture writes no MIB file, which is the condition under test. The failure has its own
// status, 2, and goes to standard error, unlike the argument errors with 255 on standard output.
TEST_F(Program, AMissingMibEndsDiscoveryWithStatus2AndKeepsTheOldFile) {
  root.write("/tmp/netscout.db", "old contents\n");
  testsupport::RunResult r = netscout({"-I", "-h", "127.0.0.1", db()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "Couldn't find /etc/quorlind.cmib file\n");
  EXPECT_EQ(TempRoot::read(db()), "old contents\n");
}

TEST_F(Program, TheDatabaseFileIsPrivateAndNeverALink) {
  ASSERT_TRUE(
      testsupport::write_cmib(root.path("/etc/quorlind.cmib"), testsupport::kNetscoutMibTree));
  // One second and one retry keep the wait short. Nothing answers at the address, and that still
  // counts as a successful run.
  testsupport::RunResult r = netscout({"-I", "-t", "1,1", "-h", "127.0.0.1", db()});
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  struct stat st {};
  ASSERT_EQ(stat(db().c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner
  // alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  std::string target = root.write("/tmp/target", "keep\n");
  std::string link = root.path("/tmp/link.db");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  r = netscout({"-I", "-h", "127.0.0.1", link});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "Could not open " + link + " for writing.\n");
  EXPECT_EQ(TempRoot::read(target), "keep\n");

  r = netscout({"-I", "-h", "127.0.0.1", root.path("/tmp")});
  EXPECT_EQ(r.status, 255);
  EXPECT_EQ(r.out, "Could not open " + root.path("/tmp") + " for writing.\n");
}

// What another user can plant at the name of the database or the trace file
// is neither written through nor waited on: the run ends with the message
// for a file that cannot be written.
TEST_F(Program, NeverWritesThroughAHardLinkOrAFifo) {
  // With the MIB in place, its absence cannot be what ends these runs.
  ASSERT_TRUE(
      testsupport::write_cmib(root.path("/etc/quorlind.cmib"), testsupport::kNetscoutMibTree));
  const std::string victim = root.write("/etc/victim", "precious\n");
  const std::string linked = root.path("/tmp/linked");
  ASSERT_EQ(link(victim.c_str(), linked.c_str()), 0);
  const std::string fifo = root.path("/tmp/fifo");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // A reader on the fifo, so that an open that waits for one would not hang
  // the test but go on to write into it.
  const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  // refused is the path the message must name. The trace cases pass a usable database path, so the
  // trace file alone can cause the refusal.
  const struct {
    const char *name;
    std::vector<std::string> words;
    std::string refused;
  } cases[] = {
      {"database, hard link", {"-I", "-h", "127.0.0.1", linked}, linked},
      {"database, fifo", {"-I", "-h", "127.0.0.1", fifo}, fifo},
      {"trace, hard link", {"-d", "8", "-f", linked, "-I", "-h", "127.0.0.1", db()}, linked},
      {"trace, fifo", {"-d", "8", "-f", fifo, "-a", db()}, fifo},
  };
  for (const auto &c : cases) {
    testsupport::RunResult r = netscout(c.words);
    EXPECT_EQ(r.status, 255) << c.name;
    EXPECT_EQ(r.out, "Could not open " + c.refused + " for writing.\n") << c.name;
    // A hard link shares its contents with the victim, so a write or a truncation through the link
    // would show here.
    EXPECT_EQ(TempRoot::read(victim), "precious\n") << c.name;
    char byte;
    // The leading :: is needed because the helper read() above hides the system call. On the
    // non-blocking fifo, 0 means no writer and -1 an open writer with no data; 1 would mean that
    // the program wrote into it.
    EXPECT_LE(::read(reader, &byte, 1), 0) << c.name;
  }
  close(reader);
}

}  // namespace
}  // namespace netscout
