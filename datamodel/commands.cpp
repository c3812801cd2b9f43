// Commands run directly (fork and exec with an argument vector, never a
// shell), their standard error joined to their output, which is collected
// line by line.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "datamodel/commands.h"

namespace {

// Output lines longer than this arrive in pieces.
constexpr int kLineSize = 1024;
// All words of an srun_command together.
constexpr size_t kMostWordCharacters = 1023;

// The child's status is needed even where the program ignores SIGCHLD
// (ignored children are reaped by the system and cannot be waited for).
class ChildSignalDefault {
 public:
  ChildSignalDefault() {
    struct sigaction deflt = {};
    deflt.sa_handler = SIG_DFL;
    sigemptyset(&deflt.sa_mask);
    sigaction(SIGCHLD, &deflt, &saved_);
  }
  ~ChildSignalDefault() { sigaction(SIGCHLD, &saved_, nullptr); }
  ChildSignalDefault(const ChildSignalDefault &) = delete;
  ChildSignalDefault &operator=(const ChildSignalDefault &) = delete;

 private:
  struct sigaction saved_ = {};
};

[[noreturn]] void execChild(char **words, int outputFd, int errorFd) {
  dup2(outputFd, STDOUT_FILENO);
  dup2(outputFd, STDERR_FILENO);
  if (outputFd > STDERR_FILENO) close(outputFd);
  execv(words[0], words);
  int failure = errno;
  ssize_t ignored = write(errorFd, &failure, sizeof failure);
  (void)ignored;
  _exit(127);
}

void collectLines(int fd, darray *output) {
  FILE *stream = fdopen(fd, "r");
  if (!stream) {
    close(fd);
    return;
  }
  char line[kLineSize];
  while (std::fgets(line, sizeof line, stream)) darray_add(output, line);
  std::fclose(stream);
}

// Whether the exec in the child failed: the child writes its errno on a
// pipe that a successful exec closes.
bool execFailed(int fd) {
  int failure = 0;
  ssize_t n;
  do n = read(fd, &failure, sizeof failure);
  while (n < 0 && errno == EINTR);
  close(fd);
  return n == static_cast<ssize_t>(sizeof failure);
}

}  // namespace

int run_command_status(char **words, darray **output, CommandStatus *status) {
  CommandStatus result = {};
  *output = nullptr;
  darray_new(output);
  if (status) *status = result;
  if (!words || !words[0] || !*output) return -1;

  int outputPipe[2];
  int errorPipe[2];
  if (pipe2(outputPipe, O_CLOEXEC) != 0) return -1;
  if (pipe2(errorPipe, O_CLOEXEC) != 0) {
    close(outputPipe[0]);
    close(outputPipe[1]);
    return -1;
  }
  ChildSignalDefault childSignal;
  pid_t child = fork();
  if (child == 0) execChild(words, outputPipe[1], errorPipe[1]);
  close(outputPipe[1]);
  close(errorPipe[1]);
  if (child < 0) {
    close(outputPipe[0]);
    close(errorPipe[0]);
    return -1;
  }
  collectLines(outputPipe[0], *output);
  bool notStarted = execFailed(errorPipe[0]);
  int wstatus = 0;
  pid_t waited;
  do waited = waitpid(child, &wstatus, 0);
  while (waited < 0 && errno == EINTR);

  result.started = notStarted ? 0 : 1;
  if (waited == child && WIFEXITED(wstatus)) result.exitStatus = WEXITSTATUS(wstatus);
  if (waited == child && WIFSIGNALED(wstatus)) result.signal = WTERMSIG(wstatus);
  if (status) *status = result;
  bool succeeded =
      result.started && waited == child && WIFEXITED(wstatus) && result.exitStatus == 0;
  return succeeded ? 0 : -1;
}

int run_command(char **words, darray **output) {
  return run_command_status(words, output, nullptr);
}

int srun_command(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vector<std::string> words;
  std::string word;
  bool inWord = false;
  bool quoted = false;
  size_t characters = 0;
  for (const char *p = format ? format : ""; *p; ++p) {
    if (*p == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (*p == ' ' && !quoted) {
      if (inWord) words.push_back(std::move(word));
      word.clear();
      inWord = false;
    } else if (*p == '%') {
      inWord = true;
      if (!p[1]) break;
      if (p[1] == 's') {
        const char *argument = va_arg(args, const char *);
        if (argument) word += argument;
      }
      ++p;
    } else {
      word += *p;
      inWord = true;
    }
  }
  if (inWord) words.push_back(std::move(word));
  darray **output = va_arg(args, darray **);
  va_end(args);

  std::vector<char *> argv;
  for (std::string &w : words) {
    characters += w.size();
    argv.push_back(w.data());
  }
  argv.push_back(nullptr);
  if (characters > kMostWordCharacters) {
    *output = nullptr;
    darray_new(output);
    return -1;
  }
  return run_command(argv.data(), output);
}
