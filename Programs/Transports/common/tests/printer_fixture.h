// The fixture of the network transports' process tests: a private world, the
// simulated printer on this case's loopback address, and the transport under
// test started with a job. Each case runs in network namespaces of its own,
// so kPrinter is this case's printer alone.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Programs/Transports/common/tests/notify_world.h"
#include "tests/support/sim_printer.h"

namespace transport_test {

// The printer's address.
inline const std::string kPrinter = "127.0.0.5";

// size bytes of a job, every byte value among them, repeating only after
// many kilobytes.
std::string job_bytes(size_t size);

class PrinterFixture : public ::testing::Test {
 protected:
  // program: the path of the transport under test.
  explicit PrinterFixture(std::string program) : program_(std::move(program)) {}
  void SetUp() override;

  // Starts the printer with sim_printer.py's arguments.
  void start_printer(const std::vector<std::string> &args);
  // The transport's command line with these arguments.
  std::vector<std::string> program(std::vector<std::string> args) const;
  // A job file in the root, and the transport started with it on standard
  // input and the environment of run_env().
  std::unique_ptr<Child> start(const std::vector<std::string> &args, const std::string &job);
  // The environment of a run: env, and what a derived fixture adds.
  virtual std::vector<std::string> run_env() const { return env; }
  // How many of the printer's event lines hold text.
  int printer_events(const std::string &text) const;
  // Names only from a hosts file of the test's own: no name server is asked.
  void private_names(const std::string &hosts);

  NotifyWorld world;
  std::unique_ptr<testsupport::SimPrinter> printer;
  // Protocol seconds of 20 ms.
  std::vector<std::string> env = {"QUORLIN_TEST_SECOND_MS=20"};

 private:
  std::string program_;
  std::string sim_dir_;
};

}  // namespace transport_test
