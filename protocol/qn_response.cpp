#include "qn_response.h"

#include "qn_engine.h"
#include "qn_packet.h"

namespace {

struct RawReply {
  uint8_t command, subcommand;
  bool delivers_entry;  // false: the server echoed the request, a failure
};

// The replies whose callers read the data themselves.
constexpr RawReply RAW_REPLIES[] = {
    {1, 9, true}, {1, 1, false}, {5, 2, true}, {6, 1, true}, {6, 3, true}, {6, 7, true}, {6, 6, false},
};

const RawReply *raw_reply(uint8_t command, uint8_t subcommand) {
  for (const RawReply &reply : RAW_REPLIES)
    if (reply.command == command && reply.subcommand == subcommand) return &reply;
  return nullptr;
}

struct Acknowledgement {
  uint8_t command, subcommand;
  uint16_t code;
};

// Replies that acknowledge a request, with the code that names it.
constexpr Acknowledgement ACKNOWLEDGEMENTS[] = {
    {1, 4, 1},   {1, 10, 13}, {2, 2, 2},  {2, 3, 3},   {2, 5, 5},  {2, 6, 4},  {3, 6, 12}, {4, 2, 7},
    {4, 4, 8},   {4, 241, 6}, {5, 1, 10}, {5, 241, 9}, {6, 2, 11}, {7, 1, 14}, {8, 1, 15},
};

const DataBlock *data_of(const ActiveEntry *entry) { return entry->blocks; }

// The error report of a response with the ERROR flag: a code word, then the
// server's text as a wire string.
void decode_error(const DataBlock *data, ResponseRecord &record) {
  record.kind = QN_ERROR;
  record.text = "";
  if (data == nullptr) return;
  WireReader reader(data->data, data->length);
  const char *text = nullptr;
  size_t length = 0;
  if (reader.get_word(record.code) && reader.get_string(text, length)) record.text = text;
}

void decode(const ActiveEntry *entry, ResponseRecord &record) {
  const DataBlock *data = data_of(entry);
  if (entry->flags & QN_ERROR_FLAG) {
    decode_error(data, record);
    return;
  }
  record.kind = QN_UNDECODED;
  for (const Acknowledgement &ack : ACKNOWLEDGEMENTS) {
    if (ack.command == entry->command && ack.subcommand == entry->subcommand) {
      record.kind = QN_SUCCESS;
      record.code = ack.code;
      return;
    }
  }
}

}  // namespace

void process_response(ActiveEntry *entry) {
  outstanding_qnp_commands--;
  const RawReply *raw = raw_reply(entry->command, entry->subcommand);
  if (entry->callback.raw) {
    // A raw callback reads the data itself; any other reply is a failure to it.
    entry->callback.raw(raw && raw->delivers_entry ? entry : nullptr);
    return;
  }
  ResponseRecord record{};
  if (raw) {
    record.kind = QN_UNDECODED;
  } else {
    decode(entry, record);
  }
  if (entry->callback.decoded) entry->callback.decoded(&record, entry->user);
}
