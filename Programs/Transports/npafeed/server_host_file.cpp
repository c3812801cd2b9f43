/*
 * Reads the server host file in two steps: the text must begin with the server key, which gives
 * the host, and the lines after the first are then searched for the two community names. Anything
 * not found keeps its default.
 */
#include "Programs/Transports/npafeed/server_host_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>

#include "common_libraries/paths/paths.h"

namespace {

constexpr const char *kServerHostFile = "/usr/quorlin/etc/qn_server_hostname";
constexpr std::string_view kServerKey = "qn_server_host=";
constexpr size_t kMaxServer = 254;

// The first line of the later ones whose key is key sets value.
void take_value(const std::string &line, std::string_view key, std::string &value, bool &seen) {
  // The size check comes first so that line[key.size()] exists. Asking for "=" right after the key
  // keeps "read_net_host_community=x" from passing as "read_net_host_comm".
  if (seen || line.size() <= key.size() || line.compare(0, key.size(), key) != 0 ||
      line[key.size()] != '=')
    return;
  value = line.substr(key.size() + 1, kMaxCommunity);
  // Set for an empty value too, so "read_net_host_comm=" replaces "public" and later lines with
  // that key are ignored.
  seen = true;
}

}  // namespace

ServerHostFile parse_server_host_file(const std::string &text) {
  ServerHostFile file;
  if (text.compare(0, kServerKey.size(), kServerKey) != 0) {
    file.state = ServerHostFile::State::bad_format;
    return file;
  }
  file.state = ServerHostFile::State::read;
  const size_t start = kServerKey.size();
  const size_t end = text.find_first_of(" \t\n\r\f\v", start);
  // Without white space the host runs to the end of the text. An empty host still counts as read.
  file.server = text.substr(
      start, std::min(end == std::string::npos ? text.size() - start : end - start, kMaxServer));

  std::istringstream lines(text);
  std::string line;
  // Passes over the server's line, so the loop starts at the second.
  std::getline(lines, line);
  bool read_seen = false, write_seen = false;
  while (std::getline(lines, line)) {
    take_value(line, "read_net_host_comm", file.read_community, read_seen);
    take_value(line, "write_net_host_comm", file.write_community, write_seen);
  }
  return file;
}

ServerHostFile read_server_host_file() {
  std::ifstream in(paths::fixed_path(kServerHostFile), std::ios::binary);
  if (!in) return {};
  return parse_server_host_file(std::string(std::istreambuf_iterator<char>(in), {}));
}
