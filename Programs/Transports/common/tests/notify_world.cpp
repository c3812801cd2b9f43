/*
 * Builds a root directory in which mail, terminals and login records belong to the test, and reads
 * back what was mailed. The constructor must run first: it makes the links, the mail directory and
 * a script in sendmail's place. After that write_logins fills the utmp file through a Python
 * helper, and mails turns the numbered files in mail_dir_ into calls.
 */
#include "Programs/Transports/common/tests/notify_world.h"

#include <sys/stat.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace transport_test {

NotifyWorld::NotifyWorld() {
  install_empty_catalogue(root);
  fs::create_directories(root.path("/dev"));
  fs::create_directory_symlink("/dev/pts", root.path("/dev/pts"));
  fs::create_symlink(console.slave_path(), root.path("/dev/console"));
  console.make_raw();
  mail_dir_ = root.path("/tmp/mail");
  fs::create_directories(mail_dir_);
  std::string sendmail =
      root.write("/usr/lib/sendmail", "#!/bin/sh\nexec '" QUORLIN_PYTHON "' '" QUORLIN_SOURCE_DIR
                                      "/tests/support/fake_sendmail.py' '" +
                                          mail_dir_ + "' \"$@\"\n");
  chmod(sendmail.c_str(), 0755);
}

void NotifyWorld::write_logins(const std::vector<LoginRecord> &records) const {
  fs::create_directories(root.path("/var/run"));
  std::vector<std::string> argv = {
      QUORLIN_PYTHON, QUORLIN_SOURCE_DIR "/Programs/Transports/common/tests/write_utmp.py",
      root.path("/var/run/utmp")};
  // One argument for each record, such as "user:bob:pts/3".
  for (const LoginRecord &r : records) argv.push_back(r.type + ":" + r.user + ":" + r.line);
  testsupport::RunResult result = testsupport::run(argv);
  if (result.status != 0) throw std::runtime_error("write_utmp.py failed: " + result.err);
}

std::vector<MailCall> NotifyWorld::mails() const {
  std::vector<MailCall> calls;
  // The first missing N.args ends the scan, so calls must be numbered from 0 without gaps.
  for (int n = 0;; ++n) {
    std::string base = mail_dir_ + "/" + std::to_string(n);
    if (!fs::exists(base + ".args")) break;
    MailCall call;
    std::string args = testsupport::TempRoot::read(base + ".args");
    // A NUL ends each argument, the last one too: "-t\0bob\0" gives "-t" and "bob".
    for (size_t start = 0; start < args.size();) {
      size_t end = args.find('\0', start);
      call.args.push_back(args.substr(start, end - start));
      start = end + 1;
    }
    call.message = testsupport::TempRoot::read(base + ".stdin");
    calls.push_back(call);
  }
  return calls;
}

std::string NotifyWorld::nodename() {
  utsname names{};
  uname(&names);
  return names.nodename;
}

// Drops the five characters of "/dev/", so "/dev/pts/3" becomes "pts/3".
std::string NotifyWorld::line_of(const Pty &pty) { return pty.slave_path().substr(5); }

}  // namespace transport_test
