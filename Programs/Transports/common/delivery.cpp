/*
 * Brings lists of report lines to people, on a terminal where possible and otherwise by mail.
 * write_message chooses the way: an empty address goes to the console, a local user to write_user,
 * and whatever write_user cannot deliver to mail_message. Terminal output is done in a child
 * through run_in_child, whose exit status tells write_user whether it worked. Mail is piped into a
 * mail program that send_mail starts and waits for, so the caller is held until that program ends.
 */
#include "Programs/Transports/common/delivery.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "Programs/Transports/common/identity.h"
#include "Programs/Transports/common/info_log.h"
#include "Programs/Transports/common/login_records.h"
#include "Programs/Transports/common/notify_settings.h"
#include "Programs/Transports/common/report_text.h"
#include "common_libraries/paths/paths.h"

namespace {

// Nothing is put between the items, so they must bring their own line ends.
std::string joined(const darray *lines) {
  std::string text;
  for (int i = 0; i < lines->count; ++i) text += lines->items[i];
  return text;
}

bool write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// The comparison is exact: a short name does not match the same host's full domain name. A failing
// uname counts as another node, which sends the report by mail.
bool is_this_node(std::string_view host) {
  utsname names;
  return uname(&names) == 0 && host == names.nodename;
}

// A mail address goes to sendmail as its only argument: a leading "-" would
// make it an option, and blanks or control characters are no address.
bool mailable(std::string_view address) {
  if (address.empty() || address.front() == '-') return false;
  for (unsigned char c : address)
    if (c <= ' ' || c == 127) return false;
  return true;
}

// A line of a lone "." would end the message early; it goes as "..".
std::string dot_stuffed(std::string_view body) {
  std::string out;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('\n', start);
    // A slice keeps its line end, and the last one may lack it, hence the two forms tested below.
    // "a\n.\nb" becomes "a\n..\nb", while a line ".x" stays as it is.
    size_t stop = end == std::string_view::npos ? body.size() : end + 1;
    std::string_view line = body.substr(start, stop - start);
    if (line == "." || line == ".\n") out += '.';
    out += line;
    start = stop;
  }
  return out;
}

std::string first_line(const darray *lines) {
  std::string_view first = lines->count > 0 ? lines->items[0] : "";
  // The text becomes the subject header, where a line end would start another header. An empty
  // list gives an empty subject.
  return std::string(first.substr(0, first.find('\n')));
}

// Writes to the mail program with SIGPIPE held back: a mail program that
// ends early must not end the transport.
void write_ignoring_pipe(int fd, std::string_view text) {
  sigset_t pipe_signal, previous;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigprocmask(SIG_BLOCK, &pipe_signal, &previous);
  bool broken = !write_all(fd, text) && errno == EPIPE;
  // The failed write left SIGPIPE pending. It is taken off here with a zero timeout, because
  // restoring the old mask would otherwise deliver it and could end the process.
  if (broken) {
    timespec none{0, 0};
    sigtimedwait(&pipe_signal, nullptr, &none);
  }
  sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void send_mail(const std::string &program, const std::string &address, const std::string &subject,
               const darray *lines) {
  if (!mailable(address)) {
    transport_trace("Mail to %s not sent: not a mail address\n", address.c_str());
    return;
  }
  int input[2];
  // Close-on-exec keeps the pipe's write end out of the mail program, which would otherwise hold
  // its own input open and wait forever for the end. The copies made by dup2 do not carry the
  // flag, so descriptors 0 to 2 survive the exec.
  if (pipe2(input, O_CLOEXEC) != 0) return;
  pid_t pid = fork();
  if (pid < 0) {
    close(input[0]);
    close(input[1]);
    return;
  }
  if (pid == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(input[0], 0);
    dup2(null, 1);
    dup2(null, 2);
    // The program is started without a shell, so characters in the address have no special effect.
    const char *argv[] = {program.c_str(), address.c_str(), nullptr};
    execv(program.c_str(), const_cast<char **>(argv));
    _exit(127);
  }
  // With the parent's read end closed, writing to a mail program that has ended fails with EPIPE
  // instead of filling the pipe and blocking.
  close(input[0]);
  std::string message = "subject: " + subject + "\n";
  const std::string &from = notify_settings().printer_name;
  if (!from.empty()) message += "from: " + from + "\n";
  // The empty line ends the headers; what follows is the body.
  message += "\n";
  message += dot_stuffed(joined(lines));
  message += "\n.\n";
  write_ignoring_pipe(input[1], message);
  // Must come before waitpid: the mail program may read until end of input, and both processes
  // would then wait for each other.
  close(input[1]);
  int status;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

void write_message(const std::string &address, const darray *lines) {
  if (address.empty()) {
    write_console(lines);
    return;
  }
  size_t at = address.find('@');
  if (at != std::string::npos) {
    // The node is tested first, so a user of the same name on this machine does not get a report
    // meant for another host. For "ann@pc1" on node pc1 the terminal of "ann" is tried, and mail
    // goes to the full address if that fails.
    if (!is_this_node(std::string_view(address).substr(at + 1)) ||
        write_user(address.substr(0, at), lines) == -1)
      mail_message(address, lines);
    return;
  }
  if (write_user(address, lines) == -1) mail_message(address, lines);
}

void mail_message(const std::string &address, const darray *lines) {
  transport_trace("Mail to %s\n", address.c_str());
  if (address.empty()) {
    write_console(lines);
    return;
  }
  send_mail(paths::fixed_path("/usr/lib/sendmail"), address, first_line(lines), lines);
}

void error_mail(const char *mail_program, const char *address, const char *subject,
                const char *text) {
  MessageLines lines;
  lines.add(text);
  // Calls send_mail directly, so an empty address does not go to the console here; it is only
  // traced as unsent.
  send_mail(mail_program, address, subject, lines.get());
}

int write_user(const std::string &user, const darray *lines) {
  std::optional<std::string> terminal = find_users_line(user);
  if (!terminal || terminal->empty()) return -1;
  const std::string text = "\a\n" + joined(lines) + "\n<EOT>\n";
  int status = run_in_child(Identity::effective, [&] {
    // Never the controlling terminal, never through a link put in its place.
    int fd = open(terminal->c_str(), O_WRONLY | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return 1;
    // isatty keeps the text out of anything that is not a terminal. Each failure in the child ends
    // as -1 from write_user, which write_message answers with mail.
    bool written = isatty(fd) && write_all(fd, text);
    close(fd);
    return written ? 0 : 1;
  });
  return status == 0 ? 0 : -1;
}

void write_console(const darray *lines) { write_device(paths::fixed_path("/dev/console"), lines); }

void write_device(const std::string &path, const darray *lines) {
  const std::string text = "\n\a" + joined(lines) + "\n";
  run_in_child(Identity::effective, [&] {
    int fd = open(path.c_str(), O_WRONLY | O_APPEND | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return 1;
    termios saved{};
    bool terminal = tcgetattr(fd, &saved) == 0;
    if (terminal) {
      termios translating = saved;
      // ONLCR sends a line end as carriage return and line feed, and takes effect only with OPOST.
      // A device that is no terminal is written without this change.
      translating.c_oflag |= OPOST | ONLCR;
      tcsetattr(fd, TCSANOW, &translating);
    }
    write_all(fd, text);
    // TCSADRAIN waits until the text has gone out; restoring at once could change the translation
    // for output still queued.
    if (terminal) tcsetattr(fd, TCSADRAIN, &saved);
    close(fd);
    return 0;
  });
}
