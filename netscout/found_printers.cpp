/*
 * Keeps the found printers in one sorted table, shared by the whole program, and converts them to
 * and from database lines. Inserts and lookups go through the same binary search, whose order is
 * set by cmp_net, so an entry's address must not change while it is in the table. Reading a
 * database file clears the table, checks each line and adds its printer; printer_line goes the
 * other way and replaces control characters in names and descriptions, so that they cannot break a
 * line.
 */
#include "netscout/found_printers.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "netscout/adapter_types.h"
#include "netscout/format.h"
#include "netscout/search_list.h"
#include "netscout/settings.h"
#include "netscout/trace.h"

namespace netscout {
namespace {

constexpr std::size_t kTableStep = 100;
constexpr std::size_t kMaxLine = 1024;

// The address with its last octet most significant.
std::uint32_t order_key(std::uint32_t network_order) {
  // Copying the bytes out makes the key the same on any byte order: octets 10 0 0 5 give
  // 0x0500000A and sort before 9 0 0 6, which give 0x06000009.
  std::uint8_t o[4];
  std::memcpy(o, &network_order, 4);
  return static_cast<std::uint32_t>(o[3]) << 24 | o[2] << 16 | o[1] << 8 | o[0];
}

template <typename T>
int three_way(T a, T b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

std::string address_text(const NetAddress &address) {
  char text[INET_ADDRSTRLEN];
  in_addr a{address.ip};
  inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

std::string net_text(const NetAddress &address) {
  std::string dotted = address_text(address);
  // The port prints in hexadecimal, so a character port '1' appears as (31).
  if (address.kind == QN_ADDRESS_PORT_CHARACTER)
    return format("%-20s (%02x)", dotted.c_str(), address.port);
  if (address.kind == QN_ADDRESS_PORT_NUMBER)
    return format("%-20s (%04x)", dotted.c_str(), address.port);
  return format("%-29s", dotted.c_str());
}

// The port is held as its digit character, 3 as '3'; this is what lets printer_line print it with
// %c.
NetAddress kind1_address(in_addr_t ip, int port) {
  return NetAddress{QN_ADDRESS_PORT_CHARACTER, ip, static_cast<std::uint16_t>('0' + port)};
}

// Reads one line of at most kMaxLine characters; the rest of a longer line
// is skipped rather than read as a line of its own.
bool read_line(std::FILE *in, std::string &line) {
  line.clear();
  int c;
  while ((c = std::fgetc(in)) != EOF) {
    if (c == '\n') return true;
    if (line.size() < kMaxLine) line += static_cast<char>(c);
  }
  // A last line without a newline still counts. An empty line in the middle returns true above, so
  // it does not end the reading.
  return !line.empty();
}

// Runs of blanks count as one separator, and text after the last wanted field is dropped.
std::vector<std::string> fields(const std::string &line, std::size_t wanted) {
  std::vector<std::string> out;
  const char *separators = " \t\n";
  std::size_t at = line.find_first_not_of(separators);
  while (at != std::string::npos && out.size() < wanted) {
    std::size_t end = line.find_first_of(separators, at);
    out.push_back(line.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end == std::string::npos ? end : line.find_first_not_of(separators, end);
  }
  return out;
}

}  // namespace

// Orders by kind, then by address with the last octet weighing most, then by port. Addresses of
// kind QN_ADDRESS_IP_ONLY are equal whatever their port fields hold.
int cmp_net(const NetAddress &a, const NetAddress &b) {
  if (int k = three_way(a.kind, b.kind)) return k;
  if (int n = three_way(order_key(a.ip), order_key(b.ip))) return n;
  if (a.kind == QN_ADDRESS_IP_ONLY) return 0;
  return three_way(a.port, b.port);
}

// Returns 1 with the entry's index, or 0 with the place where it would keep the order. Seeking D
// among A, C, E looks at C, then E, and gives 2. An empty table gives -1, which the inserting
// callers raise to 0.
int FoundPrinterTable::find_printer_entry(const NetAddress &address, int &index) const {
  if (entries_.empty()) {
    index = -1;
    return 0;
  }
  int low = 0, high = static_cast<int>(entries_.size());
  while (low < high) {
    int middle = (low + high) / 2;
    int order = cmp_net(entries_[middle]->address, address);
    if (order == 0) {
      index = middle;
      return 1;
    }
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  index = low;
  return 0;
}

void FoundPrinterTable::make_room() {
  // Capacity grows by a fixed 100 entries at a time. Growth moves only the owning pointers, so
  // references to the printers themselves stay valid.
  if (entries_.size() == entries_.capacity()) entries_.reserve(entries_.capacity() + kTableStep);
}

// Returns the existing entry unchanged when the address is already there, so the caller must
// overwrite whatever fields it wants fresh.
FoundPrinter &FoundPrinterTable::insert_printer(const NetAddress &address) {
  int index;
  if (find_printer_entry(address, index)) return *entries_[index];
  make_room();
  auto entry = std::make_unique<FoundPrinter>();
  entry->address = address;
  return **entries_.insert(entries_.begin() + std::max(index, 0), std::move(entry));
}

void FoundPrinterTable::insert_printer_entry(std::unique_ptr<FoundPrinter> entry) {
  int index;
  if (find_printer_entry(entry->address, index)) {
    // The replaced printer is destroyed here, so pointers to it obtained earlier become invalid.
    entries_[index] = std::move(entry);
    return;
  }
  make_room();
  entries_.insert(entries_.begin() + std::max(index, 0), std::move(entry));
}

// The result still belongs to the table. Null means a malformed address or no such entry.
FoundPrinter *FoundPrinterTable::get_printer_entry(const std::string &text, int port) {
  in_addr_t ip = inet_addr(text.c_str());
  int index;
  if (ip == INADDR_NONE || !find_printer_entry(kind1_address(ip, port), index)) return nullptr;
  return entries_[index].get();
}

int FoundPrinterTable::add_printer(const std::string &text, int port,
                                   const std::string &read_community,
                                   const std::string &write_community, int adapter_type,
                                   const char *host_name, const std::string &description) {
  in_addr_t ip = inet_addr(text.c_str());
  // inet_addr also returns this value for the broadcast address, so that cannot be added either.
  // The table is left untouched.
  if (ip == INADDR_NONE) return 0;
  FoundPrinter &entry = insert_printer(kind1_address(ip, port));
  // A number outside the table becomes entry 0, "UNKNOWN". Only a pointer into the static table is
  // kept, so nothing needs freeing.
  entry.adapter_type =
      adapter_string[adapter_type >= 0 && adapter_type < kAdapterTypeCount ? adapter_type : 0];
  entry.address_text = text;
  entry.description = description;
  entry.host_name = host_name ? std::optional<std::string>(host_name) : std::nullopt;
  entry.read_community = read_community;
  entry.write_community = write_community;
  // Adding a printer again resets this mark along with the other fields.
  entry.answered = false;
  return 1;
}

FoundPrinterTable &found_printers() {
  static FoundPrinterTable table;
  return table;
}

namespace {

// The length of the UTF-8 sequence at text[i], 0 when it is not one
// (overlong forms, surrogates and code points past U+10FFFF included).
std::size_t utf8_sequence(const std::string &text, std::size_t i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and leads above F4 only code points past the limit,
  // so they get length 0, as do stray continuation bytes.
  std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                      : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(i + 1);
  // The second byte shows the remaining bad forms: E0 80 and F0 80 are overlong, ED A0 starts a
  // surrogate, and F4 90 lies past U+10FFFF.
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
      (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

bool valid_utf8(const std::string &text) {
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = utf8_sequence(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool c0_control(unsigned char c) { return c < 0x20 || c == 0x7f; }

}  // namespace

std::string printable(const std::string &text) {
  std::string out;
  out.reserve(text.size());
  if (valid_utf8(text)) {
    // U+0080 to U+009F, the C1 controls, are C2 80 to C2 9F.
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      // Valid UTF-8 guarantees a byte after C2, so reading i + 1 stays inside the text. The pair
      // C2 85 becomes a single space, while C2 A9 is kept.
      if (c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
        out += ' ';
        ++i;
      } else {
        out += c0_control(c) ? ' ' : text[i];
      }
    }
    return out;
  }
  // Not UTF-8: single-byte text, whose bytes 0x80 to 0x9F are the C1 controls.
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += c0_control(byte) || (byte >= 0x80 && byte <= 0x9F) ? ' ' : c;
  }
  return out;
}

std::string printer_line(const FoundPrinter &e) {
  std::string host = printable(e.host_name.value_or("")), description = printable(e.description);
  // The widths are minimums: a longer value is not cut but pushes the later columns to the right.
  return format("%-16s %c %-10s %-10s %-20s %-35s %s\n", e.address_text.c_str(), e.address.port,
                e.read_community.c_str(), e.write_community.c_str(),
                e.adapter_type ? e.adapter_type : "", host.c_str(), description.c_str());
}

std::string host_name_of(const std::string &text) {
  if (settings().ignore_name_resolution) return text;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  if (inet_pton(AF_INET, text.c_str(), &a.sin_addr) != 1) return text;
  char name[NI_MAXHOST];
  // NI_NAMEREQD turns a missing name into an error, so the caller gets its own text back in that
  // case.
  if (getnameinfo(reinterpret_cast<sockaddr *>(&a), sizeof a, name, sizeof name, nullptr, 0,
                  NI_NAMEREQD) != 0)
    return text;
  return name;
}

std::optional<std::string> get_host_ip(const std::string &name) {
  IpAddress a;
  if (str2host(name, a) != 0) return std::nullopt;
  return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
         std::to_string(a[3]);
}

int read_dbfile(const std::string &path) {
  // The table is cleared before the file is opened, so a failed open leaves it empty.
  found_printers().clear();
  std::FILE *in = std::fopen(path.c_str(), "r");
  if (!in) {
    NLSfprintf(stderr, msg::NPSCould_Not_Open_785, path.c_str());
    return -1;
  }
  read_dbfile_lines(in);
  std::fclose(in);
  return 0;
}

void read_dbfile_lines(std::FILE *in) {
  FoundPrinterTable &table = found_printers();
  std::string line;
  // The number also advances over comment and blank lines, so messages give the line's real place
  // in the file.
  for (int number = 1; read_line(in, line); ++number) {
    if (line.starts_with('#')) continue;
    // Only address, port and the two communities are read; the type, host and description that
    // printer_line adds are ignored.
    std::vector<std::string> f = fields(line, 4);
    if (f.empty()) continue;
    if (f.size() < 2) {
      NLSfprintf(stderr, msg::NPSMissing_Port_795, number);
      continue;
    }
    // One digit: the adapter's port number.
    if (f[1].size() != 1 || f[1][0] < '1' || f[1][0] > '9') {
      NLSfprintf(stderr, msg::NPSInvalid_Port_792, number);
      continue;
    }
    if (f.size() < 3) {
      NLSfprintf(stderr, msg::NPSMissing_Communityname_794, number);
      continue;
    }
    if (f.size() < 4) {
      NLSfprintf(stderr, msg::NPSMissing_Setcommunityname_796, number);
      continue;
    }
    // A malformed address is skipped without a message, unlike the faults above.
    if (inet_addr(f[0].c_str()) == INADDR_NONE) continue;
    std::string host = host_name_of(f[0]);
    // The type starts as "UNKNOWN" and the host name doubles as the description. A later line with
    // the same address and port overwrites this entry.
    table.add_printer(f[0], f[1][0] - '0', f[2], f[3], 0, host.c_str(), host);
  }
}

// No newline is added, so the caller has to end the line.
void net_print(const NetAddress &address) { std::fputs(net_text(address).c_str(), stdout); }

void print_net(const NetAddress &address) {
  if (tracing(~0UL)) trace("%s", net_text(address).c_str());
}

}  // namespace netscout
