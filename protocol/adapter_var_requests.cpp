// The blocking adapter variable requests over 5/2. The server's 5/2 reply
// reaches its callback raw, as the completed response.
#include "protocol/adapter_vars.h"
#include "protocol/qn_engine.h"
#include "protocol/qn_packet.h"
#include "protocol/qn_requests.h"
#include "protocol/qn_timeout.h"

namespace {

// The list of the get request in progress, and the reply flag: 0 while a
// request waits, 1 when its reply came, -1 when it failed.
VarList *get_list = nullptr;
int reply_state = 0;

bool failed(const ActiveEntry *reply) {
  return reply == nullptr || (reply->flags & QN_ERROR_FLAG) != 0;
}

int run_request(const NetAddress *address, VarList *list, QnRawCallback callback,
                int (*build)(const VarList *, unsigned char *, size_t)) {
  unsigned char request[VAR_REQUEST_SIZE];
  const int length = build(list, request, sizeof request);
  if (length < 0) return 0;
  reply_state = 0;
  if (qn_send_vars_adapter(address, request, length, callback, 0) < 0) return 0;
  while (reply_state == 0) qn_select(-1, 0, 0);
  return reply_state == 1 ? 1 : 0;
}

}  // namespace

void got_data(ActiveEntry *reply) {
  if (failed(reply)) {
    reply_state = -1;
    return;
  }
  const DataBlock *data = reply->blocks;
  const int read = read_vars_reply(get_list, data ? data->data : nullptr, data ? data->length : 0);
  reply_state = read == 0 ? 1 : -1;
}

void got_set_data(ActiveEntry *reply) { reply_state = failed(reply) ? -1 : 1; }

int qn_get_vars(const NetAddress *address, VarList *list) {
  get_list = list;
  return run_request(address, list, got_data, build_get_vars_request);
}

int qn_set_vars(const NetAddress *address, VarList *list) {
  return run_request(address, list, got_set_data, build_set_vars_request);
}
