// The printer types list read from printers.def, and its look-ups.
#include <string>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/gengui.h"
#include "datamodel/gengui_oppanel.h"
#include "datamodel/gengui_scan.h"
#include "datamodel/memory.h"

namespace {

// A count of 0 means not read yet.
PrinterTypeList typeList;
// Frees an entry's fullGui; while it is null, freeEntries leaves those pointers alone.
void (*releaseFullGui)(void *) = nullptr;

// Also used on a table read only in part, with its full count, so rows not reached must still be
// zero from Malloc.
void freeEntries(PrinterTypeEntry *entries, int count) {
  for (int i = 0; i < count; ++i) {
    Free(entries[i].directory);
    for (char *icon : entries[i].icons) Free(icon);
    OPfreeDefinition(entries[i].panel);
    Free(entries[i].panel);
    if (entries[i].fullGui && releaseFullGui) releaseFullGui(entries[i].fullGui);
  }
  Free(entries);
}

// One row: "%hu %s %s %s %s".
bool readEntry(const char *row, PrinterTypeEntry &entry) {
  // A row "7 abc x y z" gives type 7, the directory "abc" under the parent directory, and the
  // icons x, y and z. Words beyond the fifth are ignored.
  int type = 0;
  std::string words[4];
  const char *p = row;
  if (!scanInts(p, &type, 1) || type < 0 || type > 0xFFFF) return false;
  for (std::string &word : words)
    if (!scanWord(p, word)) return false;
  entry.type = static_cast<uint16_t>(type);
  // Failed copies are not reported here: false means a corrupt row, and readTypeList tests the
  // pointers itself.
  entry.directory = dupstr((std::string(GenGuiGetParentDir()) + "/" + words[0]).c_str());
  for (int i = 0; i < 3; ++i) entry.icons[i] = dupstr(words[i + 1].c_str());
  return true;
}

void readTypeList() {
  const std::string path = std::string(GenGuiGetParentDir()) + "/printers.def";
  char **strings = GenGuiReadFile(path.c_str());
  if (!strings) return;
  // Every row is a string of its own, so a count beyond the strings read is
  // corrupt before anything is allocated for it.
  int rows = -1;
  while (*strings[rows + 1]) ++rows;
  int count = 0;
  const char *p = strings[0];
  // The first string is the count and is not a row, so "2" and two more strings give rows = 2.
  // Without strings rows stays -1. Rows beyond the count are ignored.
  if (rows < 0 || !scanInts(p, &count, 1) || count <= 0 || count > rows) {
    NLSCreateErrorNode(msg::QNtypefileBad_780, NLSInformationType, "Corrupt Printer Types File",
                       nullptr, path.c_str());
    return;
  }
  auto *entries = static_cast<PrinterTypeEntry *>(
      Malloc(sizeof(PrinterTypeEntry) * static_cast<size_t>(count)));
  if (!entries) return;
  for (int i = 0; i < count; ++i) {
    if (!readEntry(strings[i + 1], entries[i])) {
      freeEntries(entries, count);
      NLSCreateErrorNode(msg::QNtypefileBad_780, NLSInformationType, "Corrupt Printer Types File",
                         nullptr, path.c_str());
      return;
    }
    // Out of memory, not a corrupt file, so message 780 is not raised.
    if (!entries[i].directory || !entries[i].icons[0] || !entries[i].icons[1] ||
        !entries[i].icons[2]) {
      freeEntries(entries, count);
      return;
    }
  }
  // Set only when every row is complete, so after a failure the list stays empty and the next
  // request reads the file again.
  typeList.count = count;
  typeList.entries = entries;
}

const PrinterTypeEntry *entryOf(short type) {
  PrinterTypeList *list = GenGuiGetTypeList();
  int i = GenGuiIndex(list, static_cast<uint16_t>(type));
  return i < 0 ? nullptr : &list->entries[i];
}

}  // namespace

void GenGuiSetFullGuiRelease(void (*release)(void *)) { releaseFullGui = release; }

// Never null: when the file cannot be used the caller gets an empty list, in which GenGuiIndex
// finds nothing.
PrinterTypeList *GenGuiGetTypeList() {
  if (typeList.count == 0) readTypeList();
  return &typeList;
}

int GenGuiIndex(const PrinterTypeList *list, uint16_t type) {
  if (!list) return -1;
  // The first match wins, so a later row with the same type is never reached.
  for (int i = 0; i < list->count; ++i)
    if (list->entries[i].type == type) return i;
  return -1;
}

int GenGuiCheck(short type) { return entryOf(type) ? 1 : 0; }

char *GenGuiGetDirectory(short type) {
  const PrinterTypeEntry *entry = entryOf(type);
  return entry ? entry->directory : nullptr;
}

char *GenGuiGetPrinterIcon(short type, char which) {
  const PrinterTypeEntry *entry = entryOf(type);
  if (!entry) return nullptr;
  // Values other than 0 and 1 all select the third icon.
  return entry->icons[which == 0 ? 0 : which == 1 ? 1 : 2];
}

char *GenGuiGetBidiIcon(char bidiClass) {
  // Nine bytes hold the longest name, "bidi_esc", and its NUL. The array is static because callers
  // get a pointer into it.
  static char names[4][9] = {"blank", "unidi", "bidi", "bidi_esc"};
  if (bidiClass < 0 || bidiClass > 3) return nullptr;
  return names[static_cast<int>(bidiClass)];
}

#ifdef QUORLIN_TEST_SEAMS
void GenGuiForgetTypeList() {
  freeEntries(typeList.entries, typeList.count);
  // Empties the list after the entries are freed, so the next GenGuiGetTypeList reads the file
  // again.
  typeList = {};
  // Definitions read with caching off are not held by the entries and need their own release.
  OPforgetUncachedDefinitions();
}
#endif
