// How long netscout takes to sweep a /24 and a /16 of addresses, most of them
// silent like absent hosts, against its lower bound L and against nmap asking
// the same addresses the same way (nmap's /16 takes minutes: it runs only
// when QUORLIN_BENCH_NMAP16 is set).
//
// L is the soonest a sweep can end: N silent addresses, each costing D (the
// time-outs of its tries) in one of C probe slots, the slots started in five
// waves one second apart, C / 5 a wave (with fewer than 60 slots, all at
// once), every slot going on with the next address the moment one ends.
//
// Everything runs in namespaces of the benchmark's own: loopback only, /tmp a
// fresh tmpfs, /etc under an overlay whose changes (the compiled MIB) live
// there, a firewall rule that drops SNMP to the silent addresses so that
// nmap, too, hears nothing from them instead of a port-unreachable.
#include <benchmark/benchmark.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "tests/support/netscout_mib_fixture.h"
#include "tests/support/netscout_netns.h"
#include "tests/support/netscout_snmpd.h"
#include "tests/support/temp_root.h"

namespace {

const std::vector<std::string> kAnswering24 = {"127.5.6.10", "127.5.6.20", "127.5.6.30"};
const std::vector<std::string> kAnswering16 = {"127.5.6.10", "127.5.6.20", "127.5.6.30",
                                               "127.5.100.7", "127.5.254.254"};
std::string work;

struct Sweep {
  const char *network;  // netscout's -n
  const char *nmap_targets;
  int addresses;
  const std::vector<std::string> *answering;
  int timeout, tries;   // -t
  int max_connections;  // -o, 240 by default
};

// The probes netscout keeps in flight: its budget (the descriptors it may
// open, at most max_connections, less 4) rounded down to whole waves.
int in_flight(int max_connections) {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  long budget = std::min<long>(max_connections, static_cast<long>(limit.rlim_max) - 5) - 4;
  return static_cast<int>(budget / 5 * 5);
}

double silent_time(const Sweep &s) {
  double d = 0, t = s.timeout;
  for (int k = 1; k <= s.tries; ++k) d += k <= 3 ? t : std::min(t * std::pow(2, k - 3), 30.0);
  return d;
}

constexpr int kWaves = 5;
constexpr int kLeastForWaves = 60;

double lower_bound(const Sweep &s) {
  const int silent = s.addresses - static_cast<int>(s.answering->size());
  const int slots = in_flight(s.max_connections);
  const double d = silent_time(s);
  if (slots < kLeastForWaves) return std::ceil(static_cast<double>(silent) / slots) * d;
  // A slot of wave k, started at k seconds, has ended floor((T - k) / D)
  // addresses by T: the bound is the first end of a slot at which all the
  // slots together have ended them all.
  const int per_wave = slots / kWaves;
  std::vector<double> ends;
  for (int m = 1; m <= silent / per_wave + 1; ++m)
    for (int k = 0; k < kWaves; ++k) ends.push_back(k + m * d);
  std::sort(ends.begin(), ends.end());
  for (double t : ends) {
    long done = 0;
    for (int k = 0; k < kWaves && k < t; ++k)
      done += per_wave * static_cast<long>(std::floor((t - k) / d + 1e-9));
    if (done >= silent) return t;
  }
  return ends.back();
}

int count_lines(const std::string &text, const std::string &part) {
  int n = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) n += line.find(part) != std::string::npos;
  return n;
}

