// The validation functions of paths, users and banners.
#include <pwd.h>
#include <sys/stat.h>

#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/listings.h"
#include "datamodel/validfunctions.h"

namespace {

// Treats a null text like an empty one, so the validators can test both before reading the first
// character.
bool empty(const char *text) { return !text || !*text; }

}  // namespace

// Returns 1 for an accepted path and 0 for a refused one, raising a message that names the reason.
// An empty text is refused without a message. stat follows links, so a link to a character device
// passes.
int valid_char_path(const char *text) {
  if (empty(text)) return 0;
  if (text[0] != '/') {
    NLSCreateErrorNode(msg::GENNotFullPath_349, NLSInformationType, "NFP", nullptr, text);
    return 0;
  }
  struct stat info;
  if (stat(text, &info) != 0) {
    NLSCreateErrorNode(msg::GENFileDoesNotExist_278, NLSInformationType, "DNE", nullptr, text);
    return 0;
  }
  if (!S_ISCHR(info.st_mode)) {
    NLSCreateErrorNode(msg::ZTKFileNotCharSpecial_510, NLSInformationType, "NCS", nullptr, text);
    return 0;
  }
  return 1;
}

// Unlike valid_char_path this takes relative paths too, which stat resolves from the current
// directory.
int valid_reg_file(const char *text) {
  if (empty(text)) return 0;
  struct stat info;
  if (stat(text, &info) != 0) {
    NLSCreateErrorNode(msg::GENFileDoesNotExist_278, NLSInformationType, "FDNE", nullptr, text);
    return 0;
  }
  if (!S_ISREG(info.st_mode)) {
    NLSCreateErrorNode(msg::GENFileNotRegFile_283, NLSInformationType, "FNRF", nullptr, text);
    return 0;
  }
  return 1;
}

// Accepts a file that may not exist yet. An empty text is valid here, where the other path checks
// refuse it.
int valid_reg_path(const char *text) {
  if (empty(text)) return 1;
  struct stat info;
  if (stat(text, &info) == 0) {
    if (S_ISREG(info.st_mode)) return 1;
    NLSCreateErrorNode(msg::GENFileNotRegFile_283, NLSInformationType, "FNRF", nullptr, text);
    return 0;
  }
  // A new file: in an existing directory, named by a full path.
  std::string path = text;
  size_t slash = path.rfind('/');
  // The last slash splits directory and name: "/home/out" has it at 5, giving "/home". Refused are
  // relative paths, paths ending in a slash and names directly under the root, where slash is 0
  // and the directory part would be empty. A text without any slash already fails the first test.
  if (path[0] != '/' || slash == 0 || slash == path.size() - 1) {
    NLSCreateErrorNode(msg::GENNotFullPath_349, NLSInformationType, "NFP", nullptr, text);
    return 0;
  }
  std::string directory = path.substr(0, slash);
  if (stat(directory.c_str(), &info) != 0) {
    NLSCreateErrorNode(msg::GENPathDoesNotExist_370, NLSInformationType, "DNE", nullptr,
                       directory.c_str());
    return 0;
  }
  if (!S_ISDIR(info.st_mode)) {
    NLSCreateErrorNode(msg::GENNotADirectory_347, NLSInformationType, "NAD", nullptr,
                       directory.c_str());
    return 0;
  }
  return 1;
}

// Looks the name up in the system's user database; a null text is refused with an empty name in
// the message.
int valid_admin(const char *text) {
  if (text && getpwnam(text)) return 1;
  NLSCreateErrorNode(msg::GENUserDoesNotExist_430, NLSInformationType, "UDNE", nullptr,
                     text ? text : "");
  return 0;
}

// A full path only has to exist. Any other text, the empty one included, must be the name of an
// installed banner.
int valid_banner_file(const char *text) {
  std::string name = text ? text : "";
  if (!name.empty() && name[0] == '/') {
    struct stat info;
    if (stat(name.c_str(), &info) == 0) return 1;
    NLSCreateErrorNode(msg::GENFileDoesNotExist_278, NLSInformationType, "DNE", nullptr,
                       name.c_str());
    return 0;
  }
  darray *banners = get_dir(paths::install_path("/etc/banners").c_str(), LIST_ALL);
  if (!banners) return 1;  // nothing to check the name against
  int found = darray_find(banners, name.c_str());
  if (!found) {
    NLSCreateErrorNode(msg::ZTKNotFullBannerPath_542, NLSInformationType, "NFP", nullptr,
                       name.c_str());
    // One further message per installed banner follows the refusal, so the user sees the names
    // that would be accepted.
    for (int i = 0; i < banners->count; ++i)
      NLSCreateErrorNode(msg::GENNextFlag_332, NLSInformationType, "NF", nullptr,
                         banners->items[i]);
  }
  // The messages above read the names from this list, so it is freed only after them.
  darray_free(&banners);
  return found;
}
