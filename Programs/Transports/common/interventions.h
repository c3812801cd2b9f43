// What the printer reports: interventions on their own connection, and
// responses on the data connection.
#pragma once

#include <cstddef>
#include <string>

#include "Programs/Transports/common/report_text.h"

// The text of an intervention code.
const char *ir_error(int code);

// Reads one packet from the intervention connection: [length, code, ack,
// ...]. A packet of at least 3 bytes is acknowledged by sending it back with
// the ack byte 0xFF (without waiting: an acknowledgement the printer leaves
// unread is dropped), and a code other than 0 is reported; a shorter one is
// dropped unanswered. 1 after a packet, 0 when the connection has ended.
int handle_intervention(int fd);

// The lines of an intervention report: the heading, the printer host and
// its condition (a text ending in a newline).
void add_condition(MessageLines &lines, const std::string &condition);

// A block of printer response as one line for people to read: control bytes
// shown as "^X" ("^?" for DEL, "M-^X" for 0x80 to 0x9F), newlines kept.
std::string format_response(const char *bytes, size_t count);

// A block read from the data connection: echoed with return_resp and
// collected for delivery at the end of the job.
void report_printer_response(const char *bytes, size_t count);

// Reports that the connection to the printer was lost, as an intervention.
void report_lost_connection();

// The check after a read or write on the printer connection: 0 when result
// is not negative. An error that means the connection is lost is reported
// (the administrator always hears of it on the terminal) and ends the
// program with 255, except in device mode, which goes on (1). Any other
// error: 1, nothing reported.
int printer_timeout(int result, int error_number);
