// Choosing the language and opening its catalogue file.
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common_libraries/NLS/nls.h"
#include "common_libraries/NLS/nls_internal.h"
#include "common_libraries/NLS/nls_test_seams.h"
#include "common_libraries/paths/paths.h"

char *session_language = nullptr;

namespace {

// Null means no open has been tried since the start or the last close; -1, catopen's own failure
// value, is stored so that later opens do not try again.
const nl_catd kNotTried = nullptr;
const nl_catd kFailed = reinterpret_cast<nl_catd>(-1);

nl_catd catalogue_handle = kNotTried;
// Borrowed from the environment or the literal "C", so it is never freed; session_language is the
// heap copy.
const char *language_name = nullptr;

#ifdef QUORLIN_TEST_SEAMS
int catopen_calls = 0;
#endif

nl_catd openCatalogueFile(const std::string &path) {
#ifdef QUORLIN_TEST_SEAMS
  ++catopen_calls;
#endif
  // The path contains a slash, so catopen takes it as it stands and does not search NLSPATH.
  return catopen(path.c_str(), 0);
}

// The language becomes part of a file path, and some tools run with raised
// rights when they open the catalogue: a name that could leave the catalogs
// directory is not a language.
bool usableLanguage(const char *name) {
  return *name && !strchr(name, '/') && strcmp(name, ".") != 0 && strcmp(name, "..") != 0;
}

std::string cataloguePath() {
  std::string path = paths::install_path("/etc/catalogs/");
  path += getLanguageVar();
  path += "/Quorlin.cat";
  return path;
}

}  // namespace

#ifdef QUORLIN_TEST_SEAMS
int nlsCatopenCalls() { return catopen_calls; }
#endif

nl_catd getNLSFileHandle() { return catalogue_handle; }

void setNLSFileHandle(nl_catd handle) { catalogue_handle = handle; }

char *getLanguageRootDir() { return const_cast<char *>(paths::root_prefix()); }

char *getLanguageVar() {
  if (!language_name) {
    const char *value = getenv("LANG");
    // LC_MESSAGES counts only when LANG is unset: an empty LANG with LC_MESSAGES=fr gives "C", not
    // "fr".
    if (!value) value = getenv("LC_MESSAGES");
    if (!value || !usableLanguage(value)) value = "C";
    language_name = value;
    session_language = strdup(language_name);
  }
  return const_cast<char *>(language_name);
}

nl_catd openNLSMessageCatalogue(int warn) {
  nl_catd handle = getNLSFileHandle();
  initNLSArray();
  setlocale(LC_ALL, "");
  const std::string path = cataloguePath();
  if (handle == kNotTried) {
    struct stat st;
    handle = kFailed;
    // The stat check keeps a directory or a missing file from reaching catopen.
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      handle = openCatalogueFile(path);
      if (handle == kNotTried) handle = kFailed;
    }
  }
  // Also reached when an earlier open failed, so each call with warn set raises the warning again.
  // The failure is stored before the warning is composed, which makes NLSMessageFormat use the
  // built-in text.
  if (handle == kFailed) {
    setNLSFileHandle(kFailed);
    if (warn)
      NLSCreateErrorNode(kNLSErrorMsgNotOpened, NLSInformationType, "Catalogue Not Opened.",
                         nullptr, path.c_str());
    return kNotTried;
  }
  setNLSFileHandle(handle);
  return handle;
}

void closeNLSMessageCatalogue() {
  if (catalogue_handle != kNotTried) {
    catclose(catalogue_handle);
    catalogue_handle = kNotTried;
  }
}
