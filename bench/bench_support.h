// What the benchmarks that run programs share: the private places they run
// in, so that they leave nothing behind on the machine and share no ports
// with it (root only), and the programs' start.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace bench {

// A mount namespace of the process's own with a fresh tmpfs on /tmp: every
// file a benchmark makes there is gone when the process ends. False (with a
// line on standard error) when the namespace cannot be had.
bool private_tmp();

// Inside private_tmp: an overlay on /usr whose writes land in work (a
// folder under /tmp), so that an installation can be laid out under
// /usr/quorlin. False (with a line on standard error) when it cannot be had.
bool private_usr(const std::string &work);

// A network namespace of the process's own, loopback up, at the given MTU
// (0: loopback's own). Programs started afterwards share it.
bool private_loopback(int mtu = 0);

// Starts argv (a path, no search) with the environment's entries added, in
// and out as its standard input and output (-1: /dev/null) and standard
// error to /dev/null.
pid_t spawn(const std::vector<std::string> &argv, const std::vector<std::string> &env, int in,
            int out);
// Waits for the program: its exit status, or 128 + the signal that ended it.
int wait_status(pid_t pid);

}  // namespace bench
