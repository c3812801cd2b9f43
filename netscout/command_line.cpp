/*
 * Parses the options into the shared settings and the search list, then takes the single operand
 * as the database path. Each option may fix the run's mode, and options of different modes cannot
 * be mixed. Values are stored as they are met, so a failure leaves the effects of earlier options
 * in place. The helpers print their own message and return the exit status, which stops the scan.
 */
#include "netscout/command_line.h"

#include <getopt.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "netscout/search_list.h"
#include "netscout/settings.h"

namespace netscout {
namespace {

constexpr long kMaxTimeoutSeconds = 3600;

// A whole decimal number without sign or other characters.
std::optional<long> whole_number(const std::string &text) {
  // Nine digits at most keep the value within a 32-bit int, so neither strtol nor the later cast
  // of the tries can overflow.
  if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return std::strtol(text.c_str(), nullptr, 10);
}

// "secs[,tries]": 1 to 3600 seconds and at least one try.
bool read_timeout(const std::string &value, Settings &s) {
  // Both parts are checked before either is stored, so a bad value changes nothing. "30,4" stores
  // 30000000 microseconds and 4 tries; "30" leaves the tries as they were, and "30," is refused
  // because the second part is empty.
  std::size_t comma = value.find(',');
  std::optional<long> seconds = whole_number(value.substr(0, comma));
  if (!seconds || *seconds < 1 || *seconds > kMaxTimeoutSeconds) return false;
  std::optional<long> tries;
  if (comma != std::string::npos) {
    tries = whole_number(value.substr(comma + 1));
    if (!tries || *tries < 1) return false;
  }
  s.snmp_conf_timeout = *seconds * kMicrosPerSecond;
  if (tries) s.snmp_conf_retries = static_cast<int>(*tries);
  return true;
}

// The leading decimal number as atoi reads it, bounded to an int.
long leading_number(const char *text) {
  long n = std::strtol(text, nullptr, 10);
  // Text without a leading number gives 0, which -o then ignores.
  return n > INT_MAX ? INT_MAX : n < INT_MIN ? INT_MIN : n;
}

// Communities are credentials: once copied they leave argv, which every
// local user can read.
void blank(char *value) { std::memset(value, 0, std::strlen(value)); }

int usage() {
  NLSprintf(msg::NPSUsage_804);
  return kFailureStatus;
}

int fail(int message, const char *argument) {
  NLSprintf(message, argument);
  return kFailureStatus;
}

int add_host(const char *value) {
  IpAddress a;
  // Two separate failures: the text is not a usable host, or the search list refuses the address.
  if (str2host(value, a) != 0) return fail(msg::NPSInvalid_Host_or_IP_789, value);
  if (search_add_host(a) != 0) return fail(msg::NPSHost_Conflicts_788, value);
  return 0;
}

int add_network(const char *value) {
  IpAddress a;
  if (str2ip(value, a) != 0) return fail(msg::NPSInvalid_IP_790, value);
  if (search_add_network(a) != 0) return fail(msg::NPSNetwork_Conflicts_797, value);
  return 0;
}

int add_range(const char *value) {
  IpAddress low, high;
  if (str2range(value, low, high) != 0) return fail(msg::NPSInvalid_IP_in_Range_791, value);
  // Equal ends pass, so a range may hold a single address.
  if (cmp_host_host(low, high) > 0) return fail(msg::NPSInvalid_Range_793, value);
  if (search_add_range(low, high) != 0) return fail(msg::NPSRange_Conflicts_801, value);
  return 0;
}

// Letter case matters: -i selects discovery, while -I, like -d, -f and -o, fits either mode and
// returns kModeNone.
Mode mode_of(int option) {
  if (std::strchr("cthnrix", option)) return kModeDiscover;
  if (std::strchr("asS", option)) return kModeUpdate;
  return kModeNone;
}

}  // namespace

int read_command_line(int argc, char **argv, std::string &database) {
  Settings &s = settings();
  opterr = 0;
  optind = 0;  // a fresh scan (the tests read several command lines)
  int option;
  // "+": options end at the first operand, as POSIX has it.
  while ((option = getopt(argc, argv, "+ac:d:f:o:n:h:r:iIs:S:t:x")) != -1) {
    if (option == '?' || option == ':') return usage();
    Mode m = mode_of(option);
    if (m != kModeNone) {
      // The first option with a mode decides it; "-n" followed by "-a" ends in the usage text.
      if (s.mode != kModeNone && s.mode != m) return usage();
      s.mode = m;
    }
    int status = 0;
    switch (option) {
      case 's':
      case 'S':
        s.server = optarg;
        break;
      case 'c': {
        std::string value = optarg;
        std::size_t comma = value.find(',');
        s.community_name = value.substr(0, comma);
        // "one,two" sets both names; without a comma the set community keeps its earlier value.
        if (comma != std::string::npos) s.set_community_name = value.substr(comma + 1);
        // The value was copied into a string above; blanking first would leave nothing to store.
        blank(optarg);
        break;
      }
      case 't':
        if (!read_timeout(optarg, s)) return usage();
        break;
      case 'h':
        status = add_host(optarg);
        break;
      case 'n':
        status = add_network(optarg);
        break;
      case 'r':
        status = add_range(optarg);
        break;
      case 'x':
        // This option also implies -i.
        s.QNprint = true;
        s.ena_status_ignore = true;
        break;
      case 'i':
        s.ena_status_ignore = true;
        break;
      case 'o':
        // Values of 10 or less are ignored without an error, leaving the current limit.
        if (long n = leading_number(optarg); n > 10) s.max_connections = static_cast<int>(n);
        break;
      case 'd':
        s.debug = static_cast<unsigned long>(std::strtoul(optarg, nullptr, 10));
        break;
      case 'f':
        s.debug_file_name = optarg;
        break;
      case 'I':
        s.ignore_name_resolution = true;
        break;
      default:
        break;
    }
    if (status != 0) return status;
  }
  // Options such as -d alone select no mode, so they are not enough for a run. Exactly one operand
  // must remain.
  if (s.mode == kModeNone || argc - optind != 1) return usage();
  database = argv[optind];
  return 0;
}

}  // namespace netscout
