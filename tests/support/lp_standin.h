// The stand-in LP print service of a test (lp_standin.py): its commands
// installed where the paths module puts the LP commands and the copy
// program in the test's root, its state and call log kept there too.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_root.h"

namespace testsupport {

class LpStandIn {
 public:
  // One call of a stand-in command as it was made.
  struct Call {
    uid_t real, effective, saved;
    std::vector<std::string> argv;  // argv[0] is the path that was run
  };

  explicit LpStandIn(const TempRoot &root);

  // The interface model lpadmin -m accepts (pelrix_model is there from the
  // start).
  void addModel(std::string_view name) const;
  // Every later call of command prints text and exits with status.
  void fail(std::string_view command, int status, std::string_view text) const;
  // Every later call of command waits seconds once its call is logged.
  void delay(std::string_view command, double seconds) const;
  // One more request waiting in queue (made when unknown).
  void addRequest(std::string_view queue) const;
  // lpstat prints line before anything else.
  void warning(std::string_view line) const;
  // An LP queue that exists already.
  void addQueue(std::string_view queue) const;
  // The queue's state ("accepting", "enabled": "0"/"1", "requests": count,
  // "device", "content_types", "model", "options"); empty when the LP
  // service does not know it.
  std::map<std::string, std::string> queue(std::string_view name) const;
  // The calls so far, in order.
  std::vector<Call> calls() const;
  // Their argument vectors alone.
  std::vector<std::vector<std::string>> argvs() const;

 private:
  void control(const std::vector<std::string> &words) const;
  const TempRoot &root_;
};

}  // namespace testsupport
