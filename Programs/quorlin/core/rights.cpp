/*
 * Switches the group before the user and stops at the first failure, leaving the real ids
 * unchanged unless a privileged tool becomes root.
 */
#include "Programs/quorlin/core/rights.h"

#include <unistd.h>

#include "Programs/quorlin/core/programs.h"

int lowerRights() { return setegid(getgid()) == 0 && seteuid(getuid()) == 0 ? 1 : 0; }

int settleRights(int privileged, int tool) {
  const gid_t group = getgid();
  if (setresgid(group, group, group) != 0) return 0;
  if (privileged && tool != TOOL_QUORLIN) return setresuid(0, 0, 0) == 0 ? 1 : 0;
  const uid_t user = getuid();
  return setresuid(user, user, user) == 0 ? 1 : 0;
}
