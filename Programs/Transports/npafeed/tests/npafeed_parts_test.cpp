// npafeed's pieces without a network: the job packets byte for byte, the
// Start Job reply in pieces, the server host file and the reading of the
// server's answer about the printer.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "Programs/Transports/npafeed/job_packets.h"
#include "Programs/Transports/npafeed/server_host_file.h"
#include "Programs/Transports/npafeed/server_requests.h"
#include "protocol/qn_response.h"
#include "tests/support/temp_root.h"

namespace {

// As strings, packets compare with literals and by their full size, zero bytes included.
std::string text_of(const Bytes &bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(JobPackets, ControlPacketsByteForByte) {
  // The explicit size 9 is needed because the literal holds zero bytes, at which a plain C string
  // would end. The length field says 6: the 9 bytes less the start byte and the two length bytes.
  EXPECT_EQ(text_of(start_job_packet()), std::string("\xa5\x00\x06\x50\x05\x00\x00\x80\x00", 9));
  EXPECT_EQ(text_of(end_of_data_packet()), std::string("\xa5\x00\x02\x00\x00", 5));
  EXPECT_EQ(text_of(end_job_packet(0x1234)),
            std::string("\xa5\x00\x06\x40\x05\x01\x00\x12\x34", 9));
  const std::string text = name_job_text("10.1.2.3", "bob", "report", "lp1");
  EXPECT_EQ(text, "HT:10.1.2.3;UR:bob;JN:report;QU:lp1;");
  // The length adds 6 to the text: flags, command, subcommand, two job id bytes and the text's own
  // length byte. This text has 36 bytes, so the field says 42 and its high byte stays zero.
  EXPECT_EQ(text_of(name_job_packet(0xbeef, text)),
            std::string("\xa5\x00", 2) + static_cast<char>(text.size() + 6) +
                "\x50\xe0\x02\xbe\xef" + static_cast<char>(text.size()) + text);
}

// The labels take 16 bytes and the server 15, which leaves 224 for the three fields. In the third
// case they hold 518, 294 too many: the job name gives all its 254 and the printer name the other
// 40, keeping 214. In the last they hold 762, 538 too many: both names go entirely and the user
// gives 30, keeping 224.
TEST(JobPackets, NameJobFieldsAreCutJobNameFirstUntilTheLengthByteTellsTheTruth) {
  const std::string server = "192.168.100.200";  // the longest dotted address
  struct Case {
    size_t user, job, printer;  // field lengths given
    size_t user_kept, job_kept, printer_kept;
  } cases[] = {
      {10, 20, 30, 10, 20, 30},
      {10, 224, 5, 10, 209, 5},  // exactly 255 once the job name is cut
      {10, 254, 254, 10, 0, 214},
      {254, 254, 254, 224, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.user << " " << c.job << " " << c.printer);
    const std::string text = name_job_text(server, std::string(c.user, 'u'),
                                           std::string(c.job, 'j'), std::string(c.printer, 'p'));
    EXPECT_EQ(text, "HT:" + server + ";UR:" + std::string(c.user_kept, 'u') +
                        ";JN:" + std::string(c.job_kept, 'j') +
                        ";QU:" + std::string(c.printer_kept, 'p') + ";");
    EXPECT_LE(text.size(), kMaxNameJobText);
    const Bytes packet = name_job_packet(1, text);
    // Index 8 is the text's length byte, after the start byte, two length bytes, flags, command,
    // subcommand and two id bytes. The text follows it, hence 9 bytes more than the text.
    EXPECT_EQ(packet[8], text.size());
    EXPECT_EQ(packet.size(), 9 + text.size());
  }
  // Empty fields keep their labels: 16 label bytes, the server and the single blank of the job
  // name.
  EXPECT_EQ(name_job_text(server, "", " ", "").size(), 16 + server.size() + 1);
}

// The job through a pipe; the blocks read_data_packets makes of it, until
// the end of the input.
std::vector<std::string> blocks_through_pipe(const std::string &job) {
  int ends[2];
  EXPECT_EQ(pipe(ends), 0);
  // The writer has its own thread because a pipe holds only so much: a larger job would block in
  // write until somebody reads. Closing the write end is what lets the reader see the end of the
  // input.
  std::thread writer([&] {
    EXPECT_EQ(write(ends[1], job.data(), job.size()), static_cast<ssize_t>(job.size()));
    close(ends[1]);
  });
  std::vector<std::string> blocks;
  // Old content shows that the buffer is replaced, and that it is emptied when the read returns 0.
  std::string out = "old";
  // Each block is copied before the next read overwrites out.
  for (ssize_t n; (n = read_data_packets(ends[0], out)) > 0;) blocks.push_back(out);
  EXPECT_EQ(out, "") << "the end of the input leaves nothing to send";
  writer.join();
  close(ends[0]);
  return blocks;
}

TEST(JobPackets, DataPacketsOfAtMost1019Bytes) {
  std::string job(2500, '\0');
  // The pattern repeats every 256 bytes and 1019 is no multiple of that, so the packets begin with
  // different bytes and a misplaced one would show.
  for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>(i * 7);
  auto packet = [&job](size_t from, size_t n) {
    return std::string("\xa5", 1) + static_cast<char>((n + 2) >> 8) +
           static_cast<char>((n + 2) & 0xff) + std::string("\x20\x00", 2) + job.substr(from, n);
  };
  // 2500 bytes are 1019, 1019 and 462. They come as one block because Linux writes up to 4096
  // bytes to a pipe in one piece.
  EXPECT_EQ(blocks_through_pipe(job),
            std::vector<std::string>{packet(0, 1019) + packet(1019, 1019) + packet(2038, 462)});
  EXPECT_EQ(blocks_through_pipe(""), std::vector<std::string>{});
  // A job of exactly one full packet must not be followed by an empty one.
  const std::vector<std::string> one = blocks_through_pipe(job.substr(0, 1019));
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], packet(0, 1019));
  EXPECT_EQ(one[0].size(), kDataPacketSize);
}

