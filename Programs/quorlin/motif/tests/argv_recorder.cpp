// A stand-in for a program the client starts: it writes what it was
// started with to "<QUORLIN_TEST_ROOT>/records/<base name>.<pid>" (its ids,
// its open descriptors, then its argument vector, one word a line) and
// exits 0.
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char **argv) {
  const char *root = std::getenv("QUORLIN_TEST_ROOT");
  if (!root || argc < 1) return 2;
  std::string name = argv[0];
  name = name.substr(name.rfind('/') + 1);
  std::string descriptors;
  if (DIR *listing = opendir("/proc/self/fd")) {
    const int own = dirfd(listing);
    while (const dirent *entry = readdir(listing)) {
      if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own) continue;
      descriptors += std::string(" ") + entry->d_name;
    }
    closedir(listing);
  }
  const std::string path = std::string(root) + "/records/" + name + "." + std::to_string(getpid());
  const std::string partial = path + ".part";
  FILE *out = std::fopen(partial.c_str(), "w");
  if (!out) return 3;
  std::fprintf(out, "uid %u %u\ngid %u %u\nfds%s\n", getuid(), geteuid(), getgid(), getegid(),
               descriptors.c_str());
  for (int i = 0; i < argc; ++i) std::fprintf(out, "%s\n", argv[i]);
  std::fclose(out);
  // Whole records only: the test reads a record once it has its name.
  return std::rename(partial.c_str(), path.c_str()) == 0 ? 0 : 4;
}
