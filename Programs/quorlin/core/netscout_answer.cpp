#include "Programs/quorlin/core/netscout_answer.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "common_libraries/paths/paths.h"
#include "protocol/qn_clock.h"

namespace {

constexpr int kAnswerSeconds = 15;
// Without a process descriptor the end of the child is looked for this often.
constexpr suseconds_t kPollMicroseconds = 50000;
// A file longer than this holds no type; a number of more digits is none
// either (and would not fit an int).
constexpr size_t kLongestAnswer = 32;
constexpr size_t kLongestType = 9;

// The directory netscout writes into: private to the client (a child run as
// root truncates the file it is given, so the name must not be one another
// user can aim at a file of their choice), removed with what it holds.
class AnswerDirectory {
 public:
  AnswerDirectory() {
    std::string pattern = paths::tmp_dir() + "/netscoutXXXXXX";
    if (mkdtemp(pattern.data())) dir_ = pattern;
  }
  ~AnswerDirectory() {
    if (dir_.empty()) return;
    unlink(file().c_str());
    rmdir(dir_.c_str());
  }
  AnswerDirectory(const AnswerDirectory &) = delete;
  AnswerDirectory &operator=(const AnswerDirectory &) = delete;

  bool made() const { return !dir_.empty(); }
  std::string file() const { return dir_ + "/answer"; }

 private:
  std::string dir_;
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A descriptor that becomes readable when the child ends; -1 where the
// system has none.
int processDescriptor(pid_t child) { return static_cast<int>(syscall(SYS_pidfd_open, child, 0)); }

// True once the child has ended and been reaped (or was reaped by the
// system, where children are not kept).
bool reaped(pid_t child) {
  int status = 0;
  pid_t got = waitpid(child, &status, WNOHANG);
  while (got < 0 && errno == EINTR) got = waitpid(child, &status, WNOHANG);
  return got == child || got < 0;
}

// Waits for the child until the bound, in the protocol's clock; a child
// still running then is killed and reaped.
void awaitChild(pid_t child) {
  const Descriptor ended(processDescriptor(child));
  const time_t deadline = qn_now() + kAnswerSeconds;
  while (!reaped(child)) {
    const time_t left = deadline - qn_now();
    if (left <= 0) {
      kill(child, SIGKILL);
      while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
      }
      return;
    }
    fd_set readable;
    FD_ZERO(&readable);
    timeval wait = {std::min<time_t>(left, 1), 0};
    if (ended.get() >= 0)
      FD_SET(ended.get(), &readable);
    else
      wait = {0, kPollMicroseconds};
    qn_wait(ended.get() + 1, &readable, &wait);
  }
}

int readAnswer(const std::string &file) {
  const Descriptor in(open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (in.get() < 0) {
    if (errno != ENOENT) fputs("Cann't open the file for reading\n", stderr);
    return 0;
  }
  std::string text(kLongestAnswer, '\0');
  ssize_t got = read(in.get(), text.data(), text.size());
  while (got < 0 && errno == EINTR) got = read(in.get(), text.data(), text.size());
  if (got <= 0) return 0;
  text.resize(static_cast<size_t>(got));
  return std::max(netscoutAnswerType(text), 0);
}

}  // namespace

int netscoutAnswerType(std::string_view text) {
  size_t end = text.size();
  if (end > 0 && text[end - 1] == '\n') --end;
  if (end == 0 || end > kLongestType) return -1;
  int type = 0;
  for (size_t i = 0; i < end; ++i) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return -1;
    type = type * 10 + (text[i] - '0');
  }
  return type;
}

int askNetscoutForType(const char *host, const char *readCommunity, const char *writeCommunity) {
  AnswerDirectory directory;
  if (!directory.made()) {
    fputs("Cann't open the file for reading\n", stderr);
    return 0;
  }
  const std::string program = paths::fixed_path("/usr/quorlin/bin/netscout");
  std::string communities = std::string(readCommunity ? readCommunity : "") + "," +
                            (writeCommunity ? writeCommunity : "");
  std::string hostName = host ? host : "";
  std::string file = directory.file();
  // netscout takes its options from "-x" on; "-i" stands in the name slot.
  std::string words[] = {"-i", "-x", "-c", communities, "-h", hostName, file};
  std::vector<char *> argv;
  for (std::string &word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    fputs("Cann't fork a child\n", stderr);
    return 0;
  }
  if (child == 0) {
    execv(program.c_str(), argv.data());
    fputs("Cann't exec netscout\n", stderr);
    _exit(0);
  }
  awaitChild(child);
  return readAnswer(file);
}
