// Formatter passes a job through to the print stream as fast as cat copies
// the same file: a 256 MiB job, both writing to /dev/null in the same run.
// The counter "of_cat" is Formatter's throughput over cat's (at least 0.9).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "Programs/Formatter/job_stream.h"

namespace {

constexpr size_t kJobSize = 256u << 20;

// A job file, made once and removed at the end.
const std::string &job_file() {
  static std::string path = [] {
    std::string p = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/bench-job-XXXXXX";
    int fd = mkstemp(p.data());
    std::string block(1 << 20, 'j');
    for (size_t done = 0; done < kJobSize; done += block.size())
      if (write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) abort();
    close(fd);
    atexit([] { unlink(job_file().c_str()); });
    return p;
  }();
  return path;
}

// cat's mean time per copy.
double cat_seconds = 0;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Cat(benchmark::State &state) {
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      execlp("cat", "cat", job_file().c_str(), static_cast<char *>(nullptr));
      _exit(127);
    }
    int status;
    waitpid(pid, &status, 0);
    double seconds = seconds_since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  cat_seconds = total / static_cast<double>(state.iterations());
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kJobSize));
}

void FormatterPassthrough(benchmark::State &state) {
  int saved = dup(STDOUT_FILENO);
  int null = open("/dev/null", O_WRONLY);
  double total = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    dup2(null, STDOUT_FILENO);
    JobStream job(open(job_file().c_str(), O_RDONLY));
    if (!job.copy_to_output()) abort();
    dup2(saved, STDOUT_FILENO);
    double seconds = seconds_since(start);
    total += seconds;
    state.SetIterationTime(seconds);
  }
  close(null);
  close(saved);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(kJobSize));
  double mean = total / static_cast<double>(state.iterations());
  if (mean > 0) state.counters["of_cat"] = cat_seconds / mean;
}

}  // namespace

BENCHMARK(Cat)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FormatterPassthrough)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
