// The argument vector the X toolkit parses at start-up. The toolkit takes
// any unique abbreviation of its own options, so a tool's "-d dev1" would
// name a display, mkbootp's "-g" set the geometry and lsztkprt's "-i" start
// it iconic: the toolkit gets a private copy in which every argument that
// abbreviates one of its options is masked. Options written in full
// ("-display :1", "-xrm ...") reach it; the tool's own vector is never
// handed over, so it keeps all its arguments.
#pragma once

#include <string>
#include <vector>

class ToolkitArguments {
 public:
  ToolkitArguments(int argc, char **argv);
  ToolkitArguments(const ToolkitArguments &) = delete;
  ToolkitArguments &operator=(const ToolkitArguments &) = delete;

  // The count and vector for the toolkit, which may change both.
  int *argc() { return &argc_; }
  char **argv() { return vector_.data(); }

  // True for an argument the toolkit would take as an abbreviation of one of
  // its options: a proper prefix of an option's name that names no option
  // in full.
  static bool abbreviatesToolkitOption(const std::string &argument);

 private:
  std::vector<std::string> texts_;
  std::vector<char *> vector_;
  int argc_ = 0;
};
