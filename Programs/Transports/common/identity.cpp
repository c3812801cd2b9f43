/*
 * Runs work under the real or the effective identity without changing the calling process.
 * run_in_child forks, switches the child for good and turns its exit status into the result.
 * open_as_real_user builds on it: the child opens the file and passes the descriptor back over a
 * socket pair. The ids are kept in file-level variables, filled by init_uids or by the first
 * switch.
 */
#include "Programs/Transports/common/identity.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

uid_t real_uid, effective_uid;
gid_t real_gid, effective_gid;
bool saved = false;

int become(uid_t uid, gid_t gid) {
  if (!saved) init_uids();
  // The group goes first, since after giving up a privileged user id the process could no longer
  // change its group. Setting real, effective and saved ids together leaves no way back.
  if (setresgid(gid, gid, gid) != 0) return -1;
  if (setresuid(uid, uid, uid) != 0) return -1;
  return 0;
}

int wait_status(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  // A child killed by a signal has no exit status and counts as -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// One byte on the socket, with room for one descriptor beside it.
struct DescriptorMessage {
  // msg points into the object's own members, so a copy would still point at the original; copying
  // is therefore deleted below.
  DescriptorMessage() {
    msg.msg_iov = &iov;
    msg.msg_iovlen = 1;
    msg.msg_control = control;
    msg.msg_controllen = sizeof control;
  }
  DescriptorMessage(const DescriptorMessage &) = delete;
  DescriptorMessage &operator=(const DescriptorMessage &) = delete;

  char byte = 0;
  iovec iov{&byte, 1};
  alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
  msghdr msg{};
};

int send_descriptor(int socket, int fd) {
  DescriptorMessage m;
  cmsghdr *c = CMSG_FIRSTHDR(&m.msg);
  c->cmsg_level = SOL_SOCKET;
  c->cmsg_type = SCM_RIGHTS;
  c->cmsg_len = CMSG_LEN(sizeof(int));
  memcpy(CMSG_DATA(c), &fd, sizeof fd);
  // The data byte is needed because a stream socket does not carry a descriptor without data.
  // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE.
  return sendmsg(socket, &m.msg, MSG_NOSIGNAL) == 1 ? 0 : -1;
}

int receive_descriptor(int socket) {
  DescriptorMessage m;
  ssize_t n;
  while ((n = recvmsg(socket, &m.msg, MSG_CMSG_CLOEXEC)) < 0 && errno == EINTR) {
  }
  // 0 means that the other end closed without sending anything.
  if (n != 1) return -1;
  for (cmsghdr *c = CMSG_FIRSTHDR(&m.msg); c; c = CMSG_NXTHDR(&m.msg, c)) {
    if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
      int fd;
      memcpy(&fd, CMSG_DATA(c), sizeof fd);
      return fd;
    }
  }
  return -1;
}

}  // namespace

void init_uids() {
  real_uid = getuid();
  effective_uid = geteuid();
  real_gid = getgid();
  effective_gid = getegid();
  saved = true;
}

int change_to_real_user() { return become(real_uid, real_gid); }

int change_to_effective_user() { return become(effective_uid, effective_gid); }

int run_in_child(Identity identity, const std::function<int()> &body) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    int switched = identity == Identity::real ? change_to_real_user() : change_to_effective_user();
    // 255 is reserved for a refused switch, so a body must not use it as a result of its own;
    // results have to lie in 0 to 254. _exit keeps the child from flushing stdio buffers copied
    // from the parent.
    _exit(switched == 0 ? body() : 255);
  }
  int status = wait_status(pid);
  return status == 255 ? -1 : status;
}

int open_as_real_user(const std::string &path) {
  int pair[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair) != 0) return -1;
  int status = run_in_child(Identity::real, [&] {
    close(pair[0]);
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0666);
    return fd >= 0 && send_descriptor(pair[1], fd) == 0 ? 0 : 1;
  });
  // With the parent's copy of the child's end closed, receiving cannot wait forever. The child has
  // already ended, but a descriptor it sent stays queued in the socket until it is received.
  close(pair[1]);
  int fd = status == 0 ? receive_descriptor(pair[0]) : -1;
  close(pair[0]);
  return fd;
}
