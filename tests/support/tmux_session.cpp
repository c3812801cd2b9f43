/*
 * Drives one program in a tmux pane by running a short tmux client command for each action. The
 * constructor only writes the configuration; start creates the session, attaches the raw log and
 * then releases the wrapper, and the other calls address that session by the name main. Screen
 * contents come from tmux, while the raw output and a fallback exit status come from files in
 * dir_. The waiting methods all go through waitUntil, which repeats a check until it holds or time
 * runs out.
 */
#include "tests/support/tmux_session.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "tests/support/temp_root.h"

namespace testsupport {

namespace {

// Waits for a line (the start signal), runs the program, shows the
// terminal's modes afterwards and ends with the program's status, which it
// also writes to the file named first: tmux can mark a pane dead when its
// terminal closes and never learn the status.
constexpr const char *kWrapper =
    "f=$1; shift; read _; \"$@\"; s=$?; stty -a; echo $s > \"$f\"; exit $s";

constexpr std::chrono::milliseconds kPoll{20};

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

}  // namespace

TmuxSession::TmuxSession(std::string dir) : dir_(std::move(dir)) {
  // Process id and object address together keep the socket names of sessions alive at the same
  // time apart, also between test processes running in parallel.
  socket_ = "quorlin-test-" + std::to_string(getpid()) + "-" +
            std::to_string(reinterpret_cast<std::uintptr_t>(this));
  config_ = dir_ + "/tmux.conf";
  log_ = dir_ + "/pane.raw";
  status_ = dir_ + "/pane.status";
  // The temporary stream closes at the end of this statement, so the file is complete before tmux
  // reads it. remain-on-exit keeps the dead pane, without which its status and last screen could
  // not be asked for.
  std::ofstream(config_) << "set -g remain-on-exit on\n"
                            "set -g default-terminal tmux-256color\n"
                            "set -g status off\n"
                            "set -g exit-empty off\n"
                            "set -g escape-time 0\n";
}

TmuxSession::~TmuxSession() {
  // Without a created session there is no server to stop. started_ is set before the log is
  // attached, so a start that fails after that point is still cleaned up here.
  if (started_) tmux({"kill-server"});
}

std::string TmuxSession::tmux(const std::vector<std::string> &args, int *status) {
  std::vector<std::string> argv = {QUORLIN_TMUX, "-L", socket_, "-f", config_};
  argv.insert(argv.end(), args.begin(), args.end());
  RunResult result = run(argv);
  if (status) *status = result.status;
  return result.out;
}

bool TmuxSession::start(const std::vector<std::string> &command,
                        const std::vector<std::string> &env, int cols, int rows) {
  std::vector<std::string> args = {"new-session", "-d", "-s", "main", "-x", std::to_string(cols),
                                   "-y", std::to_string(rows), "--", "/usr/bin/env", "-u", "LINES",
                                   "-u", "COLUMNS", "TERM=tmux-256color",
                                   // LeakSanitizer stops the program with ptrace
                                   // when it exits; once the pane's terminal is
                                   // gone with the server, that check can wait
                                   // for ever, spinning. The in-process tests
                                   // check for leaks.
                                   "ASAN_OPTIONS=detect_leaks=0"};
  // These entries follow the defaults on env's command line, and the later assignment of a name
  // wins, so a test can replace TERM or ASAN_OPTIONS.
  args.insert(args.end(), env.begin(), env.end());
  // After -c and the script, "sh" becomes $0 and status_ becomes $1. The wrapper shifts status_
  // away, which leaves exactly the command in "$@".
  args.insert(args.end(), {"/bin/sh", "-c", kWrapper, "sh", status_});
  args.insert(args.end(), command.begin(), command.end());
  int status = -1;
  tmux(args, &status);
  if (status != 0) return false;
  started_ = true;
  // Creates the log empty, so rawLog has a file to read and nothing remains from an earlier run.
  // The pipe below must be attached before Enter is sent, or the program's first bytes could be
  // missed.
  std::ofstream(log_).close();
  tmux({"pipe-pane", "-o", "-t", "main", "cat >> '" + log_ + "'"}, &status);
  if (status != 0) return false;
  // The start signal: the wrapper's read takes this line.
  keys({"Enter"});
  // A short program may be over before the first poll sees its pid, so a dead pane also counts as
  // started.
  return waitUntil([&] { return programPid() != 0 || deadStatus() >= 0; });
}

void TmuxSession::keys(const std::vector<std::string> &names) {
  std::vector<std::string> args = {"send-keys", "-t", "main"};
  args.insert(args.end(), names.begin(), names.end());
  tmux(args);
}

// With -l tmux looks up no key names: "Enter" arrives as five letters, not as the key.
void TmuxSession::type(const std::string &text) { tmux({"send-keys", "-t", "main", "-l", text}); }

void TmuxSession::resize(int cols, int rows) {
  tmux({"resize-window", "-t", "main", "-x", std::to_string(cols), "-y", std::to_string(rows)});
}

std::string TmuxSession::screen(bool attributes) {
  std::vector<std::string> args = {"capture-pane", "-p", "-N", "-t", "main"};
  if (attributes) args.push_back("-e");
  return tmux(args);
}

std::string TmuxSession::rawLog() const { return readFile(log_); }

int TmuxSession::programPid() {
  // The pane's own process is the wrapper shell, so the program is looked up as the first entry in
  // the kernel's list of that shell's children. An empty or unreadable list leaves pid at 0.
  const std::string shell = trimmed(tmux({"display-message", "-p", "-t", "main", "#{pane_pid}"}));
  if (shell.empty()) return 0;
  std::istringstream children(readFile("/proc/" + shell + "/task/" + shell + "/children"));
  int pid = 0;
  children >> pid;
  return pid;
}

int TmuxSession::deadStatus() {
  // The reply is "1 3" for a pane that died with status 3, and substr(2) takes the 3. If tmux has
  // no status, trimming leaves just "1" and the wrapper's file is read instead. While that file is
  // still empty the result is -1, so callers go on polling.
  const std::string dead =
      trimmed(tmux({"display-message", "-p", "-t", "main", "#{pane_dead} #{pane_dead_status}"}));
  if (dead.rfind("1", 0) != 0) return -1;
  if (dead.size() > 2) return std::stoi(dead.substr(2));
  const std::string recorded = trimmed(readFile(status_));
  return recorded.empty() ? -1 : std::stoi(recorded);
}

bool TmuxSession::waitUntil(const std::function<bool()> &ready, Duration limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The check comes before the clock, so ready runs at least once even with a limit of zero.
    if (ready()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(kPoll);
  }
}

bool TmuxSession::waitForScreen(const std::string &text, Duration limit) {
  return waitUntil([&] { return screen().find(text) != std::string::npos; }, limit);
}

bool TmuxSession::waitForRaw(const std::string &text, std::size_t from, Duration limit) {
  return waitUntil([&] { return rawLog().find(text, from) != std::string::npos; }, limit);
}

bool TmuxSession::answer(const std::string &typed, const std::string &text, Duration limit) {
  // The position is taken before typing, so the same text from an earlier answer cannot satisfy
  // the wait.
  const std::size_t before = rawLog().size();
  if (!typed.empty()) type(typed);
  keys({"Enter"});
  return waitForRaw(text, before, limit);
}

// On a time-out *status is left at -1 from the last poll.
bool TmuxSession::waitForExit(int *status, Duration limit) {
  return waitUntil(
      [&] {
        *status = deadStatus();
        return *status >= 0;
      },
      limit);
}

}  // namespace testsupport
