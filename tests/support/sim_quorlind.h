// Runs the simulated management server (sim_quorlind.py) for one test: on a
// loopback address of its own and a free port, with a scenario, and reads
// back its log of every datagram it received and sent.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

namespace testsupport {

class SimQuorlind {
 public:
  // Starts the server on address (a 127.x.y.z address) with the scenario (a
  // JSON object); its files go into work_dir. With a foreign address it also
  // binds a second socket there, for replies from another host.
  SimQuorlind(const std::string &work_dir, const std::string &address,
              const std::string &scenario = "{}", const std::string &foreign_address = "");
  ~SimQuorlind();
  SimQuorlind(const SimQuorlind &) = delete;
  SimQuorlind &operator=(const SimQuorlind &) = delete;

  const std::string &address() const { return address_; }
  unsigned short port() const { return port_; }

  // Points the client's protocol engine at this server: a fresh socket on a
  // free local port, and the server's address. The caller closes qn_cli_sd.
  void connectEngine() const;

  // Sends one input line ("ping").
  void command(const std::string &line);

  struct Event {
    double time = 0;
    std::string kind;                           // in, out, drop-in, drop-out, runt-in, command
    std::string peer;                           // a.b.c.d:port
    std::map<std::string, std::string> fields;  // flags, seq, cli, cmd, hex, ...
    long number(const std::string &key, int base = 10) const;
  };
  // Every event logged so far.
  std::vector<Event> log() const;
  // The complete commands the server received, in order.
  std::vector<Event> commands() const;

  // A loopback address for a test, 127.0.0.N with N from the name.
  static std::string loopback_for(const std::string &name);

 private:
  std::string address_;
  std::string log_path_;
  unsigned short port_ = 0;
  pid_t pid_ = -1;
  int input_ = -1;
};

}  // namespace testsupport
