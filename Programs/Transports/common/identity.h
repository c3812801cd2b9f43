// The transport's two identities: the real user who sent the job, and the
// effective identity the transport runs with. Every switch happens in a child
// process, so the transport itself keeps both.
#pragma once

#include <functional>
#include <string>

// Saves the real and effective user and group ids.
void init_uids();
// Make the calling process the saved real / effective identity for good;
// 0, or -1 when the switch is refused.
int change_to_real_user();
int change_to_effective_user();

enum class Identity { real, effective };

// Runs body in a child process with the identity and waits for it: the
// body's result as exit status, or -1 when the child could not run or switch.
int run_in_child(Identity identity, const std::function<int()> &body);

// Opens a file for appending (made when missing) with the real user's rights
// and hands the descriptor back: the file is never opened with rights the
// real user lacks. -1 when the real user may not.
int open_as_real_user(const std::string &path);
