/*
 * Runs a simulated server as a child process, sends it command lines through a pipe on its
 * standard input and parses the log it writes. The constructor blocks until the child reports its
 * address and port on standard output, and throws if it does not. The input pipe stays open for
 * the object's lifetime; the destructor asks the child to quit and kills it only if that fails.
 */
#include "tests/support/sim_quorlind.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>

namespace testsupport {

namespace {

constexpr int READY_TIMEOUT_MS = 10000;

// Reads the "READY <address> <port>" line within the time limit.
std::string read_ready_line(int fd) {
  std::string line;
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(READY_TIMEOUT_MS);
  while (line.find('\n') == std::string::npos) {
    // Recomputed in each round, so slow single bytes cannot stretch the total limit.
    int left = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    until - std::chrono::steady_clock::now())
                                    .count());
    if (left <= 0) break;
    pollfd p{fd, POLLIN, 0};
    // A time-out or an interrupted poll goes back to the deadline check.
    if (poll(&p, 1, left) <= 0) continue;
    char c;
    // At end of file, as when the child has died, the partial line is returned and the caller
    // rejects it.
    if (read(fd, &c, 1) != 1) break;
    line += c;
  }
  return line;
}

}  // namespace

long SimQuorlind::Event::number(const std::string &key, int base) const {
  auto it = fields.find(key);
  // A missing key gives -1, while text that is no number gives 0. With base 16, "1f" gives 31.
  return it == fields.end() ? -1 : strtol(it->second.c_str(), nullptr, base);
}

SimQuorlind::SimQuorlind(const std::string &work_dir, const std::string &address,
                         const std::string &scenario, const std::string &foreign_address)
    : address_(address), log_path_(work_dir + "/sim_quorlind.log") {
  std::string scenario_path = work_dir + "/sim_quorlind.json";
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // fork.
  std::ofstream(scenario_path) << scenario;
  std::vector<std::string> argv = {
      QUORLIN_PYTHON, QUORLIN_SOURCE_DIR "/tests/support/sim_quorlind.py",
      "--address",    address,
      "--port",       "0",
      "--scenario",   scenario_path,
      "--log",        log_path_,
      "--lifetime",   "300"};
  if (!foreign_address.empty()) {
    argv.push_back("--foreign-address");
    argv.push_back(foreign_address);
  }
  int in[2], out[2];
  // The originals close at exec; the copies that dup2 puts on 0 and 1 stay open.
  if (pipe2(in, O_CLOEXEC) || pipe2(out, O_CLOEXEC)) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    exec_child(argv);
  }
  close(in[0]);
  // While this process held the writing end, reading could not see end of file after the child's
  // death.
  close(out[1]);
  input_ = in[1];
  std::string ready = read_ready_line(out[0]);
  close(out[0]);
  std::istringstream words(ready);
  std::string tag, bound;
  unsigned port = 0;
  words >> tag >> bound >> port;
  if (tag != "READY" || port == 0) throw std::runtime_error("sim_quorlind did not start: " + ready);
  port_ = static_cast<unsigned short>(port);
}

SimQuorlind::~SimQuorlind() {
  // The child may be gone already, and writing to its pipe would then kill the test. The setting
  // is process-wide and is not restored.
  signal(SIGPIPE, SIG_IGN);
  command("quit");
  close(input_);
  const bool ended = wait_until(
      [this] {
        int status;
        return waitpid(pid_, &status, WNOHANG) == pid_;
      },
      std::chrono::seconds(2));
  if (ended) return;
  kill(pid_, SIGKILL);
  waitpid(pid_, nullptr, 0);
}

void SimQuorlind::command(const std::string &line) {
  std::string text = line + "\n";
  if (write(input_, text.data(), text.size()) < 0) return;
}

std::vector<SimQuorlind::Event> SimQuorlind::log() const {
  std::vector<Event> events;
  std::ifstream in(log_path_);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    Event event;
    words >> event.time >> event.kind;
    std::string word;
    while (words >> word) {
      // A word without "=" is the peer; others split at the first one, so "a=b=c" stores "b=c"
      // under "a".
      size_t equals = word.find('=');
      if (equals == std::string::npos)
        event.peer = word;
      else
        event.fields[word.substr(0, equals)] = word.substr(equals + 1);
    }
    events.push_back(std::move(event));
  }
  return events;
}

std::vector<SimQuorlind::Event> SimQuorlind::commands() const {
  std::vector<Event> found;
  // log() returns a fresh vector that lives as long as the loop, so its events can be moved from.
  for (Event &event : log())
    if (event.kind == "command") found.push_back(std::move(event));
  return found;
}

std::string SimQuorlind::loopback_for(const std::string &name) {
  return "127.0.0." + std::to_string(2 + std::hash<std::string>{}(name) % 250);
}

}  // namespace testsupport
