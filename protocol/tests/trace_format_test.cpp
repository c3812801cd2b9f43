/*
 * Checks the text that the trace functions write and the opening of the trace file. The format
 * tests set the global debug mask and debug_file through TraceCapture, call one of the print
 * functions and compare the collected text. The TraceFile tests call open_debug themselves, so
 * they save both globals and put them back. The mask has to be set before open_debug, which opens
 * nothing while it is zero and sets it to zero when the file cannot be opened.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "protocol/qn_debug.h"
#include "protocol/tests/tag_fixture.h"
#include "tests/support/temp_root.h"

namespace {

using fixture::TraceCapture;
using wire::Bytes;

// The mask -1 sets all the bits, so the dump appears whichever bit print_hex looks at.
std::string hex_dump(const Bytes &data, int with_text) {
  TraceCapture trace(-1);
  print_hex(data.data(), static_cast<int>(data.size()), with_text);
  return trace.text();
}

TEST(HexDump, FullAndPartialRows) {
  Bytes data;
  for (int i = 0; i < 20; ++i) data.push_back(static_cast<unsigned char>('A' + i));
  // A row holds 16 bytes of three characters each. The second row has 4 bytes, so 12 times 3, or
  // 36, spaces bring its text to the same column.
  EXPECT_EQ(hex_dump(data, 1),
            "| 41 42 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50 \tABCDEFGHIJKLMNOP\n"
            "| 51 52 53 54 " +
                std::string(36, ' ') + "\tQRST\n");
  // Without text the row is still padded, here by 14 times 3 spaces, but the tab and the
  // characters are left out.
  EXPECT_EQ(hex_dump({0x01, 0xff}, 0), "| 01 ff " + std::string(42, ' ') + "\n");
}

TEST(HexDump, TheCharacterColumnShowsPrintableBytesOnly) {
  // The four bytes lie on the edges of the shown range: 0x7f and 0x20 appear as they are, while
  // 0x80 and 0x1f become dots.
  EXPECT_EQ(hex_dump({0x7f, 0x80, 0x1f, 0x20}, 1),
            "| 7f 80 1f 20 " + std::string(36, ' ') + "\t\x7f.. \n");
}

TEST(HexDump, NothingForAnEmptyBufferOrWithTheTraceOff) {
  EXPECT_EQ(hex_dump({}, 1), "");
  TraceCapture off(0);
  const Bytes data{1, 2, 3};
  print_hex(data.data(), 3, 1);
  EXPECT_EQ(off.text(), "");
}

// Two-byte fields have the high byte first: length 00 1C, then after the flags the sequence 00 03,
// client 01 02 and server 00 07. The array ends with the subcommand at offset 16, so the printers
// must not read further, although the length field says 28.
Bytes header(unsigned flags, unsigned command, unsigned subcommand) {
  return {0xBA,
          0x00,
          0x1C,
          0x00,
          static_cast<unsigned char>(flags),
          0x00,
          0x03,
          0x01,
          0x02,
          0x00,
          0x07,
          0,
          0,
          0,
          0,
          static_cast<unsigned char>(command),
          static_cast<unsigned char>(subcommand)};
}

// The header trace without its first line, the time stamp.
std::string header_trace(const Bytes &packet) {
  TraceCapture trace(QN_TRACE_PACKETS);
  print_qn_header(packet.data());
  const std::string text = trace.text();
  // The time stamp differs from run to run, so only its leading bar is checked before the line is
  // cut off.
  EXPECT_EQ(text.rfind("| ", 0), 0u);
  return text.substr(text.find('\n') + 1);
}

TEST(HeaderTrace, FieldsFlagsAndCommand) {
  // 0x09 is ACK, 0x01, together with CONTINUE, 0x08.
  EXPECT_EQ(header_trace(header(0x09, 1, 2)),
            "| QN Header:\tlen(1c) cli_ident(102) srv_ident(07) seq(03)\n|\t\tcommand(01) "
            "subcommand(02)\n|\n"
            "| \tACK\tCONTINUE\n"
            "|\tPrinter list, Get printer entry\n\n");
}

TEST(HeaderTrace, FlagAndCommandLines) {
  struct Case {
    unsigned flags, command, subcommand;
    const char *flag_line;
    const char *command_line;
  };
  // The names do not follow the order of the bits: DONE is 0x40 but comes third. Bit 0x80 has no
  // name and leaves the flag line empty. A known pair of command and subcommand is followed by an
  // empty line, an unknown one is not.
  const Case cases[] = {
      {0x41, 4, 242, "| \tACK\tDONE\n", "|\tPrinter, Tag vars\n\n"},
      {0x7f, 6, 8, "| \tACK\tFIN\tDONE\tRETRANSMIT\tCONTINUE\tERROR\tUNSOLICITED\n",
       "|\tServer info, Ping client\n\n"},
      {0x00, 7, 1, "| \n", "|\tUKNOWN command, \n"},
      {0x80, 1, 11, "| \n", "|\tPrinter list, \n"},
      {0x02, 5, 1, "| \tFIN\n", "|\tAdapter, Reset adapter\n\n"},
      {0x10, 3, 4, "| \tERROR\n", "|\tPrinter status, Current status\n\n"},
      {0x20, 2, 7, "| \tUNSOLICITED\n", "|\tOp panel, Current panel\n\n"},
  };
  for (const Case &c : cases) {
    const std::string text = header_trace(header(c.flags, c.command, c.subcommand));
    // The first bar directly followed by a newline is the separator below the command numbers. Two
    // characters further the flag line begins.
    const size_t flags_at = text.find("|\n") + 2;
    EXPECT_EQ(text.substr(flags_at), std::string(c.flag_line) + c.command_line)
        << c.command << "/" << c.subcommand;
  }
}

TEST(HeaderTrace, OnOneLineOfStandardOutput) {
  testing::internal::CaptureStdout();
  print_qn_header_stdout(header(0x09, 6, 3).data());
  EXPECT_EQ(
      testing::internal::GetCapturedStdout(),
      "QN Header: len(1c) cli_ident(102) srv_ident(07) seq(03) com(06) sub(03) FLAGS: ACK CONTINUE "
      "Server info, Server version\n");
}

// An unknown subcommand keeps its family name and the comma, while an unknown family gives one
// fixed text without a comma.
TEST(CommandNames, FamilyAndSubcommand) {
  EXPECT_STREQ(qn_command_to_string(1, 1), "Printer list, Get printer list");
  EXPECT_STREQ(qn_command_to_string(1, 11), "Printer list, ");
  EXPECT_STREQ(qn_command_to_string(6, 6), "Server info, ");
  EXPECT_STREQ(qn_command_to_string(3, 1), "Printer status, OLD - Current status");
  EXPECT_STREQ(qn_command_to_string(9, 1), "UNKNOWN command");
  EXPECT_STREQ(qn_command_to_string(0, 0), "UNKNOWN command");
}

TEST(NameTables, PrintersAdaptersAndFeatures) {
  TraceCapture trace(-1);
  for (uint16_t code : {3, 11, 6000, 3000, 1001, 9999}) print_printer_name(code);
  for (uint16_t code : {0, 6, 10, 16}) print_adapter_name(code);
  // Each name is written with a space in front, and the newline follows even when no bit is set,
  // as the next call shows.
  print_features(0x1 | 0x100 | 0x40 | 0x400);
  print_features(0);
  EXPECT_EQ(trace.text(),
            "Some kind of HP\nUnknown printer\nXeronx Unknown\nHP Uknown\nIBM Network Printer "
            "17\nUnknown printer\n"
            "Unknown adapter\nPelrix Tolm Gryn 2 Par Port 1 Ser\nPelrix JT86Xx (Grusk)\n"
            " READ_OPPANEL LOCK_PANEL GET_STATUS ADAPTER_NEEDS_FLASHING\n"
            "\n");
}

TEST(NameTables, EveryFeatureInItsPlace) {
  TraceCapture trace(-1);
  // Sixteen bits are set but 13 names appear, so bits without a name pass silently.
  print_features(0xFFFF);
  EXPECT_EQ(trace.text(),
            " READ_OPPANEL PRESS_BUTTONS RESET_PRINTER RESET_ADAPTER PRINTER_OEM_VARS REG_OPPANEL "
            "LOCK_PANEL "
            "GET_STATUS REG_STATUS VENDOR_READ_OPPANEL VENDOR_STATUS EXTENDED_PRINTER_INFO "
            "ADAPTER_NEEDS_FLASHING\n");
}

TEST(TraceSecrets, AreNeverShown) {
  // Seven characters give eight asterisks, so the mask does not reveal the length. Empty and null
  // texts both give an empty one, which still lets a reader of the trace tell a set value from a
  // missing one.
  EXPECT_STREQ(qn_trace_secret("private"), "********");
  EXPECT_STREQ(qn_trace_secret(""), "");
  EXPECT_STREQ(qn_trace_secret(nullptr), "");
}

// open_debug with a trace mask, restoring the switch afterwards.
class TraceFile : public ::testing::Test {
 protected:
  testsupport::TempRoot root;
  // Read when the fixture is built, before a test can change the globals.
  int saved_debug = debug;
  FILE *saved_file = debug_file;
  void TearDown() override {
    // Closing comes first because it works on the current debug_file. Some tests have closed the
    // trace already, so close_debug() must bear a second call.
    close_debug();
    debug = saved_debug;
    debug_file = saved_file;
  }
  // Returns what open_debug wrote to standard error, which is empty on success. Clearing
  // debug_file first ensures that a file found there later was opened by this call.
  std::string open(const std::string &path, int mask = QN_TRACE_PACKETS) {
    debug = mask;
    debug_file = nullptr;
    testing::internal::CaptureStderr();
    open_debug(path.c_str());
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(TraceFile, OffByDefaultOpensNothing) {
  const std::string path = root.path("/trace");
  EXPECT_EQ(open(path, 0), "");
  EXPECT_EQ(debug_file, nullptr);
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

TEST_F(TraceFile, ANewFileIsTheOwnersAloneAndAnOldOneIsTruncated) {
  const std::string path = root.write("/trace", "old contents that are longer");
  // A cleared umask lets the mode requested by open_debug show unchanged, so 0600 cannot be owed
  // to the environment.
  const mode_t saved = umask(0);
  const std::string fresh = root.path("/fresh");
  EXPECT_EQ(open(fresh), "");
  close_debug();
  umask(saved);
  struct stat st {};
  ASSERT_EQ(stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  EXPECT_EQ(open(path), "");
  ASSERT_NE(debug_file, nullptr);
  const Bytes data{0xAB};
  print_hex(data.data(), 1, 0);
  close_debug();
  // One byte leaves 15 places of three spaces. Anything left of the longer old text would follow
  // the row and break the comparison.
  EXPECT_EQ(testsupport::TempRoot::read(path), "| ab " + std::string(45, ' ') + "\n");
}

TEST_F(TraceFile, ASymbolicLinkIsRefusedAndTheTraceSwitchedOff) {
  const std::string target = root.write("/precious", "keep me");
  const std::string link = root.path("/trace-link");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  const std::string message = open(link);
  EXPECT_NE(message.find(link), std::string::npos) << message;
  // The message must be a single line that names the link, while the target keeps its contents.
  EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1);
  EXPECT_EQ(debug, 0);
  EXPECT_EQ(debug_file, nullptr);
  EXPECT_EQ(testsupport::TempRoot::read(target), "keep me");
}

TEST_F(TraceFile, AnUnwritablePathSwitchesTheTraceOffAndLaterTracesWriteNothing) {
  const std::string message = open(root.path("/no/such/dir/trace"));
  EXPECT_NE(message, "");
  EXPECT_EQ(debug, 0);
  const Bytes data{1, 2};
  print_hex(data.data(), 2, 1);  // must neither crash nor write anywhere
  print_qn_header(header(1, 1, 1).data());
  print_printer_name(3);
  EXPECT_EQ(debug_file, nullptr);
}

TEST_F(TraceFile, ADashIsStandardOutput) {
  // The capture starts before open_debug, so that the trace goes to the captured standard output.
  // The mask is set by hand here because open() would capture standard error as well.
  testing::internal::CaptureStdout();
  debug = QN_TRACE_PACKETS;
  open_debug("-");
  const Bytes data{0x41};
  print_hex(data.data(), 1, 1);
  close_debug();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "| 41 " + std::string(45, ' ') + "\tA\n");
  printf("stdout still open\n");  // closing the trace left standard output alone
}

// A program whose owner's rights exceed the user's: the real user is nobody,
// the effective user root. The trace file is opened as nobody, who may not
// write in the test's private folder.
TEST_F(TraceFile, TheFileIsOpenedWithTheRealUsersRights) {
  if (getuid() != 0) GTEST_SKIP() << "needs root to take another real user id";
  const std::string path = root.path("/trace");
  // The effective and saved ids stay root, which is what allows the switch back below.
  ASSERT_EQ(setresuid(65534, 0, 0), 0);
  const std::string message = open(path);
  // The ids are read before the switch back, which would overwrite them, and checked after it, so
  // that a failed check cannot leave later tests running as nobody.
  const uid_t real = getuid(), effective = geteuid();
  ASSERT_EQ(setresuid(0, 0, 0), 0);
  EXPECT_EQ(real, 65534u);
  EXPECT_EQ(effective, 0u) << "the raised rights are kept after the open";
  EXPECT_NE(message, "");
  EXPECT_EQ(debug, 0);
  // access() goes by the real user, who is root again by now, so a failure means that the file is
  // absent and not merely out of reach.
  EXPECT_NE(access(path.c_str(), F_OK), 0);
}

}  // namespace
