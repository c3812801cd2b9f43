// One complete response, decoded by its flags, command and subcommand, to
// the callback of the request it answers.
#include "protocol/qn_response.h"

#include <vector>

#include "protocol/qn_commands.h"
#include "protocol/qn_decoders.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_response_trace.h"
#include "protocol/tag_vars.h"

namespace {

struct RawReply {
  qn::Command reply;
  bool delivers_entry;  // false: the server echoed the request, a failure
};

// The replies whose callers read the data themselves.
constexpr RawReply RAW_REPLIES[] = {
    {qn::kListOfPrinters, true},     {qn::kGetPrinterList, false}, {qn::kAdapterVars, true},
    {qn::kRegisterClient, true},     {qn::kServerVersion, true},   {qn::kTagDefinitions, true},
    {qn::kGetTagDefinitions, false},
};

const RawReply *raw_reply(uint8_t command, uint8_t subcommand) {
  for (const RawReply &reply : RAW_REPLIES)
    if (reply.reply == qn::Command{command, subcommand}) return &reply;
  return nullptr;
}

struct Acknowledgement {
  qn::Command reply;
  uint16_t code;
};

// Replies that acknowledge a request, with the code that names it.
constexpr Acknowledgement ACKNOWLEDGEMENTS[] = {
    {qn::kRemovePrinter, 1},     {qn::kRefreshPrinter, 13},   {qn::kLockPanel, 2},
    {qn::kUnlockPanel, 3},       {qn::kUnregisterPanel, 5},   {qn::kPressButton, 4},
    {qn::kUnregisterStatus, 12}, {qn::kSetPrinterOemVars, 7}, {qn::kResetPrinter, 8},
    {qn::kSetPrinterTagVars, 6}, {qn::kResetAdapter, 10},     {qn::kSetAdapterTagVars, 9},
    {qn::kUnregisterClient, 11}, {qn::kJobNotification, 14},  {qn::kUnnamed, 15},
};

bool is_unregistration(uint8_t command, uint8_t subcommand) {
  const qn::Command reply{command, subcommand};
  return reply == qn::kUnregisterPanel || reply == qn::kUnregisterStatus;
}

// The error report of a response with the ERROR flag: a code word, then the
// server's text as a wire string.
void decode_error(WireReader &reader, ResponseRecord &record) {
  record.kind = QN_ERROR;
  record.text = "";
  const char *text = nullptr;
  size_t length = 0;
  if (reader.get_word(record.code) && reader.get_string(text, length)) record.text = text;
}

void decode_oem(WireReader &reader, const DataBlock &data, uint8_t command,
                ResponseRecord &record) {
  if (command == qn::kAdapterCommand) {
    record.kind = QN_OEM_VARS;
    record.code = static_cast<uint16_t>(data.length);
    record.data = data.data;
  } else if (reader.get_word(record.code) && reader.remaining() >= record.code) {
    // The code is the length of the bytes after it; a reader trusts it.
    record.kind = QN_OEM_VARS;
    record.data = data.data + 2;
  }
}

void decode_tag_vars(const DataBlock &data, ResponseRecord &record) {
  TagEntryType *list = nullptr;
  if (get_tag_vars(&list, data.data, data.length) == 0) {
    record.kind = QN_TAG_VARS;
    record.tags = list;
  } else {
    free_tag_entries(list);
  }
}

void decode_by_command(const ActiveEntry &entry, const DataBlock &data, ResponseRecord &record) {
  WireReader reader(data.data, data.length);
  record.kind = QN_UNDECODED;
  for (const Acknowledgement &ack : ACKNOWLEDGEMENTS) {
    if (ack.reply == qn::Command{entry.command, entry.subcommand}) {
      record.kind = QN_SUCCESS;
      record.code = ack.code;
      return;
    }
  }
  switch (qn::key(entry.command, entry.subcommand)) {
    case qn::key(qn::kPrinterEntry):
      if (decode_printer_entry(reader, record.printer)) {
        record.kind = QN_PRINTER_ENTRY;
        trace_printer_entry(data, record.printer);
      }
      break;
    case qn::key(qn::kCurrentPanel):
      if (decode_panel(reader, record.panel)) {
        record.kind = QN_OP_PANEL;
        trace_panel(record.panel);
      }
      break;
    case qn::key(qn::kOldCurrentStatus):
      if (reader.get_word(record.code) && reader.get_word(record.second_value))
        record.kind = QN_OLD_STATUS;
      break;
    case qn::key(qn::kCurrentStatus):
      trace_status(data);
      if (!decode_status(reader, record)) record.kind = QN_UNDECODED;
      break;
    case qn::key(qn::kPrinterOemVars):
    case qn::key(qn::kAdapterOemVars):
      decode_oem(reader, data, entry.command, record);
      break;
    case qn::key(qn::kPrinterTagVars):
    case qn::key(qn::kAdapterTagVars):
      trace_tag_vars(entry.command, data);
      decode_tag_vars(data, record);
      break;
    default:
      break;
  }
}

// Frees what the decoding made for the callback.
void release(ResponseRecord &record) {
  switch (record.kind) {
    case QN_PRINTER_ENTRY:
      release_printer_entry();
      break;
    case QN_STATUS_CODE:
      free_status(record.status);
      break;
    case QN_TAG_VARS:
      free_tag_entries(record.tags);
      break;
    default:
      break;
  }
}

struct Delivery {
  QnCallback callback;
  int user;
};

// The answer to an unregistration ends the registration it names. A server
// may put either ident on it: the unregistration's own, or the
// registration's. Either way the unregistration's callback gets the answer,
// and neither session is left behind.
Delivery settle_unregistration(const ActiveEntry &entry, bool succeeded) {
  Delivery delivery{entry.callback, entry.user};
  std::vector<uint16_t> ended;
  SessionEntry *named = cli_session(entry.client_ident);
  if (named && (named->persistent & QN_PERSISTENT)) {
    // The registration's ident: find the unregistration waiting to end it.
    for (int i = 0; SessionEntry *session = cli_session_at(i); i++) {
      bool ends_it = false;
      for (uint16_t ident : session->ends) ends_it |= ident == entry.client_ident;
      if (!ends_it) continue;
      delivery = {session->callback, session->user};
      uint16_t unregistration = session->client_ident;
      cli_rm_sentq(unregistration);
      cli_rm_session(unregistration, 1);
      break;
    }
    if (succeeded) ended.push_back(entry.client_ident);
  } else if (named) {
    if (succeeded) ended = named->ends;
    cli_rm_session(entry.client_ident, 1);
  }
  // Only a registration of the same family goes: an ident the engine has
  // given to a new command since must not.
  for (uint16_t ident : ended) {
    SessionEntry *registration = cli_session(ident);
    if (registration && registration->has_target && registration->command == entry.command)
      cli_rm_session(ident, 1);
  }
  return delivery;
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
  static const DataBlock empty{};
  const DataBlock &data = entry->blocks ? *entry->blocks : empty;
  ResponseRecord record{};
  if (entry->flags & QN_ERROR_FLAG) {
    WireReader reader(data.data, data.length);
    decode_error(reader, record);
  } else if (raw) {
    record.kind = QN_UNDECODED;
  } else {
    decode_by_command(*entry, data, record);
  }
  Delivery delivery{entry->callback, entry->user};
  if (is_unregistration(entry->command, entry->subcommand))
    delivery = settle_unregistration(*entry, record.kind == QN_SUCCESS);
  if (delivery.callback.decoded)
    delivery.callback.decoded(&record, delivery.user);
  else if (delivery.callback.raw)
    delivery.callback.raw(nullptr);
  release(record);
}
