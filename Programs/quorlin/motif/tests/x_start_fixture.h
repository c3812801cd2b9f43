// The process-wide set-up of a test binary that starts the X client once: a
// private tree with the language "C", a private X server, and setupXClient
// run on one argument vector. Its cases look at what the start-up made.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/temp_root.h"
#include "tests/support/x_client.h"
#include "tests/support/x_server.h"

namespace xstart {

struct StartOptions {
  std::vector<std::string> args;  // argv, the program path first
  bool installResourceFile = true;
  bool installSplashPicture = true;
};

class Environment : public ::testing::Environment {
 public:
  explicit Environment(StartOptions setup) : setup_(std::move(setup)) {}
  void SetUp() override;
  void TearDown() override;

  const testsupport::XServer &server() const { return *server_; }
  const testsupport::TempRoot &root() const { return *root_; }
  // The arguments as setupXClient left them, its result and its standard
  // error.
  const std::vector<std::string> &argsAfter() const { return after_; }
  int result() const { return result_; }
  const std::string &errors() const { return errors_; }

 private:
  StartOptions setup_;
  std::unique_ptr<testsupport::TempRoot> root_;
  std::unique_ptr<testsupport::XServer> server_;
  std::unique_ptr<testsupport::XErrorTrap> trap_;
  std::vector<std::string> texts_;
  std::vector<char *> vector_;
  std::vector<std::string> after_;
  int result_ = -1;
  std::string errors_;
};

// What the binary starts with, given by its test file.
StartOptions startOptions();
// The binary's one environment, registered with GoogleTest at load.
Environment &environment();

// The value of a resource in the display's database, "" when it has none.
std::string resource(const std::string &name, const std::string &className);

// Copies the installation's pixmap directory (the shipped printer types and
// the pictures drawn from them at build time) into the binary's tree, and
// forgets the printer types read so far.
void installShippedPixmaps();

// The splash picture the fixture tree installs.
constexpr int kSplashWidth = 40;
constexpr int kSplashHeight = 30;

}  // namespace xstart
