// Throughput of a 256 MiB job to one sink on loopback: netfeed raw on 9100
// and with the port header on 9400, and npafeed in NPA packets on 9400 with
// the simulated management server answering, against nc -N and the cups
// socket backend sending the same job to the same sink in the same run. Each
// tool runs five times, the tools taking turns so that a busy moment of the
// machine does not fall on one of them; the summary gives the medians and
// the transports' ratios. npafeed's time leaves out its two fixed pauses (2 s
// before the job, 5 s after it), which are no part of the transfer.
//
// As root the run takes a network namespace of its own, so that nothing else
// on the machine shares its loopback ports.
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr size_t kJobSize = 256u << 20;
constexpr const char *kAddress = "127.0.0.91";
constexpr int kRuns = 5;

std::string job_path;
std::map<std::string, std::vector<double>> seconds_by_tool;

struct Tool {
  std::string name;
  std::vector<std::string> argv;
  std::vector<std::string> env;
  bool job_on_stdin;
  std::vector<std::string> sink_ports;
  bool needs_server = false;
  double pauses = 0;  // seconds the tool waits on purpose
};

pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int in,
            int out) {
  pid_t pid = fork();
  if (pid == 0) {
    int null = open("/dev/null", O_RDWR);
    dup2(in >= 0 ? in : null, 0);
    dup2(out >= 0 ? out : null, 1);
    dup2(null, 2);
    for (const std::string &e : env) putenv(strdup(e.c_str()));
    std::vector<char *> v;
    for (const std::string &a : argv) v.push_back(const_cast<char *>(a.c_str()));
    v.push_back(nullptr);
    execv(v[0], v.data());
    _exit(127);
  }
  return pid;
}

