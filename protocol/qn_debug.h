// The protocol trace: the switch, the shared line formats and the name
// tables. Every trace line begins with "|".
//
// Where the trace is written (each place tests its own bit of debug, and
// qn_tracing(bit) also makes sure a trace file is open):
//  - 0x8, packets: every packet sent, resent and received writes its header
//    with print_qn_header and its data with print_hex(data, n, 1);
//  - 0x10, transmit time-outs: "TRANSMIT TIMEOUT OF %s\n" with
//    qn_command_to_string(command, subcommand);
//  - 0x2, decoded printer entries: the name tables print_printer_name,
//    print_adapter_name and print_features after "| Printer : ",
//    "| Adapter : " and "| Features: ";
//  - 0x80000, status replies: after the raw block's print_hex,
//    debug_status(block, length) writes the decoded lines.
// The tag codec and the tag table write their own lines.
#pragma once

#include "qn_hexdump.h"
