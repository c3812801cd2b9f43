// A private root for the option listers: the compiled printer descriptions
// with their texts, a grep to find description lines, an empty catalogue so
// that the built-in texts are used without a warning, and the queues a test
// writes.
#pragma once

#include <string>
#include <vector>

#include "tests/support/temp_root.h"

namespace lister_test {

// The descriptions installed: the system's two samples and the plotter.
inline const char *const kDescriptions[] = {"laser_ps_pcl", "dotmatrix_escp", "plotter_ppds_gl"};

class ListerRoot {
 public:
  ListerRoot();

  // Writes the virtual queue file of queue.
  void queue(const std::string &name, const std::string &settings) const;
  // Runs "optlist" or "deskopts" with args.
  testsupport::RunResult run(const std::string &program, std::vector<std::string> args) const;
  // Where deskopts writes for this user.
  std::string option_file() const;
  // Re-rooted paths of a description's files.
  std::string binary(const std::string &name) const;
  std::string text(const std::string &name) const;
  std::string grep() const;

  testsupport::TempRoot root;
};

}  // namespace lister_test
