// Entries of the BOOTP server's table ("/etc/bootptab") for print servers.
// The table is a text file of entries "name:tag=value:...:"; lines that
// begin with "#" are comments. The installation's template
// ("/usr/quorlin/etc/bootptab") becomes the table when there is none.
#pragma once

#include <cstdio>
#include <string>

// Adds the entry of host, with the host's IPv4 address, to the table. 0 when
// it was written; 1 after message 305 (host does not resolve, or holds a
// character that would break the entry), 304 (hardware address other than
// twelve hexadecimal digits, plain or as six pairs separated by ":"), 216
// (a ":", "\", CR or LF in the hardware type, subnet mask or gateway), 685
// (the table cannot be opened), 653 (it has an entry of that name already)
// or 590 (it cannot be written; it is left as it was).
int insertBootpEntry(const char *host, const char *hardwareType, const char *hardwareAddress,
                     const char *gateway, const char *subnetMask);

// The entry as it is appended: a blank line, then
// "host:ht=type:ha=address:ip=ip:sm=mask:gw=gateway:" and a line end.
std::string mk_bootpEntry(const char *host, const char *hardwareType, const char *hardwareAddress,
                          const char *ip, const char *gateway, const char *subnetMask);

// 1 when a line of the table that does not begin with "#" is the entry of
// name (the text before its first ":" is name), else 0. Lines of any length.
int fFindString(FILE *table, const char *name);
