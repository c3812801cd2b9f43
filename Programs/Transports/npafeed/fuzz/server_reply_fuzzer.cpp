// The management server's answers to npafeed's requests, any bytes, through
// the protocol's decoding to npafeed's callbacks: the printer look-up (an
// entry or an error), adding the printer, and the job notification.
//
// Input: a byte choosing the answer (low two bits: 1/8 to the look-up, 1/2 to
// the look-up, 1/8 to adding, 7/1 to the notification; 0x80: the error
// flag), then the answer's data.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

#include "Programs/Transports/npafeed/server_requests.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_response.h"

namespace {

struct Answer {
  uint8_t command, subcommand;
  QnDecodedCallback callback;
};

constexpr Answer kAnswers[] = {
    {1, 8, printtest},
    {1, 2, printtest},
    {1, 8, add_printer_call},
    {7, 1, printtest2},
};

}  // namespace

// The decoders say what they make of odd bytes on standard output, once an
// input: the program's messages are not the fuzzer's, and would fill its log.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null >= 0) {
    dup2(null, STDOUT_FILENO);
    close(null);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (size < 1) return 0;
  const Answer &answer = kAnswers[data[0] & 3];
  auto entry = std::make_unique<ActiveEntry>();
  entry->command = answer.command;
  entry->subcommand = answer.subcommand;
  entry->flags = data[0] & 0x80 ? QN_ERROR_FLAG : 0;
  entry->callback = answer.callback;
  if (!add_data(&entry->blocks, data + 1, static_cast<uint32_t>(size - 1), 0)) return 0;
  process_response(entry.get());
  // Every answer to the look-up or to adding the printer settles it.
  const PrinterCheck &check =
      answer.callback == add_printer_call ? added_printer() : printer_check();
  if (answer.callback != printtest2 && check.result == PrinterCheck::Result::pending) abort();
  return 0;
}
