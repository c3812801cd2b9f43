#include "Programs/quorlin/core/child_launcher.h"

#include <grp.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>

namespace {

constexpr const char *kNoFork = "Could not fork a child process.\n";

// The client may run set-user-id: what it starts runs as the user.
bool dropRaisedIds() {
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (geteuid() == 0 && uid != 0 && setgroups(1, &gid) != 0) return false;
  if (setresgid(gid, gid, gid) != 0) return false;
  return setresuid(uid, uid, uid) == 0;
}

// Leaves the standard descriptors only: the X connection, the protocol
// socket and whatever else the client holds stay with the client.
void closeOtherDescriptors() {
#ifdef SYS_close_range
  if (syscall(SYS_close_range, 3U, UINT_MAX, 0U) == 0) return;
#endif
  const long limit = sysconf(_SC_OPEN_MAX);
  for (long fd = 3; fd < (limit > 0 ? limit : 1024); ++fd) close(static_cast<int>(fd));
}

[[noreturn]] void runProgram(const ChildProgram &program) {
  std::vector<char *> argv;
  for (const std::string &word : program.words) argv.push_back(const_cast<char *>(word.c_str()));
  argv.push_back(nullptr);
  closeOtherDescriptors();
  if (!program.notice.empty()) {
    fputs(program.notice.c_str(), stdout);
    fflush(stdout);
  }
  if (dropRaisedIds() && !argv.empty() && argv[0]) execv(argv[0], argv.data());
  if (program.failed) program.failed();
  fflush(stdout);
  fflush(stderr);
  // Not exit: the client's atexit handlers and its X clean-up stay its own.
  _exit(program.failStatus);
}

}  // namespace

bool launchDetached(const ChildProgram &program) {
  // Nothing the client buffered may be written twice by the children.
  fflush(nullptr);
  const pid_t middle = fork();
  if (middle < 0) {
    fputs(kNoFork, stderr);
    return false;
  }
  if (middle == 0) {
    const pid_t grandchild = fork();
    if (grandchild < 0) fputs(kNoFork, stderr);
    if (grandchild != 0) _exit(0);
    runProgram(program);
  }
  int status = 0;
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}
