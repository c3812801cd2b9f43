// The hosts, networks and address ranges DISCOVER mode probes: kept sorted
// and free of overlaps, and handed out one address at a time in ascending
// order. IPv4 only.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <list>
#include <string>

namespace netscout {

// An IPv4 address as its four octets, first octet first.
using IpAddress = std::array<std::uint8_t, 4>;

enum SearchKind : std::uint8_t { kSearchHost = 1, kSearchNetwork = 2, kSearchRange = 3 };

struct SearchEntry {
  SearchKind kind;
  IpAddress start;
  IpAddress end;  // networks and ranges only
};

// The octets of a dotted address as inet_addr reads it; 0, or -1 when the
// text is not one (255.255.255.255 included: it is inet_addr's error value).
int str2ip(const std::string &text, IpAddress &address);
// As str2ip, else the first address of the host name; 0 or -1.
int str2host(const std::string &text, IpAddress &address);
// Two dotted addresses joined by the first "-"; 0 or -1.
int str2range(const std::string &text, IpAddress &low, IpAddress &high);

// Octet by octet from the first: -1, 0 or 1.
int cmp_host_host(const IpAddress &a, const IpAddress &b);
// Where entry n stands against entry e: -1 before, 0 overlapping, 1 after.
int cmp_search(const SearchEntry &n, const SearchEntry &e);

// The start and end of the network that address names: trailing zero octets
// become 1 in the start and 254 in the end.
SearchEntry network_entry(const IpAddress &address);

class SearchList {
 public:
  // 0, or -1 when the entry overlaps one already listed (and is not kept).
  int add_host(const IpAddress &address);
  int add_network(const IpAddress &address);
  int add_range(const IpAddress &low, const IpAddress &high);

  // 0 and the next address as "%d.%d.%d.%d", or -1 when none is left.
  int get_next_host(std::string &text);
  // Takes back the address the last get_next_host handed out.
  void unget_next_host();
  // "Search List:" and one line per entry.
  void print(std::FILE *out) const;

  bool more_addresses() const { return walk_.more; }
  const std::list<SearchEntry> &entries() const { return entries_; }

 private:
  struct WalkState {
    std::list<SearchEntry>::const_iterator entry;
    bool started = false;
    bool more = true;
    IpAddress current{};
  };
  int insert(const SearchEntry &entry);
  bool walk_step(std::string &text);

  std::list<SearchEntry> entries_;
  WalkState walk_, saved_;
};

// The program's one search list, filled from -h, -n and -r.
SearchList &search_list();

int search_add_host(const IpAddress &address);
int search_add_network(const IpAddress &address);
int search_add_range(const IpAddress &low, const IpAddress &high);
int search_get_next_host(std::string &text);
void search_unget_next_host();
void search_print_list();

}  // namespace netscout
