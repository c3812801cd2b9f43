/*
 * Lays out the bytes of a job's packets. The control packets are built whole by npa_packet, while
 * read_data_packets leaves gaps for the heads in one buffer, lets readv fill the bytes between
 * them and writes the heads once it knows how much came. StartJobReply gathers the reply piece by
 * piece, and the job id it yields goes into the Name Job and End Job packets.
 */
#include "Programs/Transports/npafeed/job_packets.h"

#include <sys/uio.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint8_t kReplyWanted = 0x50;
constexpr uint8_t kNoReply = 0x40;
constexpr uint8_t kJobControl = 0x05;
constexpr uint8_t kStartJob = 0x00;
constexpr uint8_t kEndJob = 0x01;
constexpr uint8_t kExtension = 0xE0;
constexpr uint8_t kNameJob = 0x02;
constexpr uint8_t kDataFlags = 0x20;

// Cuts the field by as much of the excess as it has.
void shorten(std::string &field, size_t &excess) {
  const size_t cut = std::min(excess, field.size());
  field.resize(field.size() - cut);
  excess -= cut;
}

// The head of a data packet carrying n bytes.
void put_data_head(char *head, size_t n) {
  // The length counts the flags and command bytes too: a full packet of 1019 bytes says 1021, sent
  // as 0x03 0xFD.
  const size_t length = n + 2;
  head[0] = static_cast<char>(netscout::kNpaStart);
  head[1] = static_cast<char>(length >> 8);
  head[2] = static_cast<char>(length & 0xff);
  head[3] = static_cast<char>(kDataFlags);
  head[4] = 0x00;
}

}  // namespace

Bytes start_job_packet() {
  const uint8_t data[] = {0x00, 0x80, 0x00};
  return netscout::npa_packet(kReplyWanted, kJobControl, kStartJob, data);
}

Bytes end_of_data_packet() { return netscout::npa_packet_without_subcommand(0x00, 0x00, {}); }

Bytes end_job_packet(uint16_t job_id) {
  const uint8_t data[] = {0x00, static_cast<uint8_t>(job_id >> 8), static_cast<uint8_t>(job_id)};
  return netscout::npa_packet(kNoReply, kJobControl, kEndJob, data);
}

std::string name_job_text(const std::string &server, std::string user, std::string job_name,
                          std::string printer_name) {
  auto text = [&] {
    return "HT:" + server + ";UR:" + user + ";JN:" + job_name + ";QU:" + printer_name + ";";
  };
  const size_t length = text().size();
  if (length > kMaxNameJobText) {
    // With a 15-character server, a user of 10, a job name of 224 and a printer name of 5, the
    // text has 270 bytes with its 16 fixed ones. The excess is 15, so the job name keeps 209 and
    // the other fields stay whole. The server is never cut.
    size_t excess = length - kMaxNameJobText;
    shorten(job_name, excess);
    shorten(printer_name, excess);
    shorten(user, excess);
  }
  return text();
}

Bytes name_job_packet(uint16_t job_id, const std::string &text) {
  // The text's size must fit in one byte here, or the length sent would not match the text.
  Bytes data = {static_cast<uint8_t>(job_id >> 8), static_cast<uint8_t>(job_id),
                static_cast<uint8_t>(text.size())};
  data.insert(data.end(), text.begin(), text.end());
  return netscout::npa_packet(kReplyWanted, kExtension, kNameJob, data);
}

ssize_t read_data_packets(int fd, std::string &out) {
  constexpr size_t kPackets = kJobBlockBytes / kDataPacketBytes;
  out.resize(kPackets * kDataPacketSize);
  iovec places[kPackets];
  for (size_t k = 0; k < kPackets; ++k)
    places[k] = {out.data() + k * kDataPacketSize + kDataHeadSize, kDataPacketBytes};
  // readv fills the places in order, so a short read leaves only the last used packet short. The
  // 258 places stay below Linux's limit of 1024 for one call.
  const ssize_t got = readv(fd, places, static_cast<int>(kPackets));
  if (got <= 0) {
    out.clear();
    return got;
  }
  const size_t count = static_cast<size_t>(got);
  // Rounded up, so a partly filled last packet counts: 2500 bytes make 3 packets.
  const size_t packets = (count + kDataPacketBytes - 1) / kDataPacketBytes;
  for (size_t k = 0; k < packets; ++k)
    put_data_head(out.data() + k * kDataPacketSize,
                  std::min(kDataPacketBytes, count - k * kDataPacketBytes));
  // Drops the unused tail, so out ends with the last byte read: 2500 bytes and 3 heads leave 2515.
  out.resize(count + packets * kDataHeadSize);
  return got;
}

size_t StartJobReply::add(const uint8_t *bytes, size_t count) {
  const size_t taken = std::min(count, missing());
  if (taken) std::memcpy(bytes_ + received_, bytes, taken);
  received_ += taken;
  return taken;
}

// High byte first. The value means something only once complete() is true, as bytes still to come
// read as zero.
uint16_t StartJobReply::job_id() const { return static_cast<uint16_t>(bytes_[7] << 8 | bytes_[8]); }
