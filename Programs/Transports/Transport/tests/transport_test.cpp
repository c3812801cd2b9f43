// Transport end to end: a private root with the system's device database
// and virtual queue and device files; the printed line compared exactly,
// and run by a shell to show that no value it carries can run a command.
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

// The device database as the build has compiled it; it must exist before these tests run.
const std::string kBuilt = std::string(QUORLIN_BINARY_DIR) + "/Programs/Digester/descriptions";

// Each test has its own root with the compiled device database in it. Tests write device and queue
// files, run the program and compare the line it prints; the last tests also remove or replace the
// database.
class Transport : public ::testing::Test {
 protected:
  // The root is declared last in the class but, as a member, is complete before this body runs, so
  // root and ddd() can both be used here.
  Transport() {
    fs::create_directories(root.path("/usr/quorlin/etc/ddd/bin"));
    fs::copy_file(kBuilt + "/ddd/bin/solaris_2.b", ddd());
  }

  std::string ddd() const { return root.path("/usr/quorlin/etc/ddd/bin/solaris_2.b"); }

  void device(const std::string &name, const std::string &settings) {
    root.write("/usr/spool/quorlin/vir_devices/" + name, settings);
  }
  void queue(const std::string &name, const std::string &settings) {
    root.write("/usr/spool/quorlin/vir_queues/" + name + "/." + name, settings);
  }

  RunResult run(std::vector<std::string> args) {
    args.insert(args.begin(),
                testsupport::built_program("Programs/Transports/Transport/Transport"));
    return testsupport::run(args);
  }

  testsupport::TempRoot root;
};

// The options of the line come from two places: user, host, queue and job information from the
// command line, the rest from the device file.
TEST_F(Transport, PrintsTheLineOfANetworkDevice) {
  const std::string netfeed = "/usr/quorlin/bin/netfeed";
  // A queue leads to its device through device_name and adds -n; a device named directly has no
  // -n. The option -j is written even when it is empty. In the third case the four notice settings
  // become three letters each: m or w for mail or write, i or l for ir or pr, u or a for user or
  // admin, so pr_user=write gives -wlu. In the last case "none" drops the option, except for
  // alt_mail_hostname, which is passed on as -c none.
  const struct {
    const char *what;
    std::string settings;
    std::vector<std::string> args;
    std::string line;
  } cases[] = {
      {"a queue's device",
       "transport_type=network\nnetwork_host=printer1\n",
       {"-q", "q1", "-u", "ann", "-h", "host1", "-j", "job 12"},
       netfeed + " -u ann@host1 -n q1 -r -j \"job 12\" printer1"},
      {"a device named directly",
       "transport_type=network\n",
       {"-v", "d1", "-u", "ann", "-h", "host1"},
       netfeed + " -u ann@host1 -r -j \"\""},
      {"every setting",
       "transport_type=network_ejn\nlogfile=/var/log/q\nqn_server_hostname=server\n"
       "administrator=root\nir_user=mail\npr_user=write\nir_admin=write\npr_admin=mail\n"
       "alt_mail_hostname=mailhost\nalt_qn_server_hostname=server2\nharrok_ports=2\n"
       "network_host=printer1\n",
       {"-v", "d1", "-u", "ann", "-h", "host1"},
       "/usr/quorlin/bin/npafeed -u ann@host1 -r -l /var/log/q -S server -a root -miu -wlu -wia "
       "-mla -c mailhost -S server2 -j \"\" -p 2 printer1"},
      {"settings that are none",
       "transport_type=network\nlogfile=none\nqn_server_hostname=none\nadministrator=none\n"
       "ir_user=none\npr_user=none\nir_admin=none\nalt_mail_hostname=none\n",
       {"-v", "d1", "-u", "ann", "-h", "host1"},
       netfeed + " -u ann@host1 -r -c none -j \"\""},
  };
  for (const auto &c : cases) {
    device("d1", c.settings);
    // Only the first case goes through the queue; for the others the file is written but not read.
    queue("q1", "device_name=d1\n");
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_EQ(r.out, c.line + "\n") << c.what;
  }
}

