// A program on a real terminal: a private tmux server (its own socket and
// configuration) with one fixed-size session that runs the program, for the
// screen tests. Keys go in with send-keys, the screen comes back with
// capture-pane, and every byte the program writes is kept in a raw log
// (bells, the order of escape sequences).
//
// The pane runs a small wrapper that waits for the start signal (so that the
// raw log misses nothing), runs the program, then prints `stty -a` of the
// same terminal and ends with the program's status, which the dead pane
// keeps (#{pane_dead_status}; the wrapper's own record when tmux missed it).
//
// Every wait polls with a time limit and reports failure instead of hanging.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

class TmuxSession {
 public:
  using Duration = std::chrono::milliseconds;
  static constexpr Duration kWait{15000};

  // A server whose socket and files live in dir (an existing directory).
  explicit TmuxSession(std::string dir);
  ~TmuxSession();
  TmuxSession(const TmuxSession &) = delete;
  TmuxSession &operator=(const TmuxSession &) = delete;

  // Runs command (argv, a path first) at cols x rows with TERM=tmux-256color,
  // LINES and COLUMNS unset and the "NAME=value" entries of env. False when
  // tmux could not start it.
  bool start(const std::vector<std::string> &command, const std::vector<std::string> &env,
             int cols = 80, int rows = 24);

  // send-keys with tmux key names ("Enter", "BSpace", "1").
  void keys(const std::vector<std::string> &names);
  // send-keys -l: the text as it stands.
  void type(const std::string &text);
  void resize(int cols, int rows);

  // The visible screen (capture-pane -p -N), with attributes as escape
  // sequences when asked (-e).
  std::string screen(bool attributes = false);
  // The program's output so far, as written.
  std::string rawLog() const;
  // The pid of the program itself (the wrapper's child); 0 when not running.
  int programPid();
  // The dead pane's status, or -1 while the pane lives.
  int deadStatus();

  // Polls until ready() holds; false at the time limit.
  static bool waitUntil(const std::function<bool()> &ready, Duration limit = kWait);
  bool waitForScreen(const std::string &text, Duration limit = kWait);
  // Until the raw log holds text at or after position from.
  bool waitForRaw(const std::string &text, std::size_t from = 0, Duration limit = kWait);
  // Types typed (nothing when empty) and Enter, then waits until the program
  // writes text.
  bool answer(const std::string &typed, const std::string &text, Duration limit = kWait);
  // Until the pane is dead; its status in *status.
  bool waitForExit(int *status, Duration limit = kWait);

  // Runs tmux with the server's socket and configuration; its output.
  std::string tmux(const std::vector<std::string> &args, int *status = nullptr);

 private:
  std::string dir_;
  std::string socket_;
  std::string config_;
  std::string log_;
  std::string status_;
  bool started_ = false;
};

}  // namespace testsupport