int wait_status(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A program the runs need (the sink, the management server), from the line
// that tells it is ready until the object ends.
class Peer {
 public:
  Peer(const std::vector<std::string> &argv, const char *ready_word) {
    int ready[2];
    if (pipe(ready) != 0) return;
    pid_ = spawn(argv, {}, -1, ready[1]);
    close(ready[1]);
    char line[64] = {};
    ok_ = read(ready[0], line, sizeof line - 1) > 0 &&
          strncmp(line, ready_word, strlen(ready_word)) == 0;
    close(ready[0]);
  }
  ~Peer() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  bool ok() const { return ok_; }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
};

std::string scenario_path;

// The sink for one tool's runs.
std::unique_ptr<Peer> start_sink(const std::vector<std::string> &ports) {
  std::vector<std::string> argv = {SINK_PATH, kAddress};
  argv.insert(argv.end(), ports.begin(), ports.end());
  return std::make_unique<Peer>(argv, "ready");
}

// The simulated management server for one run of npafeed: the server tells
// its clients apart by their commands' idents alone, and every run of
// npafeed starts them afresh.
std::unique_ptr<Peer> start_server() {
  return std::make_unique<Peer>(
      std::vector<std::string>{QUORLIN_PYTHON, SIM_QUORLIND, "--address", kAddress, "--port",
                               "9199", "--scenario", scenario_path, "--lifetime", "600",
                               "--detached"},
      "READY");
}

void transfer(benchmark::State &state, const Tool &tool) {
  if (access(tool.argv[0].c_str(), X_OK) != 0) {
    state.SkipWithError((tool.argv[0] + " is not there").c_str());
    return;
  }
  std::unique_ptr<Peer> sink = start_sink(tool.sink_ports);
  if (!sink->ok()) {
    state.SkipWithError("the sink did not start");
    return;
  }
  for (auto _ : state) {
    std::unique_ptr<Peer> server;
    if (tool.needs_server) {
      server = start_server();
      if (!server->ok()) {
        state.SkipWithError("the simulated management server did not start");
        return;
      }
    }
    int in = tool.job_on_stdin ? open(job_path.c_str(), O_RDONLY) : -1;
    auto start = std::chrono::steady_clock::now();
    int status = wait_status(spawn(tool.argv, tool.env, in, -1));
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() -
        tool.pauses;
    if (in >= 0) close(in);
    if (status != 0) {
      state.SkipWithError((tool.name + " ended with " + std::to_string(status)).c_str());
      return;
    }
    state.SetIterationTime(seconds);
    seconds_by_tool[tool.name].push_back(seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kJobSize));
}

void make_job() {
  char dir[] = "/tmp/bench-transports-XXXXXX";
  if (!mkdtemp(dir)) std::exit(1);
  job_path = std::string(dir) + "/job";
  FILE *f = fopen(job_path.c_str(), "wb");
  std::vector<unsigned char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
  for (size_t written = 0; written < kJobSize; written += block.size())
    fwrite(block.data(), 1, block.size(), f);
  fclose(f);
  scenario_path = std::string(dir) + "/server.json";
  f = fopen(scenario_path.c_str(), "w");
  fprintf(f, R"({"printers": [{"address": [1, "%s", "1"], "general": {"npa_revision": "1.0"}}]})",
          kAddress);
  fclose(f);
}

void private_loopback() {
  if (geteuid() != 0 || unshare(CLONE_NEWNET) != 0) return;
  int s = socket(AF_INET, SOCK_DGRAM, 0);
  ifreq req{};
  strncpy(req.ifr_name, "lo", IFNAMSIZ - 1);
  if (ioctl(s, SIOCGIFFLAGS, &req) == 0) {
    req.ifr_flags |= IFF_UP;
    ioctl(s, SIOCSIFFLAGS, &req);
  }
  close(s);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void summary() {
  auto rate = [](const std::string &name) {
    double m = median(seconds_by_tool[name]);
    return m > 0 ? kJobSize / m / (1 << 20) : 0.0;
  };
  for (const auto &[name, runs] : seconds_by_tool)
    printf("%-22s %8.0f MiB/s (median of %zu)\n", name.c_str(), rate(name), runs.size());
  const double netfeed = rate("netfeed raw");
  if (rate("nc -N") > 0)
    printf("netfeed raw / nc -N: %.2f (aim: 0.9 or more)\n", netfeed / rate("nc -N"));
  if (rate("nc -N") > 0 && rate("npafeed") > 0)
    printf("npafeed / nc -N: %.2f (aim: 0.9 or more)\n", rate("npafeed") / rate("nc -N"));
  if (rate("cups socket backend") > 0)
    printf("netfeed raw / cups socket backend: %.2f (aim: 1 or more)\n",
           netfeed / rate("cups socket backend"));
}

}  // namespace

int main(int argc, char **argv) {
  private_loopback();
  make_job();
  const std::string address = kAddress;
  const std::vector<Tool> tools = {
      {"netfeed raw", {NETFEED_PATH, address}, {}, true, {"9100"}},
      {"nc -N", {"/usr/bin/nc", "-N", address, "9100"}, {}, true, {"9100"}},
      {"cups socket backend",
       {CUPS_SOCKET_BACKEND, "1", "bench", "job", "1", "", job_path},
       {"DEVICE_URI=socket://" + address + ":9100"},
       false,
       {"9100"}},
      {"netfeed header 9400", {NETFEED_PATH, address}, {}, true, {"9400"}},
      {"npafeed",
       {NPAFEED_PATH, "-S", address, "-u", "bench", address},
       {},
       true,
       {"npa:9400"},
       true,
       7},
  };
  for (int run = 1; run <= kRuns; ++run)
    for (const Tool &tool : tools)
      benchmark::RegisterBenchmark((tool.name + "/run:" + std::to_string(run)).c_str(),
                                   [tool](benchmark::State &s) { transfer(s, tool); })
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  summary();
  unlink(job_path.c_str());
  unlink(scenario_path.c_str());
  rmdir(job_path.substr(0, job_path.rfind('/')).c_str());
  return 0;
}