TEST_F(Transport, PrintsTheLinesOfSerialAndParallelDevices) {
  // The word "other", or no serial_device at all, sends the program to other_serial_device. Here
  // "none" drops the baud rate, data bits and protocol, but parity=none is a real parity and is
  // passed on as -p none. For a parallel device bpp_device=yes adds -o.
  const struct {
    std::string settings;
    std::string line;
  } cases[] = {
      {"transport_type=serial\nserial_device=/dev/ttya\nbaud_rate=9600\ndata_bits=8\n"
       "parity=none\nserial_protocol=xon_xoff\n",
       "/usr/quorlin/bin/serialfeed -d /dev/ttya -b 9600 -c 8 -p none -s xon_xoff"},
      {"transport_type=serial\nserial_device=other\nother_serial_device=/dev/ttyS1\n"
       "baud_rate=none\ndata_bits=none\nserial_protocol=none\n",
       "/usr/quorlin/bin/serialfeed -d /dev/ttyS1"},
      {"transport_type=serial\nother_serial_device=/dev/ttyS2\n",
       "/usr/quorlin/bin/serialfeed -d /dev/ttyS2"},
      {"transport_type=parallel\nparallel_device=/dev/bpp0\nbpp_device=yes\n",
       "/usr/quorlin/bin/parfeed -d /dev/bpp0 -o"},
      {"transport_type=parallel\nparallel_device=other\nother_parallel_device=/dev/lp1\n"
       "bpp_device=no\n",
       "/usr/quorlin/bin/parfeed -d /dev/lp1"},
  };
  for (const auto &c : cases) {
    device("d1", c.settings);
    RunResult r = run({"-v", "d1"});
    EXPECT_EQ(r.status, 0) << c.settings << r.err;
    EXPECT_EQ(r.out, c.line + "\n") << c.settings;
  }
}

TEST_F(Transport, EndsWithItsMessagesWhenNoLineCanBeMade) {
  const std::string devices = root.path("/usr/spool/quorlin/vir_devices/");
  // The queue "bare" has no device_name, so the path of its device is the directory vir_devices/
  // itself. On Linux a directory can be opened for reading, so the error comes only when
  // transport_type is missing, and the message names the directory. The host "-x" is refused
  // because the transport would take it for an option.
  const struct {
    const char *what;
    std::string settings;
    std::vector<std::string> args;
    std::vector<std::string> err;
  } cases[] = {
      {"no arguments", "", {}, {"Usage: "}},
      {"an unknown option", "", {"-x"}, {"Usage: "}},
      {"a queue and a device",
       "",
       {"-q", "q1", "-v", "d1"},
       {"ERROR\n", "Illegal combination of arguments.", "Please use either -q or -v", "Usage: "}},
      {"a mask without a trace file",
       "",
       {"-v", "d1", "-d", "2"},
       {"\n\nSpecify a writable tracefile name\n", "Usage: "}},
      {"a missing queue",
       "",
       {"-q", "none"},
       {"Can't Open " + root.path("/usr/spool/quorlin/vir_queues/none/.none"), "Usage: "}},
      {"a missing device",
       "",
       {"-v", "gone"},
       {"Can't Open virtual device file " + devices + "gone", "Usage: "}},
      {"a queue without its device",
       "",
       {"-q", "bare"},
       {"ERROR\n", "Could not find 'transport_type' in '" + devices + "'",
        "\tMissing 'transport_type' field in " + devices}},
      {"a network device without its user",
       "transport_type=network\n",
       {"-v", "d1", "-h", "h"},
       {"One or more Missing arguments for a Network Device.",
        "Usage: ", "transport failed. Program aborted."}},
      {"an unknown transport type",
       "transport_type=carrier_pigeon\n",
       {"-v", "d1"},
       {"\nTransport: transport failed. Program aborted.\n\n"}},
      {"a network host that would be an option of the transport",
       "transport_type=network\nnetwork_host=-x\n",
       {"-v", "d1", "-u", "ann", "-h", "host1"},
       {"ERROR\n", "'" + devices + "d1' file is corrupted.", "transport failed. Program aborted."}},
      {"a serial device without its device",
       "transport_type=serial\nserial_device=other\nother_serial_device=none\n",
       {"-v", "d1"},
       {"ERROR\n", "Could not find 'other_serial_device' in '" + devices + "d1'"}},
  };
  // Written once, as no case changes it; the device file is rewritten for each case below.
  queue("bare", "pdd=x\n");
  for (const auto &c : cases) {
    device("d1", c.settings);
    RunResult r = run(c.args);
    EXPECT_EQ(r.status, 255) << c.what;
    // The caller runs what is printed, so a failure must leave the output empty and not half a
    // line.
    EXPECT_EQ(r.out, "") << c.what;
    EXPECT_TRUE(testsupport::in_order(r.err, c.err)) << c.what;
  }
}

TEST_F(Transport, ReportsADeviceDatabaseItCannotUse) {
  device("d1", "transport_type=serial\nserial_device=/dev/ttya\n");
  // With the database gone the device's own settings are still complete, so the failure can come
  // only from the database. An absent file gets the same message as a corrupted one.
  fs::remove(ddd());
  RunResult missing = run({"-v", "d1"});
  EXPECT_EQ(missing.status, 255);
  EXPECT_NE(missing.err.find("'" + ddd() + "' file is corrupted."), std::string::npos)
      << missing.err;
  // A database without the block of the type.
  std::string text = root.write("/tmp/ddd",
                                "ddd_file\nddd_block \"network\" {\ntransport \"x\"\n}\n"
                                "list \"t\" {\ntitle \"t\"\nprompt \"p\"\nhelp \"h\"\n"
                                "option_type list {\ntitle \"a\"\ndesc \"d\"\nvalue \"v\"\n}\n}\n");
  // The last two characters, ".b", are cut from the output name: .../solaris_2.b is passed as
  // .../solaris_2 and the compiled file is then found under the full name.
  RunResult compiled = testsupport::run({testsupport::built_program("Programs/Digester/Digester"),
                                         "-f", text, "-o", ddd().substr(0, ddd().size() - 2)});
  ASSERT_EQ(compiled.status, 0) << compiled.err;
  RunResult no_block = run({"-v", "d1"});
  EXPECT_EQ(no_block.status, 255);
  // The file now opens, so the message changes from a corrupted file to a missing field.
  EXPECT_NE(no_block.err.find("Could not find 'init_string' field in '" + ddd() + "'"),
            std::string::npos);
}

