/*
 * Installs a substitute program in the test's root and steers it through files. behave() stores
 * one instruction that the program reads at its next run, and calls() parses the log to which the
 * program adds a line per run. The object keeps a reference to the root, which must outlive it.
 */
#include "tests/support/netscout_standin.h"

#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

namespace testsupport {

NetscoutStandIn::NetscoutStandIn(const TempRoot &root) : root_(root) {
  const std::string program = root_.path("/usr/quorlin/bin/netscout");
  fs::create_directories(fs::path(program).parent_path());
  fs::copy_file(QUORLIN_NETSCOUT_STANDIN, program, fs::copy_options::overwrite_existing);
  answerNothing();
}

void NetscoutStandIn::behave(const std::string &line) const {
  root_.write("/var/netscout-standin/behaviour", line);
}

void NetscoutStandIn::answer(int type) const { behave("type " + std::to_string(type)); }
// The text may span lines: the program reads the rest of the file, up to a zero byte.
void NetscoutStandIn::write(const std::string &text) const { behave("text " + text); }
void NetscoutStandIn::answerNothing() const { behave("nothing"); }
void NetscoutStandIn::hang() const { behave("hang"); }
void NetscoutStandIn::fail() const { behave("fail"); }
void NetscoutStandIn::remove() const { fs::remove(root_.path("/usr/quorlin/bin/netscout")); }

std::vector<NetscoutStandIn::Call> NetscoutStandIn::calls() const {
  std::vector<Call> calls;
  std::istringstream lines(TempRoot::read(root_.path("/var/netscout-standin/calls.log")));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    // Splitting at 0x1f keeps arguments with spaces whole.
    for (std::string field; std::getline(split, field, '\x1f');) fields.push_back(field);
    // The process id and the mode must both be there before they are converted.
    if (fields.size() < 2) continue;
    Call call;
    call.pid = static_cast<pid_t>(std::stol(fields[0]));
    // The mode is logged in octal: "700" becomes 0700, which is 448.
    call.directoryMode = static_cast<unsigned>(std::stoul(fields[1], nullptr, 8));
    call.argv.assign(fields.begin() + 2, fields.end());
    calls.push_back(call);
  }
  return calls;
}

}  // namespace testsupport
