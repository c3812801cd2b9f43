/*
 * Parses addresses, keeps hosts, networks and ranges in one sorted list without overlaps, and
 * walks that list address by address. cmp_search serves both halves: insert uses it to find a
 * place or refuse an entry, and walk_step to see when the current entry is used up. get_next_host
 * saves the walk before each step, which lets unget_next_host undo one step. The free search
 * functions at the end work on a single shared list.
 */
#include "netscout/search_list.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cstring>

namespace netscout {
namespace {

IpAddress from_network_order(in_addr_t value) {
  IpAddress a;
  // The value is in network order, so its bytes in memory are already the octets from first to
  // last, whatever the machine's byte order.
  std::memcpy(a.data(), &value, 4);
  return a;
}

std::string dotted(const IpAddress &a) {
  return std::to_string(a[0]) + "." + std::to_string(a[1]) + "." + std::to_string(a[2]) + "." +
         std::to_string(a[3]);
}

// The next address of a walk: octets run 1..254; one at 254 (or at 255, so
// that a start written with 255 is not the end of its range) goes back to 1
// and carries into the octet before it.
IpAddress next_address(IpAddress a) {
  for (int i = 3; i >= 0; --i) {
    if (a[i] < 254) {
      ++a[i];
      return a;
    }
    a[i] = 1;
  }
  return a;
}

}  // namespace

int str2ip(const std::string &text, IpAddress &address) {
  in_addr_t value = inet_addr(text.c_str());
  if (value == INADDR_NONE) return -1;
  address = from_network_order(value);
  return 0;
}

int str2host(const std::string &text, IpAddress &address) {
  if (str2ip(text, address) == 0) return 0;
  addrinfo hints{}, *found = nullptr;
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  if (getaddrinfo(text.c_str(), nullptr, &hints, &found) != 0 || !found) return -1;
  // The first result is copied out before freeaddrinfo releases the list it lies in.
  address = from_network_order(reinterpret_cast<sockaddr_in *>(found->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(found);
  return 0;
}

int str2range(const std::string &text, IpAddress &low, IpAddress &high) {
  std::size_t dash = text.find('-');
  if (dash == std::string::npos) return -1;
  // On -1 the low address may already have been overwritten, when only the second half was bad.
  if (str2ip(text.substr(0, dash), low) != 0 || str2ip(text.substr(dash + 1), high) != 0) return -1;
  return 0;
}

int cmp_host_host(const IpAddress &a, const IpAddress &b) {
  for (int i = 0; i < 4; ++i) {
    if (a[i] < b[i]) return -1;
    if (a[i] > b[i]) return 1;
  }
  return 0;
}

int cmp_search(const SearchEntry &n, const SearchEntry &e) {
  if (n.kind == kSearchHost) {
    if (e.kind == kSearchHost) return cmp_host_host(n.start, e.start);
    if (cmp_host_host(n.start, e.start) < 0) return -1;
    if (cmp_host_host(n.start, e.end) > 0) return 1;
    return 0;
  }
  // Swaps the two so that the host case above decides, then turns the sign round.
  if (e.kind == kSearchHost) return -cmp_search(e, n);
  if (cmp_host_host(n.end, e.start) < 0) return -1;
  if (cmp_host_host(n.start, e.end) > 0) return 1;
  return 0;
}

SearchEntry network_entry(const IpAddress &address) {
  SearchEntry e{kSearchNetwork, address, address};
  for (int i = 3; i >= 0 && address[i] == 0; --i) {
    e.start[i] = 1;
    e.end[i] = 254;
  }
  return e;
}

int SearchList::insert(const SearchEntry &entry) {
  auto at = entries_.begin();
  // As the list is sorted and free of overlaps, the first entry that the new one does not follow
  // settles the matter: it either overlaps or marks the place to insert.
  for (; at != entries_.end(); ++at) {
    int order = cmp_search(entry, *at);
    if (order == 0) return -1;
    if (order < 0) break;
  }
  entries_.insert(at, entry);
  return 0;
}

int SearchList::add_host(const IpAddress &address) {
  return insert({kSearchHost, address, address});
}

int SearchList::add_network(const IpAddress &address) { return insert(network_entry(address)); }

int SearchList::add_range(const IpAddress &low, const IpAddress &high) {
  return insert({kSearchRange, low, high});
}

bool SearchList::walk_step(std::string &text) {
  if (!walk_.started) {
    walk_.started = true;
    // Taken at the first request, after the list has been filled. Later insertions leave a
    // std::list iterator valid.
    walk_.entry = entries_.begin();
  } else {
    IpAddress next = next_address(walk_.current);
    // The candidate is compared as a host with the current entry. A host entry is used up after
    // one address, since its successor no longer matches.
    if (cmp_search({kSearchHost, next, next}, *walk_.entry) == 0) {
      walk_.current = next;
      text = dotted(next);
      return true;
    }
    ++walk_.entry;
  }
  if (walk_.entry == entries_.end()) {
    walk_.more = false;
    return false;
  }
  // An entry's start is handed out as written, even with an octet of 0 or 255.
  walk_.current = walk_.entry->start;
  text = dotted(walk_.current);
  return true;
}

int SearchList::get_next_host(std::string &text) {
  if (entries_.empty() || !walk_.more) return -1;
  saved_ = walk_;
  return walk_step(text) ? 0 : -1;
}

// Restores the whole walk, including the flag that it was exhausted. Calling it twice still goes
// back one step only.
void SearchList::unget_next_host() { walk_ = saved_; }

void SearchList::print(std::FILE *out) const {
  std::fprintf(out, "Search List:\n");
  for (const SearchEntry &e : entries_) {
    const IpAddress &s = e.start, &t = e.end;
    if (e.kind == kSearchHost)
      std::fprintf(out, "host    : %d.%d.%d.%d\n", s[0], s[1], s[2], s[3]);
    else
      std::fprintf(out, "%s : %d.%d.%d.%d - %d.%d.%d.%d\n",
                   e.kind == kSearchNetwork ? "network" : "range  ", s[0], s[1], s[2], s[3], t[0],
                   t[1], t[2], t[3]);
  }
}

SearchList &search_list() {
  static SearchList list;
  return list;
}

int search_add_host(const IpAddress &address) { return search_list().add_host(address); }
int search_add_network(const IpAddress &address) { return search_list().add_network(address); }
int search_add_range(const IpAddress &low, const IpAddress &high) {
  return search_list().add_range(low, high);
}
int search_get_next_host(std::string &text) { return search_list().get_next_host(text); }
void search_unget_next_host() { search_list().unget_next_host(); }
void search_print_list() { search_list().print(stdout); }

}  // namespace netscout
