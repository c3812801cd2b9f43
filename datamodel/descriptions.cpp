// The description list "desc.file": one "name=description" line per
// compiled printer description.
#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common_libraries/paths/paths.h"
#include "datamodel/atomic_file.h"
#include "datamodel/commands.h"
#include "datamodel/descriptions.h"
#include "datamodel/plain_file.h"
#include "datamodel/text_lines.h"

namespace {

constexpr const char *kMarker = "DESCRIPTION:";

OptionList *descriptions = nullptr;

std::string descriptionFile() { return paths::install_path("/etc/pdd/bin/desc.file"); }

// The text of a grep line after "DESCRIPTION:" and the character behind it,
// up to the line end; false when the line holds no marker.
bool descriptionOf(const char *line, std::string &description) {
  const char *marker = std::strstr(line, kMarker);
  if (!marker) return false;
  const char *text = marker + std::strlen(kMarker);
  if (*text && *text != '\n') ++text;
  description.assign(text, std::strcspn(text, "\n"));
  return true;
}

}  // namespace

void setDescriptionOptionList(OptionList *list) { descriptions = list; }

OptionList *getDescriptionOptionList() { return descriptions; }

void readInPrinterDescriptionFile() {
  FILE *file = openPlainStream(AT_FDCWD, descriptionFile().c_str(), true);
  if (!file) return;
  // The file is the whole list: reading it again must not repeat its pairs.
  freeOptionList(descriptions);
  descriptions = nullptr;
  char line[TEXT_LINE_SIZE];
  while (readBoundedLine(file, line)) {
    line[std::strcspn(line, "\n")] = '\0';
    char *equals = std::strchr(line, '=');
    if (!equals) continue;
    *equals = '\0';
    descriptions = addOptionValue(line, equals + 1, descriptions);
  }
  std::fclose(file);
}

void writeOutPrinterDescriptionFile() {
  std::string contents;
  for (const OptionList *pair = descriptions; pair; pair = pair->next) {
    contents += pair->name ? pair->name : "";
    contents += '=';
    contents += pair->value ? pair->value : "";
    contents += '\n';
  }
  replaceFileContents(descriptionFile(), contents, 0644);
}

void addPrinterDescription(const char *name, const char *description) {
  readInPrinterDescriptionFile();
  descriptions = changeOptionList(name, description, descriptions);
  writeOutPrinterDescriptionFile();
}

char *getQueueDescription(const char *name) { return deleteOptionList(name, &descriptions); }

char *baseName(const char *path) {
  if (!path) return dupstr("");
  const char *slash = std::strrchr(path, '/');
  return dupstr(slash ? slash + 1 : path);
}

void addPrinterDescriptionToFile(const char *source, const char *output) {
  if (!source || !output) return;
  // "--" keeps a source whose name begins with "-" from being an option.
  darray *lines = nullptr;
  std::string grep = paths::fixed_path("/bin/grep");
  int status = srun_command("%s DESCRIPTION -- %s", grep.c_str(), source, &lines);
  std::string description;
  bool found = false;
  if (status == 0 && lines)
    for (int i = 0; i < lines->count && !found; ++i)
      found = descriptionOf(lines->items[i], description);
  darray_free(&lines);
  if (!found) return;
  char *base = baseName(output);
  std::string name = std::string(base ? base : "") + ".b";
  Free(base);
  addPrinterDescription(name.c_str(), description.c_str());
}
