// The requests a program sends to the management server: one function per
// request, which encodes the request's payload and hands it to the engine
// with the caller's callback and user word, and the blocking requests that
// wait in qn_select for their own answer.
//
// Unless said otherwise a request returns 1 when the command went out, 0
// when a datagram could not be sent whole (the engine sends it again), and
// -1 when the payload cannot be encoded (an address of unknown kind, a
// string of 256 characters or more, a payload beyond cli_data_buff); then
// nothing is sent. The answer comes later through the callback, also as the
// error "Transmit timeout" (code 0) when the server does not answer in time.
#pragma once

#include <cstdint>

#include "protocol/qn_codec.h"
#include "protocol/qn_engine.h"

struct TagEntryType;

// Blocking requests.

// Registers with the server at the dotted IPv4 address `server`: opens the
// protocol's socket, sends 6/1 and waits. 1, with *version pointing at the
// server's version text (kept by the module until the next registration);
// 0 when the socket cannot be bound, the address is not a dotted IPv4
// address, or the server refuses or does not answer (client_registered is
// then 1, so that qn_unreg_client still asks the server).
int qn_reg_client(const char *server, int language, char **version);
// Sends 6/2 and, while registered, waits for the answer or its time-out. 1.
int qn_unreg_client();
// Asks for the tag definition stream (6/6) and loads it into the tag table:
// 1 when the stream arrived, 0 when it did not.
int qn_download_tags();
// Asks for the printer list (1/1): 1 with the server's addresses in *list
// (count of them; the caller owns the array and every address; no array
// for a count of 0), 0 when the list did not arrive whole.
int qn_get_printer_list(NetAddress ***list, uint16_t *count);
// Asks for the counts of printers and print servers (6/4); the answer is not
// decoded and both counts come back 0. 1 when the server answered, else 0.
int qn_get_printers_adapters(int *printers, int *adapters);

// 0 waiting, 1 registered, -1 failed.
extern int client_registered;

// Printers (command 1).
int qn_get_printer(const NetAddress *address, QnCallback callback, int user);
int qn_add_printer(const NetAddress *address, const char *name, const char *read_community,
                   const char *write_community, QnCallback callback, int user);
int qn_rm_printer(const NetAddress *address, QnCallback callback, int user);
int qn_change_printer(const NetAddress *address, const char *name, const char *read_community,
                      const char *write_community, QnCallback callback, int user);
int qn_reg_printer(const NetAddress *address, QnCallback callback, int user);
int qn_unreg_printer(const NetAddress *address, QnCallback callback, int user);
int qn_refresh_printer(const NetAddress *address, QnCallback callback, int user);

// Operator panels (command 2). qn_reg_panel's session stays for every panel
// update until qn_unreg_panel ends it.
int qn_get_panel(const NetAddress *address, QnCallback callback, int user);
int qn_lock_panel(const NetAddress *address, QnCallback callback, int user);
int qn_unlock_panel(const NetAddress *address, QnCallback callback, int user);
int qn_reg_panel(const NetAddress *address, QnCallback callback, int user);
int qn_unreg_panel(const NetAddress *address, QnCallback callback, int user);
int qn_press_button(const NetAddress *address, int button, QnCallback callback, int user);

// Printer status (command 3); the registration stays like the panel's.
int qn_reg_status(const NetAddress *address, QnCallback callback, int user);
int qn_unreg_status(const NetAddress *address, QnCallback callback, int user);

// Printers and print servers (commands 4 and 5). The tag-variable requests
// take 4 for a printer or 5 for its print server, the area of settings and,
// when not null, the index of an array element.
int qn_get_oem_vars(const unsigned char bytes[12], QnCallback callback, int user);
int qn_set_oem_vars(const unsigned char bytes[12], const char *value, QnCallback callback,
                    int user);
int qn_reset_printer(const NetAddress *address, QnCallback callback, int user);
int qn_get_tag_vars(const NetAddress *address, uint8_t command, uint8_t area, const uint16_t *index,
                    QnCallback callback, int user);
int qn_set_tag_vars(const NetAddress *address, uint8_t command, uint8_t area, const uint16_t *index,
                    const TagEntryType *list, QnCallback callback, int user);
int qn_reset_adapter(const NetAddress *address, QnCallback callback, int user);
int qn_send_vars_adapter(const NetAddress *address, const unsigned char *bytes, int length,
                         QnCallback callback, int user);

// Answers the server's ping with command 6/8, without a callback. 1.
int qn_send_ping_response();

// Sets the packet size (64 to 8192; the data per packet is 26 less) and
// returns the data per packet. Another size prints message 633 and ends the
// program with status -1.
int qn_set_packet_size(int size);
