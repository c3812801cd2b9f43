// Process-level helpers for the transports' tests: a program under test
// running in the background, and pseudo-terminals standing for serial lines
// and users' terminals.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {
class TempRoot;
}

namespace transport_test {

using std::chrono::milliseconds;

// Puts an empty message catalogue for the language of the run into the root,
// so that the programs under test use their built-in texts without warning
// that the catalogue is missing.
void install_empty_catalogue(const testsupport::TempRoot &root);

// A pseudo-terminal pair. The test keeps the slave open itself, so the master
// sees no hang-up when the program under test closes its side.
class Pty {
 public:
  Pty();
  ~Pty();
  Pty(const Pty &) = delete;
  Pty &operator=(const Pty &) = delete;

  int master() const { return master_; }
  int slave() const { return slave_; }
  const std::string &slave_path() const { return slave_path_; }
  // No input or output processing on the slave: bytes pass unchanged.
  void make_raw() const;
  // Hangs the line up: writes on the slave fail from now on.
  void close_master();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slave_path_;
};

// Reads from fd until count bytes have arrived, the other side has closed,
// or the limit has passed; returns what arrived.
std::string read_bytes(int fd, size_t count, milliseconds limit);
// True when the other side of the stream socket fd has closed and every
// byte it sent has been read: a read now would see the end.
bool peer_closed(int fd);

// A program started in the background with standard output and error
// captured. Standard input is a file, or a pipe that the test writes.
class Child {
 public:
  // argv[0] is a path. An empty input_path gives a pipe (see input()).
  explicit Child(const std::vector<std::string> &argv, const std::string &input_path = {},
                 const std::vector<std::string> &env = {});
  ~Child();
  Child(const Child &) = delete;
  Child &operator=(const Child &) = delete;

  pid_t pid() const { return pid_; }
  // The write end of standard input, -1 when it is a file or closed.
  int input() const { return input_; }
  void close_input();
  // True when the program is still running after waiting `limit`.
  bool still_running_after(milliseconds limit);
  // The exit status (128 + signal when killed by one); -1 when the program
  // had not ended within the limit, in which case it is killed.
  int wait(milliseconds limit);
  std::string out() const;
  std::string err() const;

 private:
  bool reap(bool block);

  pid_t pid_ = -1;
  int input_ = -1;
  int out_ = -1;
  int err_ = -1;
  int status_ = -1;
  bool ended_ = false;
};

}  // namespace transport_test