// Values that a shell would take for more than text.
TEST_F(Transport, QuotesEveryValueForTheShellThatRunsTheLine) {
  // Takes the place of the transport program and prints each argument in brackets on a line of its
  // own, so that an argument split, joined or changed by the shell shows.
  std::string stand_in =
      root.write("/opt/feed", "#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done\n");
  chmod(stand_in.c_str(), 0755);
  std::string text = root.write(
      "/tmp/ddd", "ddd_file\nddd_block \"network\" {\ntransport \"" + stand_in +
                      "\"\n}\n"
                      "list \"t\" {\ntitle \"t\"\nprompt \"p\"\nhelp \"h\"\noption_type list {\n"
                      "title \"a\"\ndesc \"d\"\nvalue \"v\"\n}\n}\n");
  // Replaces the database the fixture copied. The test stops here if that fails, since the line
  // would otherwise name another program.
  ASSERT_EQ(testsupport::run({testsupport::built_program("Programs/Digester/Digester"), "-f", text,
                              "-o", ddd().substr(0, ddd().size() - 2)})
                .status,
            0);
  // The commands hidden in the values below try to create this file, so its presence means that
  // one of them ran.
  const std::string marker = root.path("/tmp/ran");
  // Each value uses another way out of plain text: a closing double quote, the two forms of
  // command substitution, a semicolon, a single quote, a line end, and a backslash with a
  // variable.
  const std::vector<std::string> hostile = {
      "a\"; touch " + marker + "; \"",
      "$(touch " + marker + ")",
      "`touch " + marker + "`",
      "x; touch " + marker,
      "it's",
      "new\nline",
      "back\\slash $HOME",
  };
  for (const std::string &value : hostile) {
    // A line end passes on the command line; in a file it ends the line,
    // and the line stays one line either way.
    std::string seen = value;
    for (char &c : seen)
      if (c == '\n') c = ' ';
    // The device file gets the value with blanks for line ends, since a line end there would cut
    // the setting short. The command line below gets the value unchanged, so there Transport
    // itself must turn "new\nline" into "new line".
    device("d1", "transport_type=network\nlogfile=" + seen + "\nnetwork_host=" + seen + "\n");
    RunResult r = run({"-v", "d1", "-u", value, "-h", "h", "-j", value});
    ASSERT_EQ(r.status, 0) << r.err;
    // The first line end must also be the last character: a second line would be a second command
    // to the shell.
    ASSERT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    // The shell takes the line apart here as it does in use, so the quoting is tested by its
    // effect and not by its spelling.
    RunResult shell = testsupport::run({"/bin/sh", "-c", r.out});
    // The value is passed in four places: before @h in the user, as log file, as job information
    // and as host. Each must arrive as exactly one argument.
    EXPECT_EQ(shell.out, "[-u]\n[" + seen + "@h]\n[-r]\n[-l]\n[" + seen + "]\n[-j]\n[" + seen +
                             "]\n[" + seen + "]\n")
        << r.out;
    EXPECT_FALSE(fs::exists(marker)) << r.out;
  }
}

// The print service runs Transport as lp or root: its trace is its owner's
// alone, and a link planted at the trace name never leads the writing
// elsewhere.
TEST_F(Transport, TracesToAFileOfItsOwnOnly) {
  device("d1", "transport_type=parallel\nparallel_device=/dev/lp0\n");
  const std::string trace = root.path("/tmp/trace");
  RunResult r = run({"-v", "d1", "-t", trace});
  ASSERT_EQ(r.status, 0) << r.err;
  // A trace file alone, without -d, is enough to record the steps.
  EXPECT_NE(testsupport::TempRoot::read(trace).find("transport type parallel\n"),
            std::string::npos);
  // Only the owner may read or write the trace.
  EXPECT_EQ(testsupport::permission_bits(trace), 0600);

  const testsupport::PlantedLink link(root, "/tmp/planted");
  RunResult planted = run({"-v", "d1", "-d", "2", "-t", link.path()});
  EXPECT_EQ(planted.status, 255);
  // A trace file that cannot be used ends the program before it prints a line.
  EXPECT_EQ(planted.out, "");
  EXPECT_TRUE(testsupport::in_order(planted.err,
                                    {"Can't Open debug file '" + link.path() + "' for writing."}));
  EXPECT_TRUE(link.target_untouched());
}

}  // namespace
