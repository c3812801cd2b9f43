// The built quorlin_char run through its tool names (links in a temporary
// tree): the name table, the shared options, "-Version" and the exit
// statuses; and the libraries it needs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/planted_fifo.h"
#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;

const std::string kVersionBanner =
    "=================================================\n"
    "Internal version numbers:\n"
    "Client: Branch: main  470.3\n"
    "=================================================\n";
// Without a terminal the tools end in line mode, whose end is a new line.
const std::string kLineModeEnd = "\n";

class InstalledClient : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(root_.path("/usr/quorlin/etc"));
    fs::copy_file(FORM_TREE, root_.path("/usr/quorlin/etc/ldd.b"));
    // Printer types and status definitions without entries.
    root_.write("/usr/quorlin/etc/pixmap/printers.def", "{\n}\n");
    root_.write("/usr/quorlin/etc/pixmap/status.def", "{\n}\n");
    fs::create_directories(root_.path("/links"));
  }

  // Runs the client under name with the arguments, without a terminal.
  testsupport::RunResult run(const std::string &name, std::vector<std::string> args) {
    const std::string link = root_.path("/links/" + name);
    if (!fs::is_symlink(link)) fs::create_symlink(QUORLIN_CHAR, link);
    args.insert(args.begin(), link);
    return testsupport::run(args, "", {"QUORLIN_TEST_QN_PORT=9"});
  }

  static bool ends_with(const std::string &text, const std::string &end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
  }

  testsupport::TempRoot root_;
};

TEST_F(InstalledClient, TheNameChoosesTheTool) {
  struct Case {
    const char *name;
    int status;
    const char *message;  // the end of standard error
  } cases[] = {
      {"lsztkque", 0, ""},
      {"xlsztkque", 0, ""},
      {"mkbootp", 0, ""},
      {"lsztkquex", 255, "Unknown program: lsztkquex\n"},
      {"foo", 255, "Unknown program: foo\n"},
      {"xx", 255, "Unknown program: xx\n"},
      {"quorlin_char", 255, "Unknown program: quorlin_char\n"},
  };
  for (const Case &c : cases) {
    auto result = run(c.name, {"-NS"});
    EXPECT_EQ(result.status, c.status) << c.name << "\n" << result.err;
    EXPECT_TRUE(ends_with(result.err, c.message)) << c.name << "\n" << result.err;
  }
}

TEST_F(InstalledClient, PacketSizeLimits) {
  for (const char *size : {"63", "64", "8192", "8193"}) {
    auto result = run("lsztkque", {"-NS", "-packet", size});
    const bool accepted = std::string(size) == "64" || std::string(size) == "8192";
    EXPECT_EQ(result.status, accepted ? 0 : 255) << size;
    // An accepted size goes on to the tool's first form.
    if (accepted)
      EXPECT_TRUE(ends_with(result.out, kLineModeEnd) &&
                  result.out.find("packet size") == std::string::npos)
          << size << "\n"
          << result.out;
    else
      EXPECT_EQ(result.out, "Quorlin packet size must be >= 64 and <= 8192\n") << size;
  }
}

TEST_F(InstalledClient, VersionBanner) {
  // The banner comes before the menu, which the end of the input leaves.
  auto result = run("ztkprt", {"-NS", "-Version"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out.substr(0, kVersionBanner.size()), kVersionBanner);
  EXPECT_NE(result.out.find("[ Printer administration ]", kVersionBanner.size()),
            std::string::npos);
  EXPECT_TRUE(ends_with(result.out, "Choice: " + kLineModeEnd)) << result.out;
}

TEST_F(InstalledClient, ExitStatuses) {
  auto result = run("lsztkque", {"-q", "q1", "-S"});
  EXPECT_EQ(result.status, 254);
  EXPECT_TRUE(ends_with(result.err, "The -S flag needs an argument.\n")) << result.err;

  fs::copy_file(NO_ZTKPRT_TREE, root_.path("/usr/quorlin/etc/ldd.b"),
                fs::copy_options::overwrite_existing);
  result = run("ztkprt", {"-NS"});
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.out, "Main memory item not found!\n");

  fs::remove(root_.path("/usr/quorlin/etc/ldd.b"));
  result = run("ztkprt", {"-NS"});
  EXPECT_EQ(result.status, 255);

  // A fifo in its place is refused the same way, not waited on.
  const testsupport::PlantedFifo fifo(root_.path("/usr/quorlin/etc/ldd.b"));
  result = run("ztkprt", {"-NS"});
  EXPECT_EQ(result.status, 255);
  EXPECT_NE(result.err.find("Can't open [ " + fifo.path() + " ] for reading."), std::string::npos)
      << result.err;
}

TEST(QuorlinCharLinks, NoXLibraries) {
  auto result = testsupport::run({"/usr/bin/readelf", "-d", QUORLIN_CHAR});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("(NEEDED)"), std::string::npos);
  for (const char *library : {"libX11", "libXt", "libXm", "libXext", "libXpm", "libXmu", "libXaw"})
    EXPECT_EQ(result.out.find(library), std::string::npos) << library;
}

}  // namespace
