/*
 * Starts a simulated device as a background Python process under a directory of its own and waits
 * for it to report that it is ready. The rules go in through a JSON file; readiness comes back
 * through the captured output.
 */
#include "tests/support/netscout_npa_device.h"

#include <chrono>
#include <filesystem>
#include <fstream>

#include "tests/support/temp_root.h"
#include "tests/support/wait_until.h"

namespace testsupport {

NpaDevice::NpaDevice(const std::string &dir, const std::string &address,
                     const std::string &rules_json) {
  static int instance = 0;
  std::string base = dir + "/npa" + std::to_string(++instance);
  std::filesystem::create_directories(base);
  std::string script = base + "/script.json", out = base + "/device.out";
  log_ = base + "/device.log";
  {
    std::ofstream s(script);
    s << "{\"rules\": " << rules_json << "}\n";
  }
  daemon_ = std::make_unique<Daemon>(
      std::vector<std::string>{QUORLIN_PYTHON, QUORLIN_SOURCE_DIR "/tests/support/sim_npa.py",
                               "--address", address, "--script", script, "--log", log_,
                               "--lifetime", "300"},
      out);
  wait_until(
      [&] {
        ready_ = TempRoot::read(out).find("ready") != std::string::npos;
        // Also stops when the process has exited, so a failed start leaves ready() false without
        // using up the ten seconds.
        return ready_ || !daemon_->running();
      },
      std::chrono::seconds(10), std::chrono::milliseconds(20));
}

}  // namespace testsupport
