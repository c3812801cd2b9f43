// A description file is read whole before it is decoded: from a regular file
// in one read of its size, from anything else (a pipe) to its end, however
// long.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>

#include "datamodel/binary_records.h"
#include "datamodel/tests/description_bytes.h"
#include "datamodel/tests/read_back.h"
#include "tests/support/temp_root.h"

namespace {

// Bytes that tell where they were cut or repeated.
std::string counted(size_t size) {
  std::string bytes(size, '\0');
  // i * 7 alone would repeat every 256 bytes. The term i / 251 grows by one every 251 bytes, so
  // byte 0 is 0 but byte 256 is 1, and a lost or doubled block shows.
  for (size_t i = 0; i < size; i++) bytes[i] = static_cast<char>(i * 7 + i / 251);
  return bytes;
}

// A FIFO at path, fed with bytes by a thread of its own.
class FedFifo {
 public:
  // The FIFO exists before the thread starts and before the constructor returns, so both sides
  // find it when they open the path.
  FedFifo(const std::string &path, std::string bytes) : path_(path) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    writer_ = std::thread([this, bytes = std::move(bytes)] {
      // Opening a FIFO for writing waits until a reader opens it. In the test's own thread this
      // would block for good, because the reader is opened there later.
      int fd = open(path_.c_str(), O_WRONLY);
      for (size_t at = 0; fd >= 0 && at < bytes.size();) {
        // A pipe takes only what it has room for, so one write may store a part and the loop goes
        // on from there.
        ssize_t n = write(fd, bytes.data() + at, bytes.size() - at);
        if (n <= 0) break;
        at += static_cast<size_t>(n);
      }
      // The reader sees the end of the data only once the writing side is closed.
      close(fd);
    });
  }
  // A std::thread must be joined before it is destroyed, or the program is terminated.
  ~FedFifo() { writer_.join(); }

 private:
  std::string path_;
  std::thread writer_;
};

TEST(WholeFile, IsReadToItsEnd) {
  testsupport::TempRoot root;
  const struct {
    const char *what;
    size_t size;
    bool pipe;
  } cases[] = {
      {"an empty file", 0, false},
      {"a file", 100000, false},
      {"an empty pipe", 0, true},
      {"a pipe shorter than a read step", 1000, true},
      {"a pipe of several read steps", 300000, true},
  };
  int n = 0;
  for (const auto &c : cases) {
    const std::string bytes = counted(c.size);
    const std::string name = "/tmp/in" + std::to_string(n++);
    std::string got;
    if (c.pipe) {
      FedFifo fifo(root.path(name), bytes);
      int fd = open(root.path(name).c_str(), O_RDONLY);
      ASSERT_GE(fd, 0) << c.what;
      EXPECT_TRUE(read_whole_file(fd, got)) << c.what;
      close(fd);
    } else {
      int fd = open(root.write(name, bytes).c_str(), O_RDONLY);
      ASSERT_GE(fd, 0) << c.what;
      EXPECT_TRUE(read_whole_file(fd, got)) << c.what;
      close(fd);
    }
    EXPECT_EQ(got.size(), bytes.size()) << c.what;
    // Compared inside EXPECT_TRUE so that a failure does not print up to 300000 bytes.
    EXPECT_TRUE(got == bytes) << c.what;
  }
}

TEST(WholeFile, AFailedReadKeepsNothing) {
  std::string got = "old";
  // A directory can be opened for reading, but read() on it fails, which gives a failing read
  // without any special setup.
  int fd = open("/", O_RDONLY | O_DIRECTORY);
  EXPECT_FALSE(read_whole_file(fd, got));
  EXPECT_EQ(got, "");
  close(fd);
}

TEST(WholeFile, ADescriptionComesWholeThroughAPipe) {
  testsupport::TempRoot root;
  DescriptionBytes b;
  const std::string transport(2000, 't');
  // The 150 transports of 2000 characters make over 300000 bytes, so the description reaches the
  // reader in several pieces.
  for (int i = 0; i < 150; i++) b.ddd("d" + std::to_string(i), transport);
  const std::string path = root.path("/tmp/description.b");
  FedFifo fifo(path, b.str());
  ReadBack tree(path);
  ASSERT_TRUE(tree.ok());
  ASSERT_EQ(tree.count(), 150);
  // The last record is the one that would be missing or damaged if reading stopped early.
  EXPECT_STREQ(tree.child(149).name, "d149");
  EXPECT_EQ(std::string(tree.find<DddNode>("d149", NODE_DDD)->transport), transport);
}

}  // namespace
