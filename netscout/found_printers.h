// The found-printer table: one entry per printer port, sorted and unique by
// address, filled by the search or from a database file, and the database
// file's line format and reader.
#pragma once

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocol/qn_codec.h"

namespace netscout {

struct FoundPrinter {
  NetAddress address{};
  const char *adapter_type = nullptr;  // a row of adapter_string
  std::string address_text;
  std::string description;
  std::optional<std::string> host_name;
  std::string read_community;
  std::string write_community;
  bool answered = false;  // UPDATE mode: the server's reply is in
};

// Kind, then the address as a number whose most significant byte is its
// last octet, then the port: -1, 0 or 1.
int cmp_net(const NetAddress &a, const NetAddress &b);

class FoundPrinterTable {
 public:
  // 1 and the entry's index when found; 0 and the index to insert at when
  // not (-1 for an empty table).
  int find_printer_entry(const NetAddress &address, int &index) const;
  // The entry of the address, made empty and inserted in its place if new.
  FoundPrinter &insert_printer(const NetAddress &address);
  // Inserts a made entry, replacing one with the same address.
  void insert_printer_entry(std::unique_ptr<FoundPrinter> entry);
  // The entry of a kind 1 address and port, none when there is none.
  FoundPrinter *get_printer_entry(const std::string &address_text, int port);
  // Records one printer port; 0 and nothing added when the address text is
  // not a dotted address, else 1. A later report of the same address and
  // port replaces the values.
  int add_printer(const std::string &address_text, int port, const std::string &read_community,
                  const std::string &write_community, int adapter_type, const char *host_name,
                  const std::string &description);

  int num_of_printers() const { return static_cast<int>(entries_.size()); }
  FoundPrinter &operator[](int i) { return *entries_[i]; }
  const FoundPrinter &operator[](int i) const { return *entries_[i]; }
  void clear() { entries_.clear(); }

 private:
  void make_room();
  std::vector<std::unique_ptr<FoundPrinter>> entries_;
};

// The program's one table.
FoundPrinterTable &found_printers();

// The text with every control character made a space, so that what a
// device or the resolver says cannot add lines or steer a terminal: the
// bytes below 0x20 and 0x7F, and the C1 controls, which are the code points
// U+0080 to U+009F in a text that is valid UTF-8 and the bytes 0x80 to 0x9F
// in one that is not (a one-byte CSI, 0x9B, among them).
std::string printable(const std::string &text);

// The database line of an entry, newline included.
std::string printer_line(const FoundPrinter &entry);

// The name of a dotted address: the address itself with -I or when a
// reverse look-up finds nothing.
std::string host_name_of(const std::string &address_text);

// The dotted text of a dotted address or of a host name's first address.
std::optional<std::string> get_host_ip(const std::string &name);

// Fills the program's table from a database file; 0, or -1 (with message
// 785 on standard error) when the file cannot be opened. Bad lines are
// reported on standard error and skipped.
int read_dbfile(const std::string &path);
// The lines of an open database file into the program's table.
void read_dbfile_lines(std::FILE *in);

// One address as "%-20s (%02x)" (kind 1), "%-20s (%04x)" (kind 2) or "%-29s"
// (kind 3): on standard output, and to the trace.
void net_print(const NetAddress &address);
void print_net(const NetAddress &address);

}  // namespace netscout
