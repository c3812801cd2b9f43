// The records are read as the C library lays them out (struct utmpx); only
// logins (USER_PROCESS) name a user's terminal.
#include "Programs/Transports/common/login_records.h"

#include <fcntl.h>
#include <unistd.h>
#include <utmpx.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "common_libraries/paths/paths.h"

namespace {

constexpr std::string_view kConsole = "console";

std::string_view field(const char *bytes, size_t size) { return {bytes, strnlen(bytes, size)}; }

// A line names a terminal under /dev/: nothing absolute and no way up.
bool terminal_line(std::string_view line) {
  if (line.empty() || line.front() == '/') return false;
  size_t start = 0;
  while (start <= line.size()) {
    size_t end = line.find('/', start);
    if (end == std::string_view::npos) end = line.size();
    if (line.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> find_users_line(const std::string &user) {
  int fd = open(paths::fixed_path("/var/run/utmp").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string taken;
  bool found = false;
  utmpx record;
  for (;;) {
    ssize_t n = read(fd, &record, sizeof record);
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof record)) break;
    if (record.ut_type != USER_PROCESS || field(record.ut_user, sizeof record.ut_user) != user)
      continue;
    std::string_view line = field(record.ut_line, sizeof record.ut_line);
    if (!found) {
      taken = line;
      found = true;
      continue;
    }
    if (taken != kConsole || line == kConsole) break;
    if (line < kConsole) taken = line;
  }
  close(fd);
  if (!found || !terminal_line(taken)) return std::string();
  return paths::fixed_path("/dev/") + taken;
}
