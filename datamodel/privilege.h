// The privilege decision: whether the user may administer (the real user is
// root, or one of the user's groups owns the installed program file of the
// running tool), and the group and name helpers it rests on.
#pragma once

// Decided on the first call, which also sets the process's user id (root for
// a privileged tool other than quorlin, else the real user); later calls
// return the kept answer.
char isPrivilidged();
// setuid(0): 0, or -1 on failure.
int makeRoot();
// 1 when the user's primary group is gid or the user is a member of it.
int is_in_group(unsigned uid, unsigned gid);
// A copy in a static buffer without leading and trailing blanks and
// backspaces.
char *strip_name(const char *name);