double timed(const std::vector<std::string> &argv, testsupport::RunResult &result) {
  auto start = std::chrono::steady_clock::now();
  result = testsupport::run(argv);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void netscout_sweep(benchmark::State &state, Sweep s) {
  std::string db = work + "/sweep.db";
  for (auto _ : state) {
    std::vector<std::string> argv = {testsupport::built_program("netscout/netscout"),
                                     "-I",
                                     "-t",
                                     std::to_string(s.timeout) + "," + std::to_string(s.tries),
                                     "-o",
                                     std::to_string(s.max_connections),
                                     "-n",
                                     s.network,
                                     db};
    testsupport::RunResult r;
    state.SetIterationTime(timed(argv, r));
    state.counters["found"] = count_lines(testsupport::TempRoot::read(db), "Kyocera INA");
    state.counters["status"] = r.status;
  }
  state.counters["L"] = lower_bound(s);
  state.counters["answering"] = static_cast<double>(s.answering->size());
}

// nmap with netscout's schedule: every round-trip time-out the first
// time-out, the same tries and at least as many probes in flight; or at its
// own defaults.
void nmap_sweep(benchmark::State &state, Sweep s, bool matched) {
  for (auto _ : state) {
    std::vector<std::string> argv = {"/usr/bin/nmap", "-sU", "-p", "161", "-n", "-Pn", "-oG", "-"};
    if (matched) {
      std::string rtt = std::to_string(s.timeout * 1000) + "ms";
      for (const char *option :
           {"--initial-rtt-timeout", "--min-rtt-timeout", "--max-rtt-timeout"}) {
        argv.push_back(option);
        argv.push_back(rtt);
      }
      argv.insert(argv.end(), {"--max-retries", std::to_string(s.tries - 1), "--min-parallelism",
                               std::to_string(in_flight(s.max_connections))});
    }
    argv.push_back(s.nmap_targets);
    testsupport::RunResult r;
    state.SetIterationTime(timed(argv, r));
    state.counters["found"] = count_lines(r.out, "161/open/");
    state.counters["status"] = r.status;
  }
  state.counters["L"] = lower_bound(s);
}

// /etc under an overlay whose upper layer is in the namespace's /tmp.
bool private_etc() {
  if (!bench::private_tmp()) return false;
  const std::string dir = "/tmp/netscout-bench";
  work = dir;
  std::filesystem::create_directories(dir + "/upper");
  std::filesystem::create_directories(dir + "/work");
  std::string options = "lowerdir=/etc,upperdir=" + dir + "/upper,workdir=" + dir + "/work";
  return mount("overlay", "/etc", "overlay", 0, options.c_str()) == 0;
}

bool drop_silent_snmp() {
  std::string answering;
  for (const std::string &a : kAnswering16) answering += (answering.empty() ? "" : ", ") + a;
  const std::vector<std::string> commands = {
      "add table ip bench", "add chain ip bench in { type filter hook input priority 0 ; }",
      "add rule ip bench in ip daddr 127.5.0.0/16 ip daddr != { " + answering +
          " } udp dport 161 drop"};
  for (const std::string &c : commands)
    if (testsupport::run({"/usr/sbin/nft", c}).status != 0) return false;
  return true;
}

}  // namespace

int main(int argc, char **argv) {
  testsupport::enter_private_network();
  if (!private_etc() ||
      !testsupport::write_cmib("/etc/quorlind.cmib", testsupport::kNetscoutMibTree)) {
    std::fprintf(stderr, "bench_netscout_sweep: cannot set up /etc in the namespace\n");
    return 1;
  }
  if (!drop_silent_snmp()) {
    std::fprintf(stderr, "bench_netscout_sweep: nft refused the rules\n");
    return 1;
  }
  testsupport::SnmpdConfig config;
  config.addresses = kAnswering16;
  config.sysdescr = "Kyocera FS-1010";
  testsupport::Snmpd agent(work, config);
  if (!agent.ready()) {
    std::fprintf(stderr, "bench_netscout_sweep: snmpd did not start\n");
    return 1;
  }
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);

  const Sweep defaults24{"127.5.6.0", "127.5.6.1-254", 254, &kAnswering24, 3, 4, 240};
  const Sweep fast24{"127.5.6.0", "127.5.6.1-254", 254, &kAnswering24, 1, 1, 240};
  const Sweep fast16{"127.5.0.0", "127.5.1-254.1-254", 254 * 254, &kAnswering16, 1, 1, 1004};
  auto add = [](const char *name, auto function, auto... args) {
    benchmark::RegisterBenchmark(name, function, args...)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kSecond);
  };
  add("netscout/24/defaults", netscout_sweep, defaults24);
  add("nmap/24/defaults", nmap_sweep, defaults24, false);
  add("netscout/24/1,1", netscout_sweep, fast24);
  add("nmap/24/1,1/matched", nmap_sweep, fast24, true);
  add("netscout/16/1,1/o1004", netscout_sweep, fast16);
  if (getenv("QUORLIN_BENCH_NMAP16")) add("nmap/16/1,1/matched", nmap_sweep, fast16, true);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
