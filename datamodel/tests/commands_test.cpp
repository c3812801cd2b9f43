// Commands run without a shell, with their output collected.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "datamodel/commands.h"
#include "tests/support/temp_root.h"

namespace {

// A stand-in program that shows each argument it receives on a line of its
// own, then behaves as its first argument asks.
constexpr const char *kEcho =
    "#!/bin/sh\n"
    "for a in \"$@\"; do echo \"[$a]\"; done\n"
    "case \"$1\" in\n"
    "  fail) exit 3 ;;\n"
    "  stderr) echo to-stderr >&2 ;;\n"
    "  long) head -c 2000 /dev/zero | tr '\\0' x; echo ;;\n"
    "  kill) kill -9 $$ ;;\n"
    "esac\n"
    "exit 0\n";

// Each test owns at most one result array at a time: run frees the last one before it starts a
// command, and TearDown frees whatever is left. That lets a test run several commands in a row and
// read lines after each.
class Commands : public ::testing::Test {
 protected:
  void SetUp() override {
    program_ = root_.write("/bin/echo-args", kEcho);
    chmod(program_.c_str(), 0755);
  }
  void TearDown() override { darray_free(&output_); }

  // Copies the array into strings that compare easily. A null array gives an empty vector, so a
  // command that set no output shows up as a failed comparison and not as a crash.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    for (int i = 0; output_ && i < output_->count; ++i) out.push_back(output_->items[i]);
    return out;
  }
  // Puts the program in front, so words[0] reaches the script as $1. The words are taken by value
  // because argv points into them, and the insert has to come before those pointers are taken,
  // since it may move the strings.
  int run(std::vector<std::string> words, CommandStatus *status = nullptr) {
    words.insert(words.begin(), program_);
    std::vector<char *> argv;
    for (std::string &w : words) argv.push_back(w.data());
    // No count is passed, so a null pointer marks the end of the arguments.
    argv.push_back(nullptr);
    darray_free(&output_);
    return run_command_status(argv.data(), &output_, status);
  }

  testsupport::TempRoot root_;
  std::string program_;
  darray *output_ = nullptr;
};

TEST_F(Commands, ExitStatusAndOutputLines) {
  EXPECT_EQ(run({"ok", "b"}), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"[ok]\n", "[b]\n"}));
  CommandStatus status;
  // The script's exit 3 comes back as -1; the 3 itself is found only in the status.
  EXPECT_EQ(run({"fail"}, &status), -1);
  EXPECT_EQ(status.exitStatus, 3);
  EXPECT_EQ(status.started, 1);
  EXPECT_EQ(lines(), (std::vector<std::string>{"[fail]\n"}));
}

TEST_F(Commands, StandardErrorJoinsTheOutput) {
  EXPECT_EQ(run({"stderr"}), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"[stderr]\n", "to-stderr\n"}));
}

TEST_F(Commands, LongLinesArriveInPieces) {
  EXPECT_EQ(run({"long"}), 0);
  auto got = lines();
  ASSERT_EQ(got.size(), 3u);
  // The line is 2000 x's and a line end, 2001 bytes in all: a piece of 1023, then 977 and the line
  // end.
  EXPECT_EQ(got[1], std::string(1023, 'x'));
  EXPECT_EQ(got[2], std::string(977, 'x') + "\n");
}

TEST_F(Commands, SignalDeathIsAFailure) {
  CommandStatus status;
  EXPECT_EQ(run({"kill"}, &status), -1);
  EXPECT_EQ(status.signal, SIGKILL);
}

TEST_F(Commands, MissingProgramGivesAnEmptyArray) {
  // The argument array holds char *, so the path is a writable array and not a literal.
  char missing[] = "/nonexistent/program";
  char *words[] = {missing, nullptr};
  CommandStatus status;
  EXPECT_EQ(run_command_status(words, &output_, &status), -1);
  // An array is set even though nothing ran, and started tells this failure from a program that
  // ran and exited non-zero.
  ASSERT_NE(output_, nullptr);
  EXPECT_EQ(output_->count, 0);
  EXPECT_EQ(status.started, 0);
}

TEST_F(Commands, ArgumentsAreNeverInterpreted) {
  std::string marker = root_.path("/tmp/marker");
  // A shell would create the marker through either substitution, split at the semicolon and expand
  // the star. Here the word comes back whole.
  std::string hostile = "$(touch " + marker + "); `touch " + marker + "` ; *";
  EXPECT_EQ(run({hostile}), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"[" + hostile + "]\n"}));
  EXPECT_NE(access(marker.c_str(), F_OK), 0);
}

TEST_F(Commands, StatusIsReadWhileChildSignalsAreIgnored) {
  struct sigaction ignore = {};
  struct sigaction saved = {};
  ignore.sa_handler = SIG_IGN;
  // While SIGCHLD is ignored, the system discards the status of finished children, so the call has
  // to arrange for one to be kept. Otherwise fail and ok could not be told apart.
  sigaction(SIGCHLD, &ignore, &saved);
  EXPECT_EQ(run({"fail"}), -1);
  EXPECT_EQ(run({"ok"}), 0);
  struct sigaction now = {};
  sigaction(SIGCHLD, nullptr, &now);
  // The caller's own setting must be back in place once the runs are over.
  EXPECT_EQ(now.sa_handler, SIG_IGN);
  sigaction(SIGCHLD, &saved, nullptr);
}

TEST_F(Commands, FormattedWordsTable) {
  struct Case {
    const char *format;
    std::vector<const char *> arguments;
    std::vector<std::string> shown;
  };
  // Quotes and blanks divide words only when they stand in the format: "queue one" stays a single
  // word and quotes within an argument are kept. A %d yields nothing and takes no argument, and %%
  // disappears.
  const Case cases[] = {
      {"%s -p %s", {"queue one"}, {"[-p]\n", "[queue one]\n"}},
      {"%s -p%s", {"\"quoted\" 'x'"}, {"[-p\"quoted\" 'x']\n"}},
      {"%s %d-x %s", {"A"}, {"[-x]\n", "[A]\n"}},
      {"%s \"two words\"  last", {}, {"[two words]\n", "[last]\n"}},
      {"%s a%%b", {}, {"[ab]\n"}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.format);
    darray_free(&output_);
    int status;
    // A variable argument list cannot be built from a vector, so each length has its own call. The
    // default branch passes one argument only, and a row with more needs a new case.
    switch (c.arguments.size()) {
      case 0:
        status = srun_command(c.format, program_.c_str(), &output_);
        break;
      default:
        status = srun_command(c.format, program_.c_str(), c.arguments[0], &output_);
        break;
    }
    EXPECT_EQ(status, 0);
    EXPECT_EQ(lines(), c.shown);
  }
}

TEST_F(Commands, OverlongCommandIsNotRun) {
  std::string big(1100, 'a');
  EXPECT_EQ(srun_command("%s %s", program_.c_str(), big.c_str(), &output_), -1);
  ASSERT_NE(output_, nullptr);
  EXPECT_EQ(output_->count, 0);
}

}  // namespace
