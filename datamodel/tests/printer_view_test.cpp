// Printer view files, in a private root (the real user's home directory is
// re-rooted with the rest).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "datamodel/hooks.h"
#include "datamodel/printer_view.h"
#include "datamodel/qnclientutils.h"
#include "datamodel/tests/message_spy.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::clearMessages;
using testsupport::raisedMessages;
using testsupport::TempRoot;

// Saves printer selections as view files and reads them back, comparing file contents, raised
// messages and printed output. The fixture fills this list and offers it through the
// getAllPrinters hook, from which savePrinterView picks printers by number; it is global because
// the hook's lambda captures nothing. A bare name leads to ".quorlin" in the home directory inside
// the temporary root, while other tests pass full paths. Strings that readPrinterViewListFile
// stores in the caller's array belong to the caller.
NodeArray *printers = nullptr;

class ViewFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    clearMessages();
    printers = createNodeArray(0);
    // The list order 5, 2, 9, 7 is the order that saved files follow, whatever order a selection
    // uses.
    add(5, 1, "10.0.0.5", '1');
    add(2, 3, "10.0.0.2", 0);
    add(9, 1, "10.0.0.9", '9');
    add(7, 0, nullptr, 0);  // no entry
    ProgramHooks hooks = {};
    hooks.getAllPrinters = [] { return printers; };
    setProgramHooks(hooks);
    home_ = root_.path(getpwuid(getuid())->pw_dir);
    // Writing any file creates the home directory inside the root but leaves ".quorlin" missing,
    // so that savePrinterView has to create it.
    root_.write(std::string(getpwuid(getuid())->pw_dir) + "/.keep", "");
  }
  // The hooks go first, so that none can still hand out the list while it is being freed.
  void TearDown() override {
    setProgramHooks({});
    while (NodePtr *node = popNodeArray(printers)) freeNodePtr(node, 0);
    freeNodeArray(printers);
  }
  // The port is a character widened to 16 bits, so '1' is stored as 49. Without an address the
  // printer is left with no entry at all.
  void add(int number, uint8_t kind, const char *ip, char port) {
    PrinterHost *printer = createPrinterHost();
    printer->number = number;
    if (ip)
      printer->entry->address = {kind, inet_addr(ip), static_cast<uint16_t>(port)};
    else {
      // The pointer must be cleared after the release, because freeing the printer at teardown
      // would otherwise release the entry again.
      freePrinterEntry(printer->entry);
      printer->entry = nullptr;
    }
    pushNodeArray(printers, create_node_ptr(NODE_PRINTER, printer, "p"));
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto &m : raisedMessages()) out.push_back(m.name + ":" + m.text);
    return out;
  }

  TempRoot root_;
  std::string home_;
};

TEST_F(ViewFiles, WrittenInListOrderAndReadBack) {
  // The first element is the count, followed by printer numbers. Here 9 is named twice but written
  // once, and 7 has no entry and is left out, which leaves 5 and 9 in list order.
  int selection[] = {4, 9, 5, 9, 7};
  char server[] = "mgmt.example";
  char *serverName = server;
  ::testing::internal::CaptureStdout();
  savePrinterView(selection, "lab", &serverName);
  std::string dir = home_ + "/.quorlin";
  // The notice about the new directory goes to standard output, whereas the one about the file is
  // a raised message.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "The directory, " + dir + ", has been created.\n");
  struct stat info;
  ASSERT_EQ(stat(dir.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(TempRoot::read(dir + "/lab"),
            "QNprtView\nVER 1.00\nSERVER=mgmt.example\nNICKNAME=\n10.0.0.5:1\n10.0.0.9:9\n");
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"ANF:The printer view file, lab, has been created.\n"}));

  char *addresses[8];
  int count = -1;
  char readServer[255];
  // The last argument 0 asks for the addresses as well; the tests that pass 1 want only the header
  // and may give a null array.
  ASSERT_EQ(readPrinterViewListFile("lab", addresses, 8, &count, readServer, sizeof readServer, 0),
            1);
  EXPECT_STREQ(readServer, "mgmt.example");
  ASSERT_EQ(count, 2);
  EXPECT_STREQ(addresses[0], "10.0.0.5:1");
  EXPECT_STREQ(addresses[1], "10.0.0.9:9");
  // Each address is a heap block of its own, and only the first count elements of the array are
  // set.
  for (int i = 0; i < count; ++i) Free(addresses[i]);
}

// A symbolic link counts as an existing file, and its target must stay untouched too. Each refusal
// is told twice: the reason on standard output and a general message through the message hook.
TEST_F(ViewFiles, AnExistingFileIsNeverOverwritten) {
  std::string path = root_.write("/views/old", "keep me\n");
  std::string target = root_.write("/views/target", "target\n");
  std::string link = root_.path("/views/link");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  int selection[] = {1, 5};
  for (const std::string &name : {path, link}) {
    clearMessages();
    ::testing::internal::CaptureStdout();
    savePrinterView(selection, name.c_str(), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "The file, " + name + ", already exists\n");
    EXPECT_EQ(texts(), (std::vector<std::string>{
                           "ANF:The printer view file, " + name +
                           ", has not been created due to permission or other problems.\n"}));
  }
  EXPECT_EQ(TempRoot::read(path), "keep me\n");
  EXPECT_EQ(TempRoot::read(target), "target\n");
}

