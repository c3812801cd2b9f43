// Throughput of a 256 MiB job to one sink on loopback: netfeed raw on 9100
// and with the port header on 9400, and npafeed in NPA packets on 9400 with
// the simulated management server answering, against nc -N sending the same
// job to the same sink in the same run.
//
// Every run is timed from the start of the program until the sink has read
// the job's last byte (the end of the stream; for npafeed its End Job
// packet), so that no tool is credited with bytes still in its socket
// buffers. npafeed's 2 s pause before the job is no part of the transfer and
// is counted apart; its 5 s pause after End Job falls after the clock stops.
//
// The runs take place twice, each time in a network namespace of its own:
// at loopback's own MTU (64 KiB) and at an Ethernet MTU of 1500, where the
// segments are those a printer's network carries. Each tool runs five times
// per MTU, the tools taking turns so that a busy moment of the machine does
// not fall on one of them; the summary gives the medians and the ratios.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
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
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kJobSize = 256u << 20;
constexpr const char *kAddress = "127.0.0.91";
constexpr int kRuns = 5;
constexpr int kSinkWait = 300;  // seconds a job may take at most

// The job and the management server's scenario, in the private /tmp.
const std::string kJobPath = "/tmp/bench-transports-job";
const std::string kScenarioPath = "/tmp/bench-transports-server.json";
std::map<std::string, std::vector<double>> seconds_by_run;  // "phase/tool"

struct Phase {
  std::string name;
  int mtu;  // 0: loopback's own
};
const Phase kPhases[] = {{"loopback MTU", 0}, {"MTU 1500", 1500}};
const Phase *current_phase = nullptr;

// npafeed's time from Start Job to End Job alone, without the dialogue with
// the management server before it.
constexpr const char *kDataOnly = " (Start Job to End Job)";

struct Tool {
  std::string name;
  std::vector<std::string> argv;
  std::vector<std::string> env;
  bool job_on_stdin;
  std::vector<std::string> sink_ports;
  bool needs_server = false;
  double start_pause = 0;  // seconds the tool waits on purpose before the job
};

// A program the runs need (the sink, the management server), until the
// object ends; its standard output is read line by line.
class Peer {
 public:
  Peer(const std::vector<std::string> &argv, const char *ready_word) {
    int out[2];
    if (pipe2(out, O_CLOEXEC) != 0) return;
    pid_ = bench::spawn(argv, {}, -1, out[1]);
    close(out[1]);
    out_ = out[0];
    std::optional<std::string> line = next_line(30);
    ok_ = line && line->starts_with(ready_word);
  }
  ~Peer() {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
    if (out_ >= 0) close(out_);
  }
  bool ok() const { return ok_; }

  // The next line the program writes, within seconds; none when it does not.
  std::optional<std::string> next_line(int seconds) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    for (;;) {
      size_t at = buffered_.find('\n');
      if (at != std::string::npos) {
        std::string line = buffered_.substr(0, at);
        buffered_.erase(0, at + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
      pollfd p{out_, POLLIN, 0};
      if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
      char bytes[256];
      ssize_t n = read(out_, bytes, sizeof bytes);
      if (n <= 0) return {};
      buffered_.append(bytes, static_cast<size_t>(n));
    }
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
  std::string buffered_;
  bool ok_ = false;
};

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
                               "9199", "--scenario", kScenarioPath, "--lifetime", "600",
                               "--detached"},
      "READY");
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void transfer(benchmark::State &state, const Phase *phase, const Tool &tool) {
  // The first run of a phase takes its network namespace; the runs before
  // it have stopped all their programs.
  if (current_phase != phase) {
    if (!bench::private_loopback(phase->mtu)) {
      state.SkipWithError("no network namespace");
      return;
    }
    current_phase = phase;
  }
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
    int in = tool.job_on_stdin ? open(kJobPath.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    const auto start = Clock::now();
    const pid_t pid = bench::spawn(tool.argv, tool.env, in, -1);
    std::optional<std::string> started;
    Clock::time_point data_start;
    if (tool.needs_server) {
      started = sink->next_line(kSinkWait);
      data_start = Clock::now();
    }
    std::optional<std::string> done = sink->next_line(kSinkWait);
    const double seconds = seconds_since(start) - tool.start_pause;
    const double data_seconds = seconds_since(data_start);
    const int status = bench::wait_status(pid);
    if (in >= 0) close(in);
    if (status != 0 || !done) {
      state.SkipWithError(
          (tool.name + (done ? " ended with " + std::to_string(status) : " never finished the job"))
              .c_str());
      return;
    }
    if (std::strtoull(done->c_str() + 5, nullptr, 10) < kJobSize) {
      state.SkipWithError((tool.name + ": the sink got only " + *done).c_str());
      return;
    }
    state.SetIterationTime(seconds);
    seconds_by_run[phase->name + "/" + tool.name].push_back(seconds);
    if (started) seconds_by_run[phase->name + "/" + tool.name + kDataOnly].push_back(data_seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kJobSize));
}

