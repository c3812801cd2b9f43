// What may stand at a path before the program writes there: only the user's
// own plain file, or nothing, is written; everything else is left as it was.
#include "common_libraries/files/own_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "tests/support/temp_root.h"

namespace {

namespace fs = std::filesystem;
using testsupport::TempRoot;

// Each case plants something at the path in a fresh root and then opens it. The victim file, which
// the links point to, must keep its contents in every case.
TEST(OwnFile, OnlyTheUsersOwnPlainFileIsWritten) {
  struct Case {
    const char *name;
    std::function<void(const TempRoot &root, const std::string &path, const std::string &victim)>
        plant;
    bool written;
  };
  const Case cases[] = {
      {"nothing there", [](const TempRoot &, const std::string &, const std::string &) {}, true},
      {"the user's own file",
       [](const TempRoot &root, const std::string &path, const std::string &) {
         // The old contents are longer than the "new\n" written later, so a file that was not
         // emptied would show leftovers.
         root.write("/tmp/file", "old contents\n");
         // Mode 0666 differs from the 0600 asked for, which shows that the mode is also set on a
         // file that already exists.
         chmod(path.c_str(), 0666);
       },
       true},
      {"a symbolic link",
       [](const TempRoot &, const std::string &path, const std::string &victim) {
         fs::create_symlink(victim, path);
       },
       false},
      {"a dangling symbolic link",
       [](const TempRoot &, const std::string &path, const std::string &victim) {
         // Following this link with O_CREAT would create the missing target; the last check of the
         // loop looks for it.
         fs::create_symlink(victim + ".new", path);
       },
       false},
      {"a hard link",
       [](const TempRoot &, const std::string &path, const std::string &victim) {
         // The link is a plain file of the same owner, so only its link count of 2 gives it away.
         fs::create_hard_link(victim, path);
       },
       false},
      {"a fifo",
       [](const TempRoot &, const std::string &path, const std::string &) {
         // No reader exists, so a blocking open for writing would wait forever here; the
         // non-blocking one fails at once.
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       },
       false},
      {"a directory",
       [](const TempRoot &, const std::string &path, const std::string &) {
         fs::create_directory(path);
       },
       false},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TempRoot root;
    const std::string victim = root.write("/etc/victim", "precious\n");
    const std::string path = root.path("/tmp/file");
    root.write("/tmp/.keep", "");  // makes the folder
    c.plant(root, path, victim);
    int fd = open_own_file(path, 0600);
    EXPECT_EQ(fd >= 0, c.written);
    if (fd >= 0) {
      EXPECT_EQ(write(fd, "new\n", 4), 4);
      close(fd);
      EXPECT_EQ(TempRoot::read(path), "new\n");
      struct stat st {};
      // lstat looks at the path itself, so a link standing there would not be followed.
      ASSERT_EQ(lstat(path.c_str(), &st), 0);
      EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    EXPECT_EQ(TempRoot::read(victim), "precious\n");
    EXPECT_FALSE(fs::exists(victim + ".new"));
  }
}

TEST(OwnFile, AFileOfAnotherOwnerIsLeftAlone) {
  // Only root can give a file away with chown.
  if (geteuid() != 0) GTEST_SKIP() << "needs a second owner";
  TempRoot root;
  const std::string path = root.write("/tmp/file", "another user's\n");
  // Root may open the file whatever its permissions, and it is a plain file with one link, so the
  // comparison of owners is what refuses it.
  ASSERT_EQ(chown(path.c_str(), 1, 1), 0);
  EXPECT_EQ(fopen_own_file(path, 0600), nullptr);
  EXPECT_EQ(TempRoot::read(path), "another user's\n");
}

TEST(OwnFile, AFifoWithAReaderIsNotWrittenEither) {
  TempRoot root;
  const std::string path = root.path("/tmp/fifo");
  root.write("/tmp/.keep", "");  // makes the folder
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  // With a reader present the non-blocking open for writing succeeds, so the check for a regular
  // file has to refuse the fifo. The reader itself needs O_NONBLOCK, or it would wait for a
  // writer.
  int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(fopen_own_file(path, 0600), nullptr);
  char byte;
  // 0 means that nothing was written and no writer is left. A writer still holding the fifo open
  // would give -1 instead, so this also shows that the refused descriptor was closed.
  EXPECT_EQ(read(reader, &byte, 1), 0);
  close(reader);
}

}  // namespace
