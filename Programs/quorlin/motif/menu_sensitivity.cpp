#include "Programs/quorlin/motif/menu_sensitivity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "Programs/quorlin/motif/menu_tables.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/privilege.h"

namespace {

// The labels of the entries that start a companion program.
constexpr int kQNQueueZtkprt = 705;
constexpr int kQNAction = 2641;
constexpr int kQNpnp = 2643;
constexpr int kQNnetscout = 2683;

// An entry in the installation's bin directory, a dangling link included.
bool programPresent(const char *program) {
  const std::string path = paths::install_path("/bin/") + program;
  struct stat entry;
  return lstat(path.c_str(), &entry) == 0;
}

bool privilegeAllows(char privileged) { return !privileged || isPrivilidged(); }

}  // namespace

bool cascadeSensitive(char privileged) { return privilegeAllows(privileged); }

bool popupItemSensitive(const MenuEntry &row) { return privilegeAllows(row.privileged); }

bool pulldownItemSensitive(const MenuEntry &row) {
  const bool privileged = isPrivilidged();
  switch (row.label) {
    case kQNAction:
      return programPresent("qn_action") && privileged;
    case kQNpnp:
      // Plug & Print changes the system itself: the super-user only.
      return programPresent("qn_pnp") && getuid() == 0;
    case kQNnetscout:
      return programPresent("qn_nps") && privileged;
    case kQNQueueZtkprt:
      return programPresent("ztkprt") && privileged;
    default:
      return privilegeAllows(row.privileged);
  }
}
