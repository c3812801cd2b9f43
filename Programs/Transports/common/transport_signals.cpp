/*
 * Gives signals and ordinary exits the same cleanup: the device link goes and O_NDELAY is cleared
 * on standard input and output. Handlers work from a copied path, exit_prog from the settings
 * themselves. setup_signals must therefore run after device_path is set.
 */
#include "Programs/Transports/common/transport_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "Programs/Transports/common/notify_settings.h"

namespace {

// A copy the handlers can read: they may use nothing but unlink, fcntl and
// _exit.
const char *link_to_remove = nullptr;

void clean_up() {
  if (link_to_remove) unlink(link_to_remove);
  // The flag belongs to the open file, which other processes may share, so it would outlast this
  // one.
  tty_ndelay(STDIN_FILENO, 0);
  tty_ndelay(STDOUT_FILENO, 0);
}

void exit_program(int) {
  clean_up();
  // exit would run exit handlers and flush stdio, which is not allowed inside a signal handler.
  _exit(0);
}

void sig_pipe(int) {
  clean_up();
  _exit(255);
}

void handle(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void setup_signals() {
  const std::string &path = notify_settings().device_path;
  // Copied here because strdup may not be called in a handler; the copy is kept until the process
  // ends.
  link_to_remove = path.empty() ? nullptr : strdup(path.c_str());
  for (int s : {SIGALRM, SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGUSR1, SIGUSR2})
    handle(s, exit_program);
  handle(SIGPIPE, sig_pipe);
}

void exit_prog(int status) {
  const std::string &path = notify_settings().device_path;
  if (!path.empty()) unlink(path.c_str());
  tty_ndelay(STDIN_FILENO, 0);
  tty_ndelay(STDOUT_FILENO, 0);
  exit(status);
}

void tty_ndelay(int fd, int on) {
  int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return;
  fcntl(fd, F_SETFL, on ? flags | O_NDELAY : flags & ~O_NDELAY);
}

void tty_raw(int fd) {
  termios modes{};
  // A descriptor that is not a terminal is left as it is.
  if (tcgetattr(fd, &modes) != 0) return;
  modes.c_iflag &= ~(IGNPAR | PARMRK | INPCK | ISTRIP | ICRNL | IXON | IXANY);
  modes.c_oflag &= ~(OPOST | ONLCR);
  modes.c_lflag &= ~(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL);
  modes.c_cc[VMIN] = 1;
  tcsetattr(fd, TCSANOW, &modes);
}
