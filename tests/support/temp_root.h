// A private file-system root for one test: a fresh temporary directory that
// QUORLIN_TEST_ROOT points at while the object lives, so that every path the
// programs use (installation, spool, /etc, /tmp) lands inside it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

class TempRoot {
 public:
  TempRoot();
  ~TempRoot();
  TempRoot(const TempRoot &) = delete;
  TempRoot &operator=(const TempRoot &) = delete;

  const std::string &dir() const { return dir_; }
  // The re-rooted form of an absolute path: path("/etc/bootptab").
  std::string path(std::string_view absolute) const;
  // Writes a file (making its folders) and returns its re-rooted path.
  std::string write(std::string_view absolute, std::string_view contents) const;
  // Reads a whole file ("" when it is missing).
  static std::string read(const std::string &path);

 private:
  std::string dir_;
  std::string saved_;
  bool had_saved_ = false;
};

// The result of running a program to its end.
struct RunResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs argv[0] (a path) with the given arguments, input on standard input and
// extra "NAME=value" environment entries on top of the current environment.
RunResult run(const std::vector<std::string> &argv, std::string_view input = {},
              const std::vector<std::string> &env = {});

// In a forked child: adds the "NAME=value" entries to the environment and
// runs argv[0] (a path) with argv; exits 127 when it cannot.
[[noreturn]] void exec_child(const std::vector<std::string> &argv,
                             const std::vector<std::string> &env = {});

// Path of a program built in this tree, e.g. built_program("common_libraries/NLS/NLSText").
std::string built_program(std::string_view relative);

}  // namespace testsupport
