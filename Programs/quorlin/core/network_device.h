// The network device forms: once the printer's host is entered, its
// print-server type decides what comes next (the port of a print server with
// several ports, a question for a type the client does not know, or the
// network options), learnt from the management server or, without one, from
// netscout.
#pragma once

// "process_ip()": learns the type of the host just validated and shows the
// port choice, the question or the options.
void process_ip();
// "add_printer()": with a management server, checks the chosen port (other
// than the first) with the server; then shows the network options.
void add_printer();
