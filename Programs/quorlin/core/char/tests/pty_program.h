// A program run on a pseudo-terminal of its own: the test types keys on the
// master side, changes the window size there (the kernel then sends
// SIGWINCH) and reads what the program writes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace chartest {

class PtyProgram {
 public:
  // Starts argv[0] (a path) as a session leader on a new pseudo-terminal of
  // the size given, with TERM set and LINES and COLUMNS unset.
  PtyProgram(const std::vector<std::string> &argv, int cols, int rows,
             const char *term = "tmux-256color");
  ~PtyProgram();
  PtyProgram(const PtyProgram &) = delete;
  PtyProgram &operator=(const PtyProgram &) = delete;

  // Reads until text appears after what earlier waits matched; false after
  // the time limit or when the program ends first.
  bool waitFor(const std::string &text, int seconds = 10);
  void type(const std::string &keys);
  void resize(int cols, int rows);
  // Reads to the end of the output and returns the exit status (-1 when the
  // program did not end in time).
  int finish(int seconds = 10);
  // Everything read so far; the part not yet matched by a wait.
  const std::string &output() const { return output_; }
  std::string unmatched() const { return output_.substr(matched_); }

 private:
  // Reads what is there within the time left; false at the end of output.
  bool readSome(int milliseconds);

  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
  std::size_t matched_ = 0;
};

}  // namespace chartest
