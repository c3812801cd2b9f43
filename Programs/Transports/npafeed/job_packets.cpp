#include "Programs/Transports/npafeed/job_packets.h"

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
    size_t excess = length - kMaxNameJobText;
    shorten(job_name, excess);
    shorten(printer_name, excess);
    shorten(user, excess);
  }
  return text();
}

Bytes name_job_packet(uint16_t job_id, const std::string &text) {
  Bytes data = {static_cast<uint8_t>(job_id >> 8), static_cast<uint8_t>(job_id),
                static_cast<uint8_t>(text.size())};
  data.insert(data.end(), text.begin(), text.end());
  return netscout::npa_packet(kReplyWanted, kExtension, kNameJob, data);
}

void append_data_packets(std::string &out, const char *bytes, size_t count) {
  // The job's bytes are the bulk of all traffic: each packet is written in
  // place rather than built on its own and copied.
  out.reserve(out.size() + count +
              (count / kDataPacketBytes + 1) * (kDataPacketSize - kDataPacketBytes));
  for (size_t at = 0; at < count; at += kDataPacketBytes) {
    const size_t n = std::min(kDataPacketBytes, count - at);
    const size_t length = n + 2;
    const char head[] = {static_cast<char>(netscout::kNpaStart), static_cast<char>(length >> 8),
                         static_cast<char>(length & 0xff), static_cast<char>(kDataFlags), 0x00};
    out.append(head, sizeof head);
    out.append(bytes + at, n);
  }
}

size_t StartJobReply::add(const uint8_t *bytes, size_t count) {
  const size_t taken = std::min(count, missing());
  if (taken) std::memcpy(bytes_ + received_, bytes, taken);
  received_ += taken;
  return taken;
}

uint16_t StartJobReply::job_id() const { return static_cast<uint16_t>(bytes_[7] << 8 | bytes_[8]); }
