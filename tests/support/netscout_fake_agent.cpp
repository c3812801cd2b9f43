/*
 * Runs a scripted agent as a background Python process and reads back what it logged. The
 * constructor passes the address, the output paths and the replies in one JSON file, then waits up
 * to ten seconds for the ready file. arrivals() parses the whole log afresh at each call, so a
 * test can call it while the agent runs.
 */
#include "tests/support/netscout_fake_agent.h"

#include <filesystem>
#include <fstream>
#include <regex>

#include "tests/support/temp_root.h"

namespace testsupport {

FakeAgent::FakeAgent(const std::string &dir, const std::string &address,
                     const std::string &replies_json) {
  static int instance = 0;
  std::string base = dir + "/agent" + std::to_string(++instance);
  std::filesystem::create_directories(base);
  log_ = base + "/arrivals.log";
  std::string script = base + "/script.json", ready = base + "/ready";
  {
    // The inner block closes the stream, so the script is complete on disk before the agent
    // starts.
    std::ofstream out(script);
    out << "{\"address\": \"" << address << "\", \"log\": \"" << log_ << "\", \"ready\": \""
        << ready << "\", \"replies\": " << replies_json << "}\n";
  }
  daemon_ = std::make_unique<Daemon>(
      std::vector<std::string>{QUORLIN_PYTHON, NETSCOUT_SUPPORT_DIR "/netscout_fake_agent.py",
                               script},
      base + "/agent.out");
  ready_ = wait_for_file(ready, 10);
}

std::vector<FakeAgent::Arrival> FakeAgent::arrivals() const {
  static const std::regex line(
      R"re(\{"t": ([0-9.e+-]+), "port": ([0-9]+), "id": (-?[0-9]+)(?:, "community": "([^"]*)")?)re");
  std::vector<Arrival> out;
  std::ifstream in(log_);
  std::string text;
  std::smatch m;
  // Lines that do not match are skipped; without a community the fourth group is empty.
  while (std::getline(in, text))
    if (std::regex_search(text, m, line))
      out.push_back({std::stod(m[1]), std::stoi(m[2]), std::stol(m[3]), m[4]});
  return out;
}

}  // namespace testsupport
