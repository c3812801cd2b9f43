// A private world for the notification library's tests, inside one TempRoot:
// "/dev/pts" linked to the real one so that users' terminals are test ptys, a
// pty of the test's own as "/dev/console", a fake sendmail that records each
// call, and login records written in the C library's layout.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_root.h"
#include "tests/support/transport_testkit.h"

namespace transport_test {

struct LoginRecord {
  std::string type;  // "user" (a login), "dead", "login" or "boot"
  std::string user;
  std::string line;  // "pts/3", "console"
};

struct MailCall {
  std::vector<std::string> args;
  std::string message;
};

class NotifyWorld {
 public:
  NotifyWorld();

  void write_logins(const std::vector<LoginRecord> &records) const;
  std::vector<MailCall> mails() const;
  // This machine's node name, the host part of local addresses.
  static std::string nodename();
  // The utmp line of a pty ("pts/N").
  static std::string line_of(const Pty &pty);

  testsupport::TempRoot root;
  Pty console;

 private:
  std::string mail_dir_;
};

}  // namespace transport_test