// From a file every read is a whole block: full packets up to the job's last.
TEST(JobPackets, ABlockIsWholePacketsOfAtLeast256KiB) {
  // 256 KiB is 262144 bytes, which needs 258 packets, so a block is 262902 bytes.
  EXPECT_GE(kJobBlockBytes, 256u * 1024);
  EXPECT_EQ(kJobBlockBytes % kDataPacketBytes, 0u);
  testsupport::TempRoot root;
  // Ten bytes more than a block, so that the second read gives one short packet.
  std::string job(kJobBlockBytes + 10, '\0');
  // 1019 is four times 251 and 15 more, so each packet starts 15 further on in the pattern and
  // neighbours cannot be mistaken for each other.
  for (size_t i = 0; i < job.size(); ++i) job[i] = static_cast<char>(i % 251);
  int fd = open(root.write("/tmp/job", job).c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  std::string out;
  ASSERT_EQ(read_data_packets(fd, out), static_cast<ssize_t>(kJobBlockBytes));
  const size_t packets = kJobBlockBytes / kDataPacketBytes;
  ASSERT_EQ(out.size(), packets * kDataPacketSize);
  for (size_t k = 0; k < packets; ++k) {
    const std::string p = out.substr(k * kDataPacketSize, kDataPacketSize);
    // 0x03FD is 1021: the 1019 job bytes with flags and command.
    ASSERT_EQ(p.substr(0, 5), std::string("\xa5\x03\xfd\x20\x00", 5)) << "packet " << k;
    ASSERT_EQ(p.substr(5), job.substr(k * kDataPacketBytes, kDataPacketBytes)) << "packet " << k;
  }
  ASSERT_EQ(read_data_packets(fd, out), 10);
  // The ten bytes left make a length of 12, and out has shrunk from a whole block to this one
  // packet.
  EXPECT_EQ(out, std::string("\xa5\x00\x0c\x20\x00", 5) + job.substr(kJobBlockBytes));
  EXPECT_EQ(read_data_packets(fd, out), 0);
  close(fd);
}

TEST(StartJobReply, PiecesMakeOneReplyAndNothingBeyondIsTaken) {
  // A reply of nine bytes with two foreign bytes behind it, which must not be taken.
  const uint8_t reply[] = {0xa5, 0x00, 0x06, 0x50, 0x05, 0x00, 0x00, 0x12, 0x34, 0xee, 0xee};
  StartJobReply pieces;
  EXPECT_EQ(pieces.add(reply, 4), 4u);
  EXPECT_FALSE(pieces.complete());
  EXPECT_EQ(pieces.missing(), 5u);
  // Seven bytes are offered but five complete the reply. The count returned tells the caller where
  // the rest begins.
  EXPECT_EQ(pieces.add(reply + 4, 7), 5u);
  ASSERT_TRUE(pieces.complete());
  EXPECT_EQ(pieces.job_id(), 0x1234);
  // A complete reply takes nothing more, so its job id cannot be overwritten.
  EXPECT_EQ(pieces.add(reply, 3), 0u);
  EXPECT_EQ(pieces.job_id(), 0x1234);
}

TEST(ServerHostFile, FirstLineNamesTheServerLaterLinesTheCommunities) {
  using State = ServerHostFile::State;
  // The cases cover a host ended by a newline, a blank or the end of the text, communities in
  // either order, and the first of two equal keys winning. An empty community replaces "public",
  // and a longer key that merely begins like a known one is ignored. A first line with another key
  // is a bad format, and then even a valid server line below it is not used.
  struct Case {
    std::string text;
    State state;
    std::string server, read, write;
  } cases[] = {
      {"qn_server_host=quorlind-1\n", State::read, "quorlind-1", "public", "public"},
      {"qn_server_host=10.0.0.1", State::read, "10.0.0.1", "public", "public"},
      {"qn_server_host=srv other words\n", State::read, "srv", "public", "public"},
      {"qn_server_host=srv\nwrite_net_host_comm=w1\nread_net_host_comm=r1\nread_net_host_comm=r2\n",
       State::read, "srv", "r1", "w1"},
      {"qn_server_host=srv\nread_net_host_comm=\nread_net_host_community=x\n", State::read, "srv",
       "", "public"},
      // The communities belong on later lines: the first is the server's.
      {"read_net_host_comm=r\nqn_server_host=srv\n", State::bad_format, "", "public", "public"},
      {"qn_server_port=9199\n", State::bad_format, "", "public", "public"},
      {"", State::bad_format, "", "public", "public"},
      {"qn_server_host=\n", State::read, "", "public", "public"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    ServerHostFile file = parse_server_host_file(c.text);
    EXPECT_EQ(file.state, c.state);
    EXPECT_EQ(file.server, c.server);
    EXPECT_EQ(file.read_community, c.read);
    EXPECT_EQ(file.write_community, c.write);
  }
  // 300 characters are cut to the 254 the server can be sent.
  EXPECT_EQ(parse_server_host_file("qn_server_host=s\nread_net_host_comm=" + std::string(300, 'c'))
                .read_community,
            std::string(kMaxCommunity, 'c'));
}

TEST(ServerHostFile, ReadFromTheInstallation) {
  testsupport::TempRoot root;
  // Checked before the file is written, so the same path is seen both missing and read.
  EXPECT_EQ(read_server_host_file().state, ServerHostFile::State::missing);
  root.write("/usr/quorlin/etc/qn_server_hostname", "qn_server_host=srv\nwrite_net_host_comm=w\n");
  ServerHostFile file = read_server_host_file();
  EXPECT_EQ(file.state, ServerHostFile::State::read);
  EXPECT_EQ(file.server, "srv");
  EXPECT_EQ(file.write_community, "w");
}

TEST(PrinterAnswer, WhatTheServerSaysOfThePrinter) {
  using Result = PrinterCheck::Result;
  GeneralInfo with_revision{};
  // The field is a pointer to non-const char, so the literal needs the cast; the check only reads
  // it.
  with_revision.npa_revision = const_cast<char *>("1.20");
  GeneralInfo without_revision{};
  without_revision.npa_revision = const_cast<char *>("");
  // Only the exact text makes a printer unknown; a full stop more, another text or none is an
  // error. For an entry, either the flag or a revision that is not empty is enough. An answer that
  // is neither an error nor an entry, such as QN_SUCCESS, counts as not_npa.
  struct Case {
    uint16_t kind;
    const char *text;
    int npa;
    GeneralInfo *info;
    Result result;
  } cases[] = {
      {QN_ERROR, "Printer not found", 0, nullptr, Result::unknown},
      {QN_ERROR, "Printer not found.", 0, nullptr, Result::error},
      {QN_ERROR, "Transmit timeout", 0, nullptr, Result::error},
      {QN_ERROR, nullptr, 0, nullptr, Result::error},
      {QN_PRINTER_ENTRY, nullptr, 1, nullptr, Result::uses_npa},
      {QN_PRINTER_ENTRY, nullptr, 0, &with_revision, Result::uses_npa},
      {QN_PRINTER_ENTRY, nullptr, 0, &without_revision, Result::not_npa},
      {QN_PRINTER_ENTRY, nullptr, 0, nullptr, Result::not_npa},
      {QN_SUCCESS, nullptr, 0, nullptr, Result::not_npa},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.kind << " " << (c.text ? c.text : "(none)") << " " << c.npa);
    // Zeroed first, so that a field the case does not set cannot sway the result.
    ResponseRecord record{};
    record.kind = c.kind;
    record.text = c.text;
    record.printer.npa = c.npa;
    record.printer.general_info = c.info;
    PrinterCheck check = check_printer_answer(record);
    EXPECT_EQ(check.result, c.result);
    // Only an error carries text into the check, and a null one is expected back as an empty
    // string.
    if (c.kind == QN_ERROR) {
      EXPECT_EQ(check.text, c.text ? c.text : "");
    }
  }
}

}  // namespace
