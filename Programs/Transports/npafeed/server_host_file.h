// The server host file: its first line names the management server
// ("qn_server_host=" and the host); later "key=value" lines hold the
// community names the server is given for a printer it does not know yet.
#pragma once

#include <string>

struct ServerHostFile {
  enum class State { missing, bad_format, read };
  State state = State::missing;
  std::string server;                      // the first line's host, up to the first white space
  std::string read_community = "public";   // "read_net_host_comm"
  std::string write_community = "public";  // "write_net_host_comm"
};

// The longest community name the server can be sent.
constexpr size_t kMaxCommunity = 254;

// Reads the file; one that cannot be opened is missing.
ServerHostFile read_server_host_file();

// The same for the file's text.
ServerHostFile parse_server_host_file(const std::string &text);
