// The requests that go out and come back through the caller's callback.
#include "protocol/qn_requests.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "protocol/qn_commands.h"
#include "protocol/qn_debug.h"
#include "protocol/tag_vars.h"

namespace {

constexpr int MIN_PACKET_SIZE = 64;
constexpr int MAX_PACKET_SIZE = 8192;
// Header and room of a packet that are not data.
constexpr int PACKET_OVERHEAD = 26;

// A payload built in cli_data_buff.
class Payload {
 public:
  // The writer fills the shared cli_data_buff directly, so two Payloads in use at once would write
  // to the same bytes: finish and send one before building the next. The chained calls append in
  // the order they are made, which is the field order of the payload. None of them reports an
  // error; a failure stays recorded until send looks at it.
  Payload() : writer_(cli_data_buff, QN_DATA_BUFF_SIZE) {}

  Payload &address(const NetAddress *address) {
    // A null address marks the payload invalid instead of being dereferenced, so the request
    // functions pass their argument on unchecked.
    if (address == nullptr)
      valid_ = false;
    else
      writer_.put_adapter(*address);
    return *this;
  }
  Payload &string(const char *text) {
    writer_.put_string(text);
    return *this;
  }
  Payload &byte(uint8_t value) {
    writer_.put_byte(value);
    return *this;
  }
  Payload &word(uint16_t value) {
    writer_.put_word(value);
    return *this;
  }
  Payload &bytes(const void *data, size_t length) {
    writer_.put_bytes(data, length);
    return *this;
  }
  Payload &tag_vars(const TagEntryType *list) {
    // The list is encoded aside and then appended. The scratch array is as large as the whole
    // payload buffer, so a list can fit here and still exceed the room left after the earlier
    // fields; writer_.failed() in send covers that case.
    std::vector<unsigned char> encoded(QN_DATA_BUFF_SIZE);
    int length = 0;
    if (put_tag_vars(list, encoded.data(), encoded.size(), &length) != 0)
      valid_ = false;
    else
      writer_.put_bytes(encoded.data(), static_cast<size_t>(length));
    return *this;
  }

  int send(qn::Command command, uint16_t persistent, QnCallback callback, int user,
           uint16_t *client_ident = nullptr) {
    // Nothing reaches the engine on this path and *client_ident stays unset, so callers may read
    // it only after a result of 0 or more.
    if (!valid_ || writer_.failed()) return -1;
    return qn_send_command(command.command, command.subcommand, persistent, cli_data_buff,
                           static_cast<int>(writer_.length()), callback, user, client_ident);
  }

 private:
  WireWriter writer_;
  bool valid_ = true;
};

int address_request(qn::Command command, const NetAddress *address, QnCallback callback, int user) {
  return Payload().address(address).send(command, 0, callback, user);
}

// The port is ignored for IP-only addresses. Addresses of different kinds do not match, even with
// the same IP.
bool same_printer(const NetAddress &a, const NetAddress &b) {
  return a.kind == b.kind && a.ip == b.ip && (a.kind == QN_ADDRESS_IP_ONLY || a.port == b.port);
}

// A registration remembers its printer, so that the unregistration of that
// printer can end it whichever client ident the server's answer carries.
int registration(qn::Command command, const NetAddress *address, QnCallback callback, int user) {
  uint16_t ident;
  int sent = Payload().address(address).send(command, QN_PERSISTENT, callback, user, &ident);
  // A result of 0 counts too, since the engine sends the datagram again and the answer can still
  // come. A null address has already given -1, so *address can be copied here.
  if (sent >= 0) {
    if (SessionEntry *session = cli_session(ident)) {
      session->has_target = true;
      session->target = *address;
    }
  }
  return sent;
}

int unregistration(qn::Command command, qn::Command registered, const NetAddress *address,
                   QnCallback callback, int user) {
  // Collects every matching registration, so a printer registered twice has both listed. The loop
  // runs before send can reject a null address, hence its own test of the pointer.
  std::vector<uint16_t> ends;
  for (int i = 0; SessionEntry *session = cli_session_at(i); i++) {
    if (address && session->has_target &&
        qn::Command{session->command, session->subcommand} == registered &&
        same_printer(session->target, *address))
      ends.push_back(session->client_ident);
  }
  uint16_t ident;
  int sent = Payload().address(address).send(command, 0, callback, user, &ident);
  if (sent >= 0) {
    // The list is attached after the send because only then is the new session's ident known. With
    // registrations 7 and 9 and an unregistration sent as 12, a successful answer carrying 12
    // makes settle_unregistration remove all three; an answer carrying 7 is traced back to 12
    // through this list, so the unregistration's callback gets it.
    if (SessionEntry *session = cli_session(ident)) session->ends = ends;
  }
  return sent;
}

// The byte after the area says whether an index word follows, which keeps index 0 distinct from no
// index. Area 3 with index 5 appends the address, byte 3, byte 1 and word 5; without an index it
// ends after bytes 3 and 0.
void tag_vars_fields(Payload &payload, const NetAddress *address, uint8_t area,
                     const uint16_t *index) {
  payload.address(address).byte(area).byte(index ? 1 : 0);
  if (index) payload.word(*index);
}

}  // namespace

int qn_get_printer(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kGetPrinterEntry, address, callback, user);
}

