// The rules that turn a device's answers into an adapter type: the system
// description, the print-server model and port types it reports by NPA, and
// its port listing. Pure functions over the answers.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace netscout {

using Reply = std::span<const std::uint8_t>;

// What a system description says.
struct SysDescrVerdict {
  enum What { kNothing, kAskHpStatus, kReport } what = kNothing;
  int adapter_type = 0;
  std::string description;
};
SysDescrVerdict classify_sysdescr(const std::string &text);

// The model in an HP status text: after "MODEL:" up to ";" (or the end);
// "Unknown Printer" without "MODEL:".
std::string hp_model(const std::string &status);

// The model code of NPA command A's reply; none when the probe ends there
// (an error status, or a reply too short for the bytes it must hold).
constexpr int kNoModel = 0xFFFF;
std::optional<int> npa_model_code(std::uint8_t status, Reply reply);

// The port types of command B's reply and the data of command C they call
// for; none when the probe ends there.
struct PortTypes {
  int count[3] = {0, 0, 0};  // ports of types 0, 1 and 2
  std::vector<std::uint8_t> command_c;
};
std::optional<PortTypes> npa_port_types(std::uint8_t status, Reply reply);

// The adapter type from the SNMP port count, the model code and the ports of
// type 1.
int npa_adapter_type(long port_count, int model, int type1_ports);

// The printer ports of command C's reply worth reporting.
struct ReportedPort {
  int port;
  std::string description;
};
std::vector<ReportedPort> npa_port_listing(Reply reply, bool ignore_status);

// Error statuses that end an NPA probe at each command.
bool npa_model_failed(std::uint8_t status);
bool npa_ports_failed(std::uint8_t status);

}  // namespace netscout
