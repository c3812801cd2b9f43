// The flag functions and the options every tool shares.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/programs.h"
#include "Programs/quorlin/core/shared_options.h"
#include "common_libraries/trace/trace_switch.h"
#include "datamodel/memory.h"
#include "protocol/qn_engine.h"
#include "tests/support/in_child.h"
#include "tests/support/temp_root.h"

namespace {

// An argument vector the flag functions may change, ended by a null pointer.
struct Args {
  // The strings in words_ own the characters and argv points into them, so an Args must not be
  // copied: the copy's argv would still point into the first object's strings. argc leaves out the
  // closing null pointer, as in main.
  explicit Args(std::vector<std::string> words) : words_(std::move(words)) {
    for (std::string &w : words_) argv.push_back(w.data());
    argv.push_back(nullptr);
    argc = static_cast<int>(words_.size());
  }
  // Reads argv up to argc, not words_, so it shows what the flag functions left. When argv[argc]
  // is not null it adds " (not ended)", so a comparison with this text also checks that the
  // closing null moved down with the words.
  std::string joined() const {
    std::string text;
    for (int i = 0; i < argc; ++i) text += (i ? " " : "") + std::string(argv[i]);
    return argv[argc] == nullptr ? text : text + " (not ended)";
  }
  std::vector<std::string> words_;
  std::vector<char *> argv;
  int argc;
};

TEST(FindFlag, MatchesArgumentsThatBeginWithTheFlag) {
  struct Case {
    const char *label;
    std::vector<std::string> args;
    const char *flag;
    // An index into argv, or -1 when nothing matches. The argument has to begin with the whole
    // flag, not the reverse: "-display" matches "-d", but "-d" does not match "-display".
    int expected;
  } cases[] = {
      {"a prefix matches", {"p", "-display", ":0"}, "-d", 1},
      {"-p finds -par", {"p", "x", "-par"}, "-p", 2},
      {"shorter argument", {"p", "-d"}, "-display", -1},
      {"empty arguments never match", {"p", "", "-q"}, "-q", 2},
      {"the program name is not searched", {"-d"}, "-d", -1},
      {"the first of two", {"p", "-S", "a", "-S", "b"}, "-S", 1},
      {"missing", {"p", "-q"}, "-d", -1},
  };
  for (const Case &c : cases) {
    Args a(c.args);
    EXPECT_EQ(findFlag(a.argc, a.argv.data(), c.flag), c.expected) << c.label;
  }
  // With a count of 0 the vector must not be read at all, so a null one is accepted.
  EXPECT_EQ(findFlag(0, nullptr, "-d"), -1);
}

TEST(GetArgument, TakesTheValueAndRemovesWhatItUsed) {
  struct Case {
    const char *label;
    std::vector<std::string> args;
    const char *flag;
    const char *value;  // null for none
    // The joined() text after getArgument. A flag is removed even when it yields no value: "p -S
    // -C" becomes "p -C" and the value is null.
    const char *left;
  } cases[] = {
      {"value in the next argument", {"p", "-S", "host", "-q", "x"}, "-S", "host", "p -q x"},
      {"attached value", {"p", "-Shost", "x"}, "-S", "host", "p x"},
      {"next begins with -", {"p", "-S", "-C"}, "-S", nullptr, "p -C"},
      {"last argument", {"p", "-q", "-S"}, "-S", nullptr, "p -q"},
      {"missing flag", {"p", "-q", "x"}, "-S", nullptr, "p -q x"},
      {"a following word goes too", {"p", "-nocache", "word", "-C"}, "-nocache", "word", "p -C"},
      {"prefix rule", {"p", "-display", ":0"}, "-d", "isplay", "p :0"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.label);
    Args a(c.args);
    const std::string before = a.joined();
    // The look without shifting must come first, while the flag is still there; the check after it
    // proves that the vector was left as it was. The two results are freed separately below, so
    // neither may share the other's memory.
    char *peek = getArgumentNoShift(a.argc, a.argv.data(), c.flag);
    EXPECT_EQ(a.joined(), before);
    char *value = getArgument(&a.argc, a.argv.data(), c.flag);
    // EXPECT_STREQ takes two null pointers as equal and a null as different from "", so the rows
    // without a value demand a real null, not an empty string.
    EXPECT_STREQ(value, c.value);
    EXPECT_STREQ(peek, c.value);
    EXPECT_EQ(a.joined(), c.left);
    Free(value);
    Free(peek);
  }
}

TEST(ShiftArguments, RemovesAtTheIndexAndStopsAtTheEnd) {
  Args a({"p", "a", "b", "c", "d"});
  shiftArguments(&a.argc, a.argv.data(), 1, 2);
  EXPECT_EQ(a.joined(), "p c d");
  // Five arguments are asked for at index 2, but just "d" is there, so the count is cut to what is
  // left. The next call starts at index 3, past the two that remain, and changes nothing.
  shiftArguments(&a.argc, a.argv.data(), 2, 5);
  EXPECT_EQ(a.joined(), "p c");
  shiftArguments(&a.argc, a.argv.data(), 3, 1);
  EXPECT_EQ(a.joined(), "p c");
}

TEST(SharedOptions, DebugValueGivesMaskAndFile) {
  struct Case {
    const char *value;
    // -1 when no level was given, which "f:" with nothing after the colon also yields; ":8" gives
    // a level without a file and leaves the file as "-".
    int mask;
    const char *file;
  } cases[] = {
      {nullptr, -1, "-"}, {"f:8", 8, "f"}, {":8", 8, "-"}, {"f", -1, "f"}, {"f:", -1, "f"},
  };
  for (const Case &c : cases) {
    const DebugRequest request = parseDebugValue(c.value);
    EXPECT_EQ(request.mask, c.mask) << (c.value ? c.value : "none");
    EXPECT_EQ(request.file, c.file) << (c.value ? c.value : "none");
  }
}

TEST(SharedOptions, TheToolsParserSeesItsOwnArgumentsOnly) {
  testsupport::TempRoot root;
  const std::string trace = root.dir() + "/trace";
  struct Case {
    const char *label;
    std::vector<std::string> args;
    const char *expected;  // arguments left, then the flags
  } cases[] = {
      {"trace file and level",
       {"lsztkque", "-debug", trace + ":8", "-q", "q1"},
       "lsztkque -q q1 | debug 8 W 0 G 0 cache 0"},
      {"no-cache takes a following word",
       {"mkztkque", "-nocache", "word", "-c"},
       "mkztkque -c | debug 0 W 0 G 0 cache 1"},
      {"-W, -G and -h stay",
       {"quorlin", "-W", "-h", "a", "-packet", "512"},
       "quorlin -W -h a | debug 0 W 1 G 1 cache 0 packet 486"},
      {"-G alone", {"quorlin", "-G", "a"}, "quorlin -G a | debug 0 W 0 G 1 cache 0"},
  };
  for (const Case &c : cases) {
    // The options are kept in globals, so each row runs in a child and starts from values that no
    // earlier row has set.
    auto result = testsupport::in_child([&] {
      Args a(c.args);
      readSharedOptions(&a.argc, a.argv.data());
      // W shows DontDisplayAgain and G shows ignorePrinterList. The row with -W and -h expects
      // both to be 1, the row with -G alone just the second.
      printf("%s | debug %d W %d G %d cache %d", a.joined().c_str(), debug, DontDisplayAgain,
             ignorePrinterList, clientNoCache());
      // Looks at the row's own words, since readSharedOptions has by now taken "-packet 512" out
      // of the copy in a. The size kept is 486, which is 26 less than the 512 asked for.
      if (c.args.back() == "512") printf(" packet %d", qn_packet_size);
      return 0;
    });
    EXPECT_EQ(result.out, c.expected) << c.label;
  }
  // The trace file was created by the child in the first row and outlives it. It must exist and be
  // empty: reading the options opens it but writes nothing.
  EXPECT_TRUE(testsupport::TempRoot::read(trace).empty());
  EXPECT_EQ(access(trace.c_str(), F_OK), 0);
}

TEST(SharedOptions, PacketSizeLimits) {
  // One value on each side of both limits: 64 and 8192 are the last ones accepted, 63 and 8193 the
  // first ones refused.
  for (int size : {63, 64, 8192, 8193}) {
    auto result = testsupport::in_child([size] {
      Args a({"lsztkque", "-packet", std::to_string(size)});
      readSharedOptions(&a.argc, a.argv.data());
      return 0;
    });
    const bool accepted = size == 64 || size == 8192;
    // A refused size ends the child inside readSharedOptions with status 255, so the return 0
    // after it is not reached; the message is expected on standard output.
    EXPECT_EQ(result.status, accepted ? 0 : 255) << size;
    EXPECT_EQ(result.out, accepted ? "" : "Quorlin packet size must be >= 64 and <= 8192\n")
        << size;
  }
}

TEST(ArgumentCopy, PutsBackWhatWasReplacedWholeAndBeyondTheOldLimits) {
  std::vector<std::string> words(150, "-x");
  words[0] = "prog";
  words[120] = std::string(5000, 'a');
  Args a(words);
  // The copy has to be taken before the slots are replaced, since restore can bring back just what
  // argv held at this point.
  ArgumentCopy copy(a.argc, a.argv.data());
  char replaced[] = "-dev";
  a.argv[1] = replaced;
  // The short word stands in for one of 5000 characters, so restore must bring back the full
  // length, at an index well past the first hundred.
  a.argv[120] = replaced;
  copy.restore(a.argc, a.argv.data());
  EXPECT_STREQ(a.argv[1], "-x");
  EXPECT_EQ(std::string(a.argv[120]), words[120]);
  EXPECT_EQ(a.argc, 150);
}

}  // namespace
