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

// The commands of the LP print service.
enum class LpCommand { lpadmin, accept, reject, enable, disable, lpstat };

// Where an LP command lies: the System V place ("/usr/lib/lpadmin",
// "/usr/lib/accept", "/usr/lib/reject", "/usr/bin/enable", "/usr/bin/disable",
// "/usr/bin/lpstat") or, when the build names an LP command directory
// (QUORLIN_LP_COMMAND_DIR), the command of that name in it; re-rooted in
// test builds like every fixed path.
std::string lp_command(LpCommand command);

// The copy program that puts the BOOTP table's template in place ("/bin/cp").
std::string copy_program();

}  // namespace paths
