// The Formatter program passing a 256 MiB PostScript job through a compiled
// sample queue (the laser printer's description, its codes around the job)
// against cat copying the same job, both as the print path runs them: to
// /dev/null, and into a pipe whose reader takes every byte. Each run is
// timed from the program's start until it has ended and, for the pipe, its
// reader has seen the end of the stream. The programs take turns, five runs
// each; the summary gives the medians and Formatter's throughput over cat's.
//
// The benchmark runs in a mount namespace of its own: /tmp is a fresh tmpfs
// and /usr an overlay whose changes (the installed description, the queue
// file) live in it, so that nothing is left on the machine.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_support.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr size_t kJobSize = 256u << 20;
constexpr int kRuns = 5;
constexpr const char *kQueue = "bench";
constexpr const char *kDescription = "laser_ps_pcl";

int job_fd = -1;
std::map<std::string, std::vector<double>> seconds_by_run;  // "sink/program"

struct Program {
  std::string name;
  std::vector<std::string> argv;
};

bool make_job() {
  job_fd = memfd_create("job", 0);
  if (job_fd < 0) return false;
  std::string block(1 << 20, 'j');
  const std::string head = "%!PS-Adobe-3.0\n";
  block.replace(0, head.size(), head);
  for (size_t done = 0; done < kJobSize; done += block.size()) {
    if (write(job_fd, block.data(), block.size()) != static_cast<ssize_t>(block.size()))
      return false;
    block.replace(0, head.size(), std::string(head.size(), 'j'));
  }
  return true;
}

// /usr as an overlay in the namespace, with the description installed and
// a PostScript queue that uses it.
bool install_queue() {
  std::error_code e;
  fs::create_directories("/tmp/usr/upper", e);
  fs::create_directories("/tmp/usr/work", e);
  if (mount("overlay", "/usr", "overlay", 0,
            "lowerdir=/usr,upperdir=/tmp/usr/upper,workdir=/tmp/usr/work") != 0) {
    perror("mount overlay /usr");
    return false;
  }
  const std::string pdd = "/usr/quorlin/etc/pdd";
  fs::create_directories(pdd + "/bin", e);
  fs::create_directories(pdd + "/text", e);
  fs::copy_file(std::string(DESCRIPTIONS_DIR) + "/pdd/bin/" + kDescription + ".b",
                pdd + "/bin/" + kDescription + ".b", fs::copy_options::overwrite_existing, e);
  if (e) {
    fprintf(stderr, "bench_formatter: no compiled %s: %s\n", kDescription, e.message().c_str());
    return false;
  }
  std::ofstream(pdd + "/text/" + kDescription) << "text\n";
  const std::string queue = std::string("/usr/spool/quorlin/vir_queues/") + kQueue;
  fs::create_directories(queue, e);
  std::ofstream(queue + "/." + kQueue)
      << "ds_list=ps\npdd=" << kDescription << ".b\nps_jobname=yes\nps_copies=1\n";
  return !e;
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// One run to /dev/null or into a pipe read to its end; the seconds, or -1
// when the program failed or wrote less than the job.
double run_once(const Program &p, bool pipe_out) {
  int in = open(("/proc/self/fd/" + std::to_string(job_fd)).c_str(), O_RDONLY | O_CLOEXEC);
  int ends[2] = {-1, -1};
  if (pipe_out && pipe2(ends, O_CLOEXEC) != 0) return -1;
  const auto start = Clock::now();
  pid_t pid = bench::spawn(p.argv, {}, in, ends[1]);
  size_t got = kJobSize;
  if (pipe_out) {
    close(ends[1]);
    std::vector<char> buffer(1 << 20);
    got = 0;
    for (ssize_t n; (n = read(ends[0], buffer.data(), buffer.size())) > 0;)
      got += static_cast<size_t>(n);
    close(ends[0]);
  }
  const int status = bench::wait_status(pid);
  const double seconds = seconds_since(start);
  close(in);
  return status == 0 && got >= kJobSize ? seconds : -1;
}

void copy(benchmark::State &state, const Program &p, bool pipe_out) {
  for (auto _ : state) {
    const double seconds = run_once(p, pipe_out);
    if (seconds < 0) {
      state.SkipWithError((p.name + " failed").c_str());
      return;
    }
    state.SetIterationTime(seconds);
    seconds_by_run[std::string(pipe_out ? "pipe" : "/dev/null") + "/" + p.name].push_back(seconds);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kJobSize));
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  if (!bench::private_tmp() || !install_queue() || !make_job()) return 1;
  const std::vector<Program> programs = {
      {"Formatter", {FORMATTER_PATH, "-q", kQueue, "-s", "bench", "-u", "bench"}},
      {"cat", {"/bin/cat"}},
  };
  for (const bool pipe_out : {false, true})
    for (int run = 1; run <= kRuns; ++run)
      for (const Program &p : programs)
        benchmark::RegisterBenchmark(
            (std::string(pipe_out ? "pipe/" : "null/") + p.name + "/run:" + std::to_string(run))
                .c_str(),
            [p, pipe_out](benchmark::State &s) { copy(s, p, pipe_out); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  for (const char *sink : {"/dev/null", "pipe"}) {
    const double formatter = median(seconds_by_run[std::string(sink) + "/Formatter"]);
    const double cat = median(seconds_by_run[std::string(sink) + "/cat"]);
    printf("to %-9s Formatter %6.0f ms, cat %6.0f ms (medians of %d)", sink, formatter * 1e3,
           cat * 1e3, kRuns);
    if (formatter > 0) printf(", Formatter / cat: %.2f (aim: 1.0 or more)", cat / formatter);
    printf("\n");
  }
  return 0;
}
