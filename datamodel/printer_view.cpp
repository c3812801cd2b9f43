/*
 * Writes and reads small text files that keep a choice of printers: two identifying lines, a
 * server line, a nickname line, then one address per line. Saving picks the selected numbers out
 * of the list of all printers and formats their addresses; reading checks the identifying lines
 * before it hands anything to the caller. Both ways resolve a plain name against the same
 * directory, so a saved view is found again by its name.
 */
#include "datamodel/printer_view.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "common_libraries/paths/paths.h"
#include "datamodel/hooks.h"
#include "datamodel/qnclientutils.h"

namespace {

constexpr const char *kMagic = "QNprtView";
constexpr const char *kVersion = "VER 1.00";
constexpr size_t kLongestServerLine = 254;

// ".quorlin" in the home directory of the real user (not of the
// environment's HOME); "" when the user has no home directory.
std::string viewDirectory() {
  struct passwd *user = getpwuid(getuid());
  if (!user || !user->pw_dir || !*user->pw_dir) return {};
  return paths::fixed_path(user->pw_dir) + "/.quorlin";
}

bool hasSlash(const char *name) { return std::strchr(name, '/') != nullptr; }

// One whole line without its line end; false at the end of the file.
bool readLine(FILE *file, std::string &line) {
  line.clear();
  int c;
  while ((c = std::fgetc(file)) != EOF && c != '\n') line += static_cast<char>(c);
  // A last line without a line end still counts, and so does an empty line: "a", "" and "b" come
  // out of "a\n\nb" before false.
  return c != EOF || !line.empty();
}

bool selected(const int *selection, int number) {
  // Element 0 is the count, so {2, 7, 9} selects printers 7 and 9 and the numbers start at index
  // 1.
  for (int i = 1; i <= selection[0]; ++i)
    if (selection[i] == number) return true;
  return false;
}

}  // namespace

int createPrtViewFileHeader(FILE *file, char **server) {
  // A null server, at either level, leaves "SERVER=" empty but keeps the line, because the reader
  // finds lines by position.
  std::fprintf(file, "%s\n%s\nSERVER=%s\nNICKNAME=\n", kMagic, kVersion,
               server && *server ? *server : "");
  return 0;
}

namespace {

// openPrtViewFileName, also giving the path of the new file.
FILE *openNewViewFile(const char *name, std::string &path) {
  if (!name || !*name) return nullptr;
  path = name;
  std::string directory = viewDirectory();
  if (!hasSlash(name) && !directory.empty()) {
    struct stat info;
    // lstat looks at the entry itself, so a link of this name counts as present even if its target
    // is gone.
    if (lstat(directory.c_str(), &info) != 0) {
      if (mkdir(directory.c_str(), 0700) != 0) {
        std::printf("ERROR: Could not create the %s directory.\n", directory.c_str());
        return nullptr;
      }
      std::printf("The directory, %s, has been created.\n", directory.c_str());
    }
    path = directory + "/" + name;
  }
  // Created here or not at all: an existing file (or a link in its place) is
  // never written through.
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    // Other causes print nothing here; savePrinterView reports any null result with a message of
    // its own.
    if (errno == EEXIST) std::printf("The file, %s, already exists\n", path.c_str());
    return nullptr;
  }
  FILE *file = fdopen(fd, "w");
  // A failed fdopen does not take over the descriptor, so it must be closed here.
  if (!file) close(fd);
  return file;
}

}  // namespace

FILE *openPrtViewFileName(const char *name) {
  std::string path;
  return openNewViewFile(name, path);
}

FILE *findPrtViewFile(const char *name) {
  if (!name || !*name) return nullptr;
  std::string directory = viewDirectory();
  if (!hasSlash(name) && !directory.empty()) {
    std::string path = directory + "/" + name;
    struct stat info;
    // An entry in the view directory settles the search even if it cannot be opened. Only when
    // there is none is the plain name tried against the current directory.
    if (lstat(path.c_str(), &info) == 0) return std::fopen(path.c_str(), "r");
  }
  return std::fopen(name, "r");
}

char readPrinterViewListFile(const char *name, char **addresses, int capacity, int *count,
                             char *server, size_t serverSize, char headerOnly) {
  // Zeroed before anything can fail, so the caller can loop over count addresses after either
  // result.
  if (count) *count = 0;
  FILE *file = findPrtViewFile(name);
  if (!file) {
    NLSCreateErrorNode(msg::GENCouldNotOpenFile_243, NLSInformationType, "ANF", nullptr,
                       name ? name : "");
    return 0;
  }
  std::string line;
  // Only the first 9 and 8 characters are compared, so trailing characters, such as a carriage
  // return, do no harm. The && chain also fixes the order in which the two lines are read.
  bool valid = readLine(file, line) && line.compare(0, 9, kMagic) == 0 && readLine(file, line) &&
               line.compare(0, 8, kVersion) == 0;
  if (!valid) {
    NLSCreateErrorNode(msg::GENInvalidFile_2380, NLSInformationType, "ANF", nullptr, name);
    std::fclose(file);
    return 0;
  }
  // Read even when no server is wanted, so that the next read meets the nickname line.
  readLine(file, line);
  if (server && serverSize > 0) {
    // The limit covers the whole line: after "SERVER=" 247 characters are left for the value. The
    // value is then cut to the caller's storage, so "printhost1" with serverSize 8 arrives as
    // "printho" and its closing zero.
    line.resize(std::min(line.size(), kLongestServerLine));
    size_t equals = line.find('=');
    std::string value = equals == std::string::npos ? "" : line.substr(equals + 1);
    value.resize(std::min(value.size(), serverSize - 1));
    std::memcpy(server, value.c_str(), value.size() + 1);
  }
  if (!headerOnly && addresses && count) {
    // Skips the nickname line; otherwise its words would be taken for addresses.
    readLine(file, line);
    char word[256];
    // Capacity is tested before the scan, so no word is read without a slot for it. The width 255
    // leaves room in word for the closing zero.
    while (*count < capacity && std::fscanf(file, "%255s", word) == 1)
      addresses[(*count)++] = dupstr(word);
  }
  std::fclose(file);
  return 1;
}

void savePrinterView(int *selection, const char *name, char **server) {
  if (!name || !*name || !selection || selection[0] <= 0) return;
  std::string path;
  FILE *file = openNewViewFile(name, path);
  if (!file) {
    NLSCreateErrorNode(msg::GENFileNotCreated_2787, NLSInformationType, "ANF", nullptr, name);
    return;
  }
  createPrtViewFileHeader(file, server);
  if (NodeArray *printers = getAllPrinters()) {
    for (int i = 0; i <= printers->last; ++i) {
      NodePtr *node = printers->items[i];
      auto *printer =
          node && node->type == NODE_PRINTER ? static_cast<PrinterHost *>(node->record) : nullptr;
      if (printer && printer->entry && selected(selection, printer->number))
        std::fprintf(file, "%s\n", getAddressFormatted(printer->entry));
    }
  }
  // The error flag has to be read before fclose ends the stream. fclose is checked too, since
  // buffered text may reach the disk only then, and fail there.
  bool written = !std::ferror(file);
  if (std::fclose(file) != 0) written = false;
  if (!written) {
    unlink(path.c_str());  // no half-written view is left behind
    NLSCreateErrorNode(msg::GENFileNotCreated_2787, NLSInformationType, "ANF", nullptr, name);
    return;
  }
  NLSCreateErrorNode(msg::GENFileCreated_2379, NLSInformationType, "ANF", nullptr, name);
}
