#include "tests/support/planted_fifo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace testsupport {

PlantedFifo::PlantedFifo(std::string path) : path_(std::move(path)) {
  if (mkfifo(path_.c_str(), 0666) != 0) throw std::runtime_error("mkfifo " + path_);
  // Opening the writing end without waiting succeeds only while a reader has
  // the fifo open; closing it again gives that reader its end of file.
  releaser_ = std::thread([this] {
    while (!done_) {
      int fd = open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0) {
        opened_ = true;
        close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
}

PlantedFifo::~PlantedFifo() {
  done_ = true;
  releaser_.join();
}

}  // namespace testsupport
