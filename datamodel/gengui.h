// The printer-type definition files under the installation's pixmap
// directory: the reader of their shared syntax, and the printer types list
// ("printers.def") with its look-ups.
#pragma once

#include <cstdint>

struct OpPanelDefinition;

// The strings of a .def file followed by an empty string, or null after a
// message (type 6, the path as argument): 777 unreadable, 775 above 100,000
// bytes, 776 corrupt (also when empty), 320 out of memory. The array is the
// reader's and stays valid until the next call, which frees it; a null path
// only frees it.
char **GenGuiReadFile(const char *path);

// The pixmap directory and its "icons" folder.
char *GenGuiGetParentDir();
char *GenGuiGetIconDir();

// One row of printers.def.
struct PrinterTypeEntry {
  uint16_t type;
  char *directory;           // the pixmap directory, "/" and the row's name
  char *icons[3];            // no error, error, unknown state
  OpPanelDefinition *panel;  // cached panel definition, null until read
  void *fullGui;             // the graphic view's cached definition, its own
};

struct PrinterTypeList {
  int count;
  PrinterTypeEntry *entries;
};

// The graphic view's reader keeps its definition of a type in the entry
// (fullGui) and names here how one is freed when the list is forgotten.
void GenGuiSetFullGuiRelease(void (*release)(void *definition));

// Read on first use, and again on every call while it is empty. A corrupt
// file raises message 780 and leaves the list empty.
PrinterTypeList *GenGuiGetTypeList();
// The entry's position, or -1.
int GenGuiIndex(const PrinterTypeList *list, uint16_t type);
int GenGuiCheck(short type);
// Null for a type not in the list.
char *GenGuiGetDirectory(short type);
// which: 0 no error, 1 error, anything else unknown (what isAnError gives).
char *GenGuiGetPrinterIcon(short type, char which);
// "blank", "unidi", "bidi" or "bidi_esc" for the bidirectional classes 0 to 3.
char *GenGuiGetBidiIcon(char bidiClass);

#ifdef QUORLIN_TEST_SEAMS
// Forgets the printer types list with its cached definitions, so that a test
// can read another installation tree.
void GenGuiForgetTypeList();
#endif
