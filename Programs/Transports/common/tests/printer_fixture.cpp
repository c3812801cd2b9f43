/*
 * Sets up and drives one run of a transport against the simulated printer. SetUp makes the
 * simulator's directory, start_printer needs that directory, and printer_events needs the printer
 * that start_printer made.
 */
#include "Programs/Transports/common/tests/printer_fixture.h"

#include <sys/mount.h>

#include <filesystem>

namespace transport_test {

std::string job_bytes(size_t size) {
  std::string job(size, '\0');
  // As 31 is odd, i * 31 takes all 256 byte values before it repeats; i / 1000 shifts the pattern
  // at each thousand, so byte 1000 is 31001 & 0xff = 25.
  for (size_t i = 0; i < size; ++i) job[i] = static_cast<char>((i * 31 + i / 1000) & 0xff);
  return job;
}

void PrinterFixture::SetUp() {
  sim_dir_ = world.root.path("/tmp/sim");
  std::filesystem::create_directories(sim_dir_);
}

void PrinterFixture::start_printer(const std::vector<std::string> &args) {
  printer = std::make_unique<testsupport::SimPrinter>(sim_dir_, kPrinter, args);
}

std::vector<std::string> PrinterFixture::program(std::vector<std::string> args) const {
  args.insert(args.begin(), program_);
  return args;
}

std::unique_ptr<Child> PrinterFixture::start(const std::vector<std::string> &args,
                                             const std::string &job) {
  return std::make_unique<Child>(program(args), world.root.write("/tmp/job", job), run_env());
}

int PrinterFixture::printer_events(const std::string &text) const {
  int n = 0;
  for (const std::string &e : printer->events()) n += e.find(text) != std::string::npos;
  return n;
}

void PrinterFixture::private_names(const std::string &hosts) {
  // A bind mount covers the system file without changing it. A failed ASSERT leaves only the
  // lambda.
  auto bind = [this](const std::string &file, const std::string &contents, const char *over) {
    ASSERT_EQ(mount(world.root.write(file, contents).c_str(), over, nullptr, MS_BIND, nullptr), 0)
        << over;
  };
  bind("/etc/hosts.test", hosts, "/etc/hosts");
  bind("/etc/nsswitch.test", "hosts: files\n", "/etc/nsswitch.conf");
}

}  // namespace transport_test
