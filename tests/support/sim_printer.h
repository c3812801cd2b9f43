// Runs the simulated printer (sim_printer.py) for one test on a loopback
// address, and reads back what it received.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

class SimPrinter {
 public:
  // Starts the printer on address with sim_printer.py's arguments (--listen
  // and the knobs); its log goes into work_dir, which must exist. Returns once
  // it is listening.
  SimPrinter(const std::string &work_dir, const std::string &address,
             const std::vector<std::string> &args);
  ~SimPrinter();
  SimPrinter(const SimPrinter &) = delete;
  SimPrinter &operator=(const SimPrinter &) = delete;

  const std::string &address() const { return address_; }
  // The event lines logged so far.
  std::vector<std::string> events() const;
  // The first event line holding text, waiting at most the seconds for it;
  // "" when none came.
  std::string wait_for(const std::string &text, double seconds) const;
  // The job bytes and the header of data connection number n (from 1).
  std::string job(int n) const;
  std::string header(int n) const;
  // The NPA packets of data connection n, as they came.
  std::string npa(int n) const;
  // The job bytes of every data connection in order.
  std::string all_job_bytes() const;

 private:
  std::string dir_;
  std::string address_;
  pid_t pid_ = -1;
};

}  // namespace testsupport
