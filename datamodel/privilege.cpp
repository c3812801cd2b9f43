// Whether the user may administer: the real user is root, or one of the
// user's groups owns the installed program file of the running tool.
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/hooks.h"
#include "datamodel/privilege.h"

namespace {

// The slots of the program's table of tool names.
constexpr int kProgramNameSlots = 20;
// The index of the client under its own name.
constexpr int kClientTool = 0;

bool decided = false;
char privileged = 0;

// The installed program file of the running tool, or "" when the program
// names no tool.
std::string toolFile() {
  char **names = getProgramNames();
  int tool = getRealName();
  if (!names || tool < 0 || tool >= kProgramNameSlots || !names[tool]) return {};
  return paths::install_path("/bin/") + names[tool];
}

// The user's groups: the supplementary groups and the real group. (Not the
// effective group: a program installed set-group-id would make everyone a
// member of the file's own group.) Empty after message 418 when they cannot
// be read.
bool userGroups(std::vector<gid_t> &groups) {
  long most = sysconf(_SC_NGROUPS_MAX);
  int count = getgroups(0, nullptr);
  if (count < 0 || (most >= 0 && count > most)) {
    NLSCreateErrorNode(msg::GENTooManyGroups_418, NLSInformationType, "TMGS", nullptr);
    return false;
  }
  groups.resize(static_cast<size_t>(count));
  count = getgroups(count, groups.data());
  if (count < 0) {
    NLSCreateErrorNode(msg::GENTooManyGroups_418, NLSInformationType, "TMGS", nullptr);
    return false;
  }
  groups.resize(static_cast<size_t>(count));
  groups.push_back(getgid());
  return true;
}

bool ownsToolFile(const std::vector<gid_t> &groups) {
  std::string path = toolFile();
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0) {
    NLSCreateErrorNode(msg::GENCanNotStat_226, NLSInformationType, "CNS", nullptr, path.c_str());
    return false;
  }
  for (gid_t group : groups)
    if (group == info.st_gid) return true;
  return false;
}

char decide() {
  if (getuid() == 0) return 1;
  std::vector<gid_t> groups;
  return userGroups(groups) && ownsToolFile(groups) ? 1 : 0;
}

}  // namespace

int makeRoot() { return setuid(0) == 0 ? 0 : -1; }

char isPrivilidged() {
  if (decided) return privileged;
  decided = true;
  privileged = decide();
  // A privileged tool runs as root; the client and unprivileged runs give up
  // the rights of the program file's owner. A tool that cannot become root
  // is not privileged.
  if (privileged && getRealName() != kClientTool && makeRoot() != 0) privileged = 0;
  if ((!privileged || getRealName() == kClientTool) && getuid() != 0) {
    if (seteuid(getuid()) != 0) privileged = 0;
  }
  return privileged;
}

char *strip_name(const char *name) {
  static std::string stripped;
  stripped = name ? name : "";
  auto strippable = [](char c) { return c == ' ' || c == '\t' || c == '\b'; };
  while (!stripped.empty() && strippable(stripped.back())) stripped.pop_back();
  size_t first = 0;
  while (first < stripped.size() && strippable(stripped[first])) ++first;
  stripped.erase(0, first);
  return stripped.data();
}

int is_in_group(unsigned uid, unsigned gid) {
  struct passwd *user = getpwuid(uid);
  if (!user) return 0;
  if (user->pw_gid == gid) return 1;
  std::string login = user->pw_name;
  struct group *group = getgrgid(gid);
  if (!group || !group->gr_mem) return 0;
  for (char **member = group->gr_mem; *member; ++member)
    if (login == strip_name(*member)) return 1;
  return 0;
}