// A count of 0, an empty name and a null name all return silently, with no message and no file.
TEST_F(ViewFiles, NothingForAnEmptyNameOrSelection) {
  int none[] = {0};
  int one[] = {1, 5};
  savePrinterView(none, root_.path("/views/x").c_str(), nullptr);
  savePrinterView(one, "", nullptr);
  savePrinterView(one, nullptr, nullptr);
  EXPECT_TRUE(raisedMessages().empty());
  EXPECT_NE(access(root_.path("/views/x").c_str(), F_OK), 0);
}

// The first two lines decide validity, the mark and then the version. A correct header without
// addresses is valid and gives count 0.
TEST_F(ViewFiles, InvalidFiles) {
  struct Case {
    const char *contents;
    bool valid;
  };
  for (const Case &c :
       {Case{"QNprtView\nVER 2.00\nSERVER=s\nNICKNAME=\n", false}, Case{"QNprt\nVER 1.00\n", false},
        Case{"", false}, Case{"QNprtView\nVER 1.00\nSERVER=s\nNICKNAME=\n", true}}) {
    clearMessages();
    std::string path = root_.write("/views/v", c.contents);
    char *addresses[4];
    int count = -1;
    EXPECT_EQ(readPrinterViewListFile(path.c_str(), addresses, 4, &count, nullptr, 0, 0), c.valid)
        << c.contents;
    if (c.valid) {
      EXPECT_EQ(count, 0);
      EXPECT_TRUE(raisedMessages().empty());
    } else {
      EXPECT_EQ(texts(), (std::vector<std::string>{"ANF:The printer view file, " + path +
                                                   ", is invalid.\n"}));
    }
  }
  clearMessages();
  std::string missing = root_.path("/views/missing");
  // A file that cannot be opened has a message different from an invalid one. The output pointers
  // may be null on this path.
  EXPECT_EQ(readPrinterViewListFile(missing.c_str(), nullptr, 0, nullptr, nullptr, 0, 1), 0);
  EXPECT_EQ(texts(),
            (std::vector<std::string>{"ANF:ERROR: Could not open file: " + missing + "\n"}));
}

// The server line may end the file without a newline, and the nickname line may be absent.
TEST_F(ViewFiles, HeaderOnlyAndServerLine) {
  std::string path = root_.write("/views/v", "QNprtView\nVER 1.00\nSERVER=host-without-newline");
  char server[64] = "unset";
  int count = -1;
  EXPECT_EQ(readPrinterViewListFile(path.c_str(), nullptr, 0, &count, server, sizeof server, 1), 1);
  EXPECT_STREQ(server, "host-without-newline");
  // Five bytes hold four characters and the terminator, so "host-without-newline" is cut to "host"
  // and the read still succeeds.
  char small[5];
  EXPECT_EQ(readPrinterViewListFile(path.c_str(), nullptr, 0, &count, small, sizeof small, 1), 1);
  EXPECT_STREQ(small, "host");
}

// Addresses may be separated by spaces on one line. Of the 50 present the first 10 are stored, and
// a full array is a normal end, not an error.
TEST_F(ViewFiles, ReadingStopsAtTheCallersArray) {
  std::string contents = "QNprtView\nVER 1.00\nSERVER=s\nNICKNAME=\n";
  for (int i = 0; i < 50; ++i) contents += "10.0.0." + std::to_string(i) + " ";
  std::string path = root_.write("/views/long", contents);
  char *addresses[10];
  int count = 0;
  EXPECT_EQ(readPrinterViewListFile(path.c_str(), addresses, 10, &count, nullptr, 0, 0), 1);
  ASSERT_EQ(count, 10);
  EXPECT_STREQ(addresses[9], "10.0.0.9");
  for (int i = 0; i < count; ++i) Free(addresses[i]);
}

TEST_F(ViewFiles, ANameWithoutSlashFallsBackToTheWorkingDirectory) {
  std::string dir = root_.path("/work");
  root_.write("/work/here", "QNprtView\nVER 1.00\nSERVER=cwd\nNICKNAME=\n1.2.3.4\n");
  // The working directory belongs to the whole process, so it is saved here and restored at the
  // end for the tests that follow.
  char saved[4096];
  ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  char server[32];
  int count = 0;
  char *addresses[2];
  EXPECT_EQ(readPrinterViewListFile("here", addresses, 2, &count, server, sizeof server, 0), 1);
  EXPECT_STREQ(server, "cwd");
  ASSERT_EQ(count, 1);
  Free(addresses[0]);
  // One of the same name in ".quorlin" comes first.
  root_.write(std::string(getpwuid(getuid())->pw_dir) + "/.quorlin/here",
              "QNprtView\nVER 1.00\nSERVER=home\nNICKNAME=\n");
  // The file in ".quorlin" hides the one in the working directory. It lists no addresses, so there
  // is nothing to free after this read.
  EXPECT_EQ(readPrinterViewListFile("here", addresses, 2, &count, server, sizeof server, 0), 1);
  EXPECT_STREQ(server, "home");
  ASSERT_EQ(chdir(saved), 0);
}

}  // namespace
