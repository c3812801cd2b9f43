// A stand-in for netscout's answer mode, for the client's tests: it logs how
// it was run, then does what the test asked in the file "behaviour" of its
// directory in the test's root ($QUORLIN_TEST_ROOT/var/netscout-standin):
//   type N     writes "N\n" into the answer file (the last argument)
//   text T     writes T as it stands
//   nothing    creates the file and writes nothing, as when nothing answers
//   hang       never ends (the client must kill it)
//   fail       exits with status 2, writing nothing, as without the MIB file
// The log "calls.log" gets one line per run: the process id, the mode of the
// answer file's directory in octal, then every argument from argv[0] on,
// each field after a 0x1f byte.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string standinDir() {
  const char *root = std::getenv("QUORLIN_TEST_ROOT");
  return std::string(root ? root : "") + "/var/netscout-standin";
}

unsigned directoryMode(const std::string &file) {
  const size_t slash = file.rfind('/');
  struct stat info {};
  if (slash == std::string::npos || stat(file.substr(0, slash).c_str(), &info) != 0) return 0;
  return info.st_mode & 07777;
}

}  // namespace

int main(int argc, char **argv) {
  const std::string file = argc > 1 ? argv[argc - 1] : "";
  {
    std::ofstream log(standinDir() + "/calls.log", std::ios::app);
    char mode[16];
    std::snprintf(mode, sizeof mode, "%o", directoryMode(file));
    log << getpid() << '\x1f' << mode;
    for (int i = 0; i < argc; ++i) log << '\x1f' << argv[i];
    log << '\n';
  }
  std::ifstream control(standinDir() + "/behaviour");
  std::string word;
  control >> word;
  std::string rest;
  std::getline(control >> std::ws, rest, '\0');
  if (word == "hang")
    for (;;) pause();
  if (word == "fail") return 2;
  std::ofstream out(file, std::ios::trunc);
  if (word == "type") out << std::stoi(rest) << '\n';
  if (word == "text") out << rest;
  return 0;
}
