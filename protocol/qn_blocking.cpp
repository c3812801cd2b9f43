// The requests that wait for their own answer: registration and
// unregistration, the tag table, the printer list and the server's counts.
// Each keeps its state in one module variable, so none of them may be
// started again while a call of the same request waits.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "protocol/qn_clock.h"
#include "protocol/qn_commands.h"
#include "protocol/qn_decoders.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_response.h"
#include "protocol/qn_timeout.h"
#include "protocol/tag_table.h"

int client_registered = 0;

namespace {

char *server_version = nullptr;

int tags_state = 0;

int list_state = 0;
uint16_t list_count = 0;
NetAddress **list_addresses = nullptr;

int counts_state = 0;

const DataBlock *reply_data(const ActiveEntry *entry) { return entry ? entry->blocks : nullptr; }

void registration_answered(ActiveEntry *entry) {
  const DataBlock *data = reply_data(entry);
  if (data == nullptr || (entry->flags & QN_ERROR_FLAG)) {
    client_registered = -1;
    return;
  }
  // The server's text need not end in a NUL; the copy always does.
  char *copy = static_cast<char *>(malloc(data->length + 1));
  if (copy == nullptr) {
    client_registered = -1;
    return;
  }
  if (data->length) memcpy(copy, data->data, data->length);
  copy[data->length] = '\0';
  free(server_version);
  server_version = copy;
  client_registered = 1;
}

void unregistration_answered(ResponseRecord *record, int) {
  client_registered = record && record->kind == QN_SUCCESS ? 0 : -1;
}

void tags_answered(ActiveEntry *entry) {
  const DataBlock *data = reply_data(entry);
  if (data == nullptr) {
    tags_state = -1;
    return;
  }
  // A stream that does not decode leaves an empty table: the download failed.
  tags_state = convert_ds_to_tag_table_array(data->data, data->length) < 0 ? -1 : 1;
}

void free_list(NetAddress **addresses, uint16_t count) {
  if (addresses == nullptr) return;
  for (uint16_t i = 0; i < count; i++) free(addresses[i]);
  free(addresses);
}

// A count word, then that many addresses; all of them must be in the data.
bool decode_list(const DataBlock &data) {
  WireReader reader(data.data, data.length);
  uint16_t count;
  if (!reader.get_word(count)) return false;
  list_count = count;
  list_addresses = nullptr;
  if (count == 0) return true;
  auto **addresses = static_cast<NetAddress **>(calloc(count, sizeof(NetAddress *)));
  if (addresses == nullptr) return false;
  for (uint16_t i = 0; i < count; i++) {
    addresses[i] = static_cast<NetAddress *>(calloc(1, sizeof(NetAddress)));
    if (addresses[i] == nullptr || !qn_read_address(reader, *addresses[i])) {
      free_list(addresses, count);
      return false;
    }
  }
  list_addresses = addresses;
  return true;
}

void list_answered(ActiveEntry *entry) {
  const DataBlock *data = reply_data(entry);
  list_state = data && !(entry->flags & QN_ERROR_FLAG) && decode_list(*data) ? 1 : -1;
}

void counts_answered(ResponseRecord *record, int) {
  counts_state = record->kind == QN_ERROR ? -1 : 1;
}

void wait_while(const int &state, int seconds) {
  while (state == 0) qn_select(-1, seconds, 0);
}

bool open_socket() {
  if (qn_cli_sd >= 0) close(qn_cli_sd);
  // Closed on exec: the programs the client starts get no hold of it.
  qn_cli_sd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (qn_cli_sd < 0) perror("client: can't open datagram socket");
  qn_serv_addr = sockaddr_in{};
  qn_serv_addr.sin_family = AF_INET;
  qn_serv_addr.sin_port = htons(qn_server_port());
  sockaddr_in local{};
  local.sin_family = AF_INET;
  local.sin_addr.s_addr = htonl(INADDR_ANY);
  if (bind(qn_cli_sd, reinterpret_cast<sockaddr *>(&local), sizeof local) < 0) {
    perror("client: can't bind local address");
    return false;
  }
  return true;
}

}  // namespace

int qn_reg_client(const char *server, int language, char **version) {
  client_registered = 0;
  if (!open_socket()) return 0;
  // A text that is not an address would never be answered; fail at once
  // (the callers resolve host names before they register).
  if (server == nullptr || inet_pton(AF_INET, server, &qn_serv_addr.sin_addr) != 1) {
    client_registered = 1;
    return 0;
  }
  unsigned char payload = static_cast<unsigned char>(language);
  qn_send_packet(qn::kRegisterClient, 0, &payload, 1, registration_answered, 0);
  wait_while(client_registered, 5);
  if (client_registered == 1) {
    if (version) *version = server_version;
    return 1;
  }
  client_registered = 1;
  return 0;
}

int qn_unreg_client() {
  qn_send_packet(qn::kUnregisterClient, 0, nullptr, 0, unregistration_answered, 0);
  while (client_registered > 0) qn_select(-1, 0, 0);
  return 1;
}

int qn_download_tags() {
  tags_state = 0;
  qn_send_packet(qn::kGetTagDefinitions, 0, nullptr, 0, tags_answered, 0);
  wait_while(tags_state, 0);
  return tags_state == 1 ? 1 : 0;
}

int qn_get_printer_list(NetAddress ***list, uint16_t *count) {
  list_state = 0;
  qn_send_packet(qn::kGetPrinterList, 0, nullptr, 0, list_answered, 0);
  wait_while(list_state, 0);
  if (list_state != 1) return 0;
  *list = list_addresses;
  *count = list_count;
  list_addresses = nullptr;
  return 1;
}

int qn_get_printers_adapters(int *printers, int *adapters) {
  counts_state = 0;
  qn_send_packet(qn::kGetPrintersAdapters, 0, nullptr, 0, counts_answered, 0);
  wait_while(counts_state, 0);
  *printers = 0;
  *adapters = 0;
  return counts_state == 1 ? 1 : 0;
}