bool make_job() {
  FILE *f = fopen(kJobPath.c_str(), "wb");
  if (!f) return false;
  std::vector<unsigned char> block(1 << 20);
  for (size_t i = 0; i < block.size(); ++i)
    block[i] = static_cast<unsigned char>((i * 2654435761u) >> 13);
  for (size_t written = 0; written < kJobSize; written += block.size())
    fwrite(block.data(), 1, block.size(), f);
  if (fclose(f) != 0) return false;
  f = fopen(kScenarioPath.c_str(), "w");
  if (!f) return false;
  fprintf(f, R"({"printers": [{"address": [1, "%s", "1"], "general": {"npa_revision": "1.0"}}]})",
          kAddress);
  return fclose(f) == 0;
}

std::vector<Tool> tools() {
  const std::string address = kAddress;
  return {
      {"netfeed raw", {NETFEED_PATH, address}, {}, true, {"9100"}},
      {"nc -N", {"/usr/bin/nc", "-N", address, "9100"}, {}, true, {"9100"}},
      {"netfeed header 9400", {NETFEED_PATH, address}, {}, true, {"9400"}},
      {"npafeed",
       {NPAFEED_PATH, "-S", address, "-u", "bench", address},
       {},
       true,
       {"npa:9400"},
       true,
       2},
  };
}

// The runs of a phase, the tools taking turns.
void register_phase(const Phase *phase) {
  for (int run = 1; run <= kRuns; ++run)
    for (const Tool &tool : tools())
      benchmark::RegisterBenchmark(
          (phase->name + "/" + tool.name + "/run:" + std::to_string(run)).c_str(),
          [phase, tool](benchmark::State &s) { transfer(s, phase, tool); })
          ->UseManualTime()
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

void summary(const std::string &phase) {
  auto rate = [&phase](const std::string &name) {
    double m = median(seconds_by_run[phase + "/" + name]);
    return m > 0 ? kJobSize / m / (1 << 20) : 0.0;
  };
  printf("\n%s\n", phase.c_str());
  for (const Tool &tool : tools())
    printf("  %-22s %8.0f MiB/s (median of %zu)\n", tool.name.c_str(), rate(tool.name),
           seconds_by_run[phase + "/" + tool.name].size());
  auto ratio = [&rate](const char *name, const char *reference, const char *aim) {
    if (rate(name) > 0 && rate(reference) > 0)
      printf("  %s / %s: %.2f (aim: %s)\n", name, reference, rate(name) / rate(reference), aim);
  };
  ratio("netfeed raw", "nc -N", "1.0 or more");
  ratio("netfeed header 9400", "nc -N", "1.0 or more");
  ratio("npafeed", "nc -N", "0.9 or more");
  const std::string data_only = std::string("npafeed") + kDataOnly;
  if (rate(data_only) > 0 && rate("nc -N") > 0)
    printf("  %s / nc -N: %.2f\n", data_only.c_str(), rate(data_only) / rate("nc -N"));
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (geteuid() != 0) {
    fprintf(stderr, "bench_transports: needs root for namespaces of its own\n");
    return 1;
  }
  if (!bench::private_tmp() || !make_job()) return 1;
  for (const Phase &p : kPhases) register_phase(&p);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const Phase &p : kPhases) summary(p.name);
  return 0;
}
