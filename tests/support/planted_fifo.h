// A fifo planted where a program reads a file, as the owner of a directory
// can plant one. A program that opens it for reading and waits for a writer
// would hang its test; while the object lives, such a reader is let go at
// once (it reads an empty file), so the test fails on what the program did
// instead of hanging.
#pragma once

#include <atomic>
#include <string>
#include <thread>

namespace testsupport {

class PlantedFifo {
 public:
  // Makes the fifo at path (its directory must exist).
  explicit PlantedFifo(std::string path);
  ~PlantedFifo();
  PlantedFifo(const PlantedFifo &) = delete;
  PlantedFifo &operator=(const PlantedFifo &) = delete;

  const std::string &path() const { return path_; }
  // Whether a reader has been seen holding the fifo open.
  bool opened() const { return opened_; }

 private:
  std::string path_;
  std::atomic<bool> done_{false};
  std::atomic<bool> opened_{false};
  std::thread releaser_;
};

}  // namespace testsupport
