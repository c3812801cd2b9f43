// The dotted IPv4 address of a printer's host, for the web page of a printer
// and the Find Printer dialog.
#pragma once

// The dotted address of hostName: the text itself when it already reads as
// one, else the first address the host's name look-up answers, in a buffer
// that the next call overwrites. Null for a null or empty name and for a
// host that cannot be resolved. The look-up blocks until the resolver
// answers.
const char *Get_host_ip(const char *hostName);
