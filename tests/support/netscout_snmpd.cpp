/*
 * Writes a configuration for snmpd, runs it in the foreground as a Daemon and polls it with
 * snmpget until it answers. Each instance gets a numbered directory for its configuration, state,
 * pid file and logs, so several can share one parent directory.
 */
#include "tests/support/netscout_snmpd.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

namespace testsupport {
namespace {

// Backslashes and quotes are escaped to keep the value one token: a"b becomes "a\"b".
std::string quoted(const std::string &text) {
  std::string q = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') q += '\\';
    q += c;
  }
  return q + "\"";
}

std::string agent_addresses(const SnmpdConfig &config) {
  if (config.addresses.empty()) return "udp:161";
  std::string list;
  for (const std::string &a : config.addresses) {
    if (!list.empty()) list += ',';
    list += "udp:" + a + ":161";
  }
  return list;
}

}  // namespace

Snmpd::Snmpd(const std::string &dir, const SnmpdConfig &config) {
  static int instance = 0;
  std::string base = dir + "/snmpd" + std::to_string(++instance);
  std::filesystem::create_directories(base + "/state");
  std::string conf = base + "/snmpd.conf";
  {
    std::ofstream out(conf);
    // The community is accepted from loopback sources only.
    out << "agentaddress " << agent_addresses(config) << "\n"
        << "rocommunity " << config.community << " 127.0.0.0/8\n"
        << "sysdescr " << config.sysdescr << "\n"
        << "dontLogTCPWrappersConnects yes\n";
    for (const SnmpdObject &o : config.objects)
      out << "override " << o.oid
          << (o.integer ? " integer " + o.value : " octet_str " + quoted(o.value)) << "\n";
  }
  log_ = base + "/snmpd.log";
  // The agent and the readiness probe keep their state files under the
  // test's directory, and load no MIB modules.
  std::vector<std::string> env = {"SNMP_PERSISTENT_DIR=" + base + "/state",
                                  "MIBS=", "MIBDIRS=/nonexistent"};
  // -f keeps snmpd from forking into the background, so the pid the Daemon holds is the agent's
  // own; -C keeps the system's configuration files out.
  daemon_ =
      std::make_unique<Daemon>(std::vector<std::string>{"/usr/sbin/snmpd", "-f", "-C", "-c", conf,
                                                        "-p", base + "/snmpd.pid", "-Lf", log_},
                               base + "/snmpd.out", env);
  std::string probe_address = config.addresses.empty() ? "127.0.0.1" : config.addresses.front();
  wait_until(
      [&] {
        // Returning true only ends the wait; ready_ stays false for an agent that has exited.
        if (!daemon_->running()) return true;
        // One short try without retries, since the surrounding wait does the repeating.
        RunResult r = run({"/usr/bin/snmpget", "-v1", "-c", config.community, "-t", "0.2", "-r",
                           "0", "-On", probe_address, ".1.3.6.1.2.1.1.1.0"},
                          {}, env);
        ready_ = r.status == 0;
        return ready_;
      },
      std::chrono::seconds(10), std::chrono::milliseconds(50));
}

}  // namespace testsupport
