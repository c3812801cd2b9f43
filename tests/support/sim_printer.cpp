/*
 * Runs the simulated printer as a child process and reads its results from files in the work
 * directory. The constructor returns only after the child's output holds "ready", and throws
 * otherwise. The readers open the files again at each call, so they show what has been written up
 * to then; wait_for() polls the events on top of that.
 */
#include "tests/support/sim_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

namespace testsupport {
namespace {

std::string read_file(const std::string &path) { return TempRoot::read(path); }

}  // namespace

SimPrinter::SimPrinter(const std::string &work_dir, const std::string &address,
                       const std::vector<std::string> &args)
    : dir_(work_dir), address_(address) {
  const std::string out = dir_ + "/sim.out";
  std::vector<std::string> argv = {
      QUORLIN_PYTHON, QUORLIN_SOURCE_DIR "/tests/support/sim_printer.py",
      "--address",    address,
      "--log",        dir_};
  argv.insert(argv.end(), args.begin(), args.end());
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(fd, 1);
    dup2(fd, 2);
    std::vector<char *> v;
    // execv wants pointers to non-const characters; they point into argv, which stays in place
    // until the exec.
    for (const std::string &a : argv) v.push_back(const_cast<char *>(a.c_str()));
    v.push_back(nullptr);
    execv(v[0], v.data());
    // Reached only when execv fails; _exit skips the exit handlers and buffered output copied from
    // the test process.
    _exit(127);
  }
  bool ended = false;
  const bool ready = wait_until(
      [&] {
        if (read_file(out).find("ready") != std::string::npos) return true;
        int status;
        // This also reaps a child that ended early, and stops the wait at once.
        ended = waitpid(pid_, &status, WNOHANG) == pid_;
        return ended;
      },
      std::chrono::seconds(20));
  // The wait succeeds for an ended child too, so its result alone does not mean the printer is
  // listening.
  if (!ready || ended) {
    pid_ = -1;
    throw std::runtime_error("the simulated printer did not start: " + read_file(out));
  }
}

SimPrinter::~SimPrinter() {
  if (pid_ > 0) {
    // The printer gets no chance to clean up; waitpid then removes the zombie.
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::vector<std::string> SimPrinter::events() const {
  std::vector<std::string> lines;
  std::istringstream in(read_file(dir_ + "/events.log"));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The log is searched from its start at each poll, so a line logged before the call also matches.
// Fractions of a second count: 0.5 waits up to 500 ms.
std::string SimPrinter::wait_for(const std::string &text, double seconds) const {
  std::string found;
  wait_until(
      [&] {
        for (const std::string &line : events()) {
          if (line.find(text) == std::string::npos) continue;
          found = line;
          return true;
        }
        return false;
      },
      std::chrono::duration_cast<std::chrono::milliseconds>(
          std::chrono::duration<double>(seconds)));
  return found;
}

std::string SimPrinter::job(int n) const {
  // Connection 3, for example, is read from conn-3.job.
  return read_file(dir_ + "/conn-" + std::to_string(n) + ".job");
}

std::string SimPrinter::header(int n) const {
  return read_file(dir_ + "/conn-" + std::to_string(n) + ".head");
}

std::string SimPrinter::npa(int n) const {
  return read_file(dir_ + "/conn-" + std::to_string(n) + ".npa");
}

std::string SimPrinter::all_job_bytes() const {
  std::string bytes;
  // Covers connections 1 to 99; later ones are left out.
  for (int n = 1; n < 100; ++n) bytes += job(n);
  return bytes;
}

}  // namespace testsupport
