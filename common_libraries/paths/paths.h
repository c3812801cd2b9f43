// The one owner of every file-system path the programs use.
//
// Installed data lives under the installation directory "/usr/quorlin" behind
// a root prefix that is empty; spool, /etc and /tmp paths are fixed. Test
// builds (and only they) can move all of it, fixed paths included, under the
// directory named by the environment variable QUORLIN_TEST_ROOT.
#pragma once

#include <string>
#include <string_view>

namespace paths {

// The root prefix in front of the installation directory ("").
const char *root_prefix();

// The installation directory ("/usr/quorlin").
std::string install_dir();

// A path under the installation directory: install_path("/etc/pdd/bin").
std::string install_path(std::string_view relative);

// A fixed absolute path ("/usr/spool/quorlin", "/etc/bootptab", "/tmp/x"),
// re-rooted in test builds.
std::string fixed_path(std::string_view absolute);

// The spool directory ("/usr/spool/quorlin") and the temporary directory.
std::string spool_dir();
std::string tmp_dir();

}  // namespace paths
