// A character screen for the unit tests: the terminal layer set up from a
// terminfo description at a chosen size, its output caught in a string, and
// the client's side of the hooks played by this fixture.
#pragma once

#include <gtest/gtest.h>

#include <string>

struct NodePtr;

namespace chartest {

// tmux-256color's strings for the capabilities the layer writes.
inline constexpr const char *kClear = "\x1b[H\x1b[J";
inline constexpr const char *kHome = "\x1b[H";
inline constexpr const char *kBel = "\a";
inline constexpr const char *kRmul = "\x1b[24m";
inline constexpr const char *kSgr0 = "\x1b[m\x0f";
inline constexpr const char *kRev = "\x1b[7m";
inline constexpr const char *kBlink = "\x1b[5m";
inline constexpr const char *kSmul = "\x1b[4m";

// What the client would answer through the hooks.
struct ClientSide {
  std::string about;
  NodePtr *top = nullptr;
  int titleWidth = 0;
  int labelWidth = 0;
  int allStatic = 0;
  std::string drawn;  // "help", "top" or "printers" for each redraw asked for
};

class Screen : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // A new terminal: setupCharWindow with TERM and the size given, then an
  // empty output.
  void useTerminal(const char *term, int cols, int lines);
  // The output so far, cleared.
  std::string take();

  ClientSide client;
  std::string out;
};

// The text repeated up to n characters: "abcabca".
std::string filled(const std::string &pattern, int n);

}  // namespace chartest