int qn_add_printer(const NetAddress *address, const char *name, const char *read_community,
                   const char *write_community, QnCallback callback, int user) {
  return Payload()
      .address(address)
      .string(name)
      .string(read_community)
      .string(write_community)
      .send(qn::kAddPrinter, 0, callback, user);
}

int qn_rm_printer(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kRemovePrinter, address, callback, user);
}

int qn_change_printer(const NetAddress *address, const char *name, const char *read_community,
                      const char *write_community, QnCallback callback, int user) {
  return Payload()
      .address(address)
      .string(name)
      .string(read_community)
      .string(write_community)
      .send(qn::kChangePrinter, 0, callback, user);
}

int qn_reg_printer(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kRegisterPrinter, address, callback, user);
}

int qn_unreg_printer(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kUnregisterPrinter, address, callback, user);
}

int qn_refresh_printer(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kRefreshPrinter, address, callback, user);
}

int qn_get_panel(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kGetPanel, address, callback, user);
}

int qn_lock_panel(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kLockPanel, address, callback, user);
}

int qn_unlock_panel(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kUnlockPanel, address, callback, user);
}

int qn_reg_panel(const NetAddress *address, QnCallback callback, int user) {
  return registration(qn::kRegisterPanel, address, callback, user);
}

int qn_unreg_panel(const NetAddress *address, QnCallback callback, int user) {
  return unregistration(qn::kUnregisterPanel, qn::kRegisterPanel, address, callback, user);
}

// The button travels as a 16-bit word, so the trace prints the value as passed and as sent.
int qn_press_button(const NetAddress *address, int button, QnCallback callback, int user) {
  if (qn_tracing(QN_TRACE_LOOKUPS))
    fprintf(debug_file, "| Got %d, Press button %d\n", button, static_cast<uint16_t>(button));
  return Payload()
      .address(address)
      .word(static_cast<uint16_t>(button))
      .send(qn::kPressButton, 0, callback, user);
}

int qn_reg_status(const NetAddress *address, QnCallback callback, int user) {
  return registration(qn::kRegisterStatus, address, callback, user);
}

int qn_unreg_status(const NetAddress *address, QnCallback callback, int user) {
  return unregistration(qn::kUnregisterStatus, qn::kRegisterStatus, address, callback, user);
}

int qn_get_oem_vars(const unsigned char bytes[12], QnCallback callback, int user) {
  return Payload().bytes(bytes, 12).send(qn::kGetPrinterOemVars, 0, callback, user);
}

int qn_set_oem_vars(const unsigned char bytes[12], const char *value, QnCallback callback,
                    int user) {
  // A null value is sent like an empty one, with length 0. The length goes out as a word instead
  // of through string(), so the value may be longer than 255 characters; beyond 65535 the word
  // would wrap and misstate the bytes that follow.
  size_t length = value ? strlen(value) : 0;
  if (length > 0xFFFF) return -1;
  return Payload()
      .bytes(bytes, 12)
      .word(static_cast<uint16_t>(length))
      .bytes(value, length)
      .send(qn::kSetPrinterOemVars, 0, callback, user);
}

int qn_reset_printer(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kResetPrinter, address, callback, user);
}

// On a decoded reply process_response frees the tag list as soon as the callback returns, so the
// callback must copy what it wants to keep.
int qn_get_tag_vars(const NetAddress *address, uint8_t command, uint8_t area, const uint16_t *index,
                    QnCallback callback, int user) {
  Payload payload;
  tag_vars_fields(payload, address, area, index);
  return payload.send({command, qn::kGetTagVarsSubcommand}, 0, callback, user);
}

int qn_set_tag_vars(const NetAddress *address, uint8_t command, uint8_t area, const uint16_t *index,
                    const TagEntryType *list, QnCallback callback, int user) {
  Payload payload;
  tag_vars_fields(payload, address, area, index);
  // The list must come last, after the area and index fields that tag_vars_fields has appended.
  return payload.tag_vars(list).send({command, qn::kSetTagVarsSubcommand}, 0, callback, user);
}

int qn_reset_adapter(const NetAddress *address, QnCallback callback, int user) {
  return address_request(qn::kResetAdapter, address, callback, user);
}

// To read the data of the answer, pass a raw callback: process_response gives a decoded one only
// QN_UNDECODED for this reply, or QN_ERROR when the error flag is set.
int qn_send_vars_adapter(const NetAddress *address, const unsigned char *bytes, int length,
                         QnCallback callback, int user) {
  // Tested before the cast, which would turn -1 into a huge size_t.
  if (length < 0) return -1;
  return Payload()
      .address(address)
      .bytes(bytes, static_cast<size_t>(length))
      .send(qn::kAdapterVars, 0, callback, user);
}

int qn_send_ping_response() {
  qn_send_packet(qn::kPingClient, 0, nullptr, 0, nullptr, 0);
  return 1;
}

int qn_set_packet_size(int size) {
  if (size < MIN_PACKET_SIZE || size > MAX_PACKET_SIZE) {
    NLSprintf(msg::QNDpacketsize_633, MAX_PACKET_SIZE);
    exit(-1);
  }
  // Size 64 leaves 38 bytes of data per packet and 8192 leaves 8166; the lower limit keeps the
  // result positive.
  qn_packet_size = size - PACKET_OVERHEAD;
  return qn_packet_size;
}
