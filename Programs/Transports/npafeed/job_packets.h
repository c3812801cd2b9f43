// The NPA packets of a job on the print server's port 9400: Start Job and
// its reply, Name Job, the job's data, the end of the data and End Job.
#pragma once

#include <sys/types.h>
#include <cstddef>

#include <cstdint>
#include <string>

#include "protocol/npa/npa_packet.h"

using netscout::Bytes;

// The most job bytes one data packet carries.
constexpr size_t kDataPacketBytes = 1019;
// A full data packet on the wire: 0xA5, length, flags, command (the head),
// then the bytes.
constexpr size_t kDataHeadSize = 5;
constexpr size_t kDataPacketSize = kDataHeadSize + kDataPacketBytes;
// The job is read in blocks of whole data packets, at least 256 KiB: every
// packet but the job's last is full, and a block's packets go out together.
constexpr size_t kJobBlockBytes =
    (256 * 1024 + kDataPacketBytes - 1) / kDataPacketBytes * kDataPacketBytes;
constexpr size_t kStartJobReplySize = 9;
// The longest Name Job text its one length byte can tell.
constexpr size_t kMaxNameJobText = 255;

Bytes start_job_packet();
Bytes end_of_data_packet();
Bytes end_job_packet(uint16_t job_id);

// "HT:" server ";UR:" user ";JN:" job name ";QU:" printer name ";", the job
// name cut first, then the printer name, then the user, until the text fits
// in its length byte.
std::string name_job_text(const std::string &server, std::string user, std::string job_name,
                          std::string printer_name);
// The Name Job packet of a text name_job_text made.
Bytes name_job_packet(uint16_t job_id, const std::string &text);

// Reads at most kJobBlockBytes of the job from fd into out (replacing what
// it held) as data packets of kDataPacketBytes, the last shorter, each
// packet's bytes read straight into their place, so that the job is never copied on its way. The
// job bytes read; 0 at the end of the input and -1 when the read fails (errno tells), out then
// empty.
ssize_t read_data_packets(int fd, std::string &out);

// The reply to Start Job, as it arrives in pieces.
class StartJobReply {
 public:
  // How many more bytes complete it.
  size_t missing() const { return kStartJobReplySize - received_; }
  bool complete() const { return missing() == 0; }
  // Takes the bytes that belong to the reply and returns how many it took.
  size_t add(const uint8_t *bytes, size_t count);
  // The job id the print server gave the job (bytes 7 and 8).
  uint16_t job_id() const;
  const uint8_t *bytes() const { return bytes_; }

 private:
  uint8_t bytes_[kStartJobReplySize] = {};
  size_t received_ = 0;
};
