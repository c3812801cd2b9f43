// The menus of the Motif client as data: one table of rows per menu, each
// row an item, a separator, a cascade opening a sub-table, or a title line.
// A row with a null name ends its table.
#pragma once

// What a row makes.
enum MenuRowType : int { kItem = 0, kSeparator = 1, kCascade = 2, kLabel = 3 };

// The message number of a row without text or mnemonic.
constexpr int kNoMessage = 1;

struct MenuEntry {
  const char *name;  // widget name
  int label;         // message number of the text
  int mnemonic;      // message number whose first character is the mnemonic
  int type;          // a MenuRowType
  int id;            // menu id of an item, 0 to 68; 0 for the other rows
  char privileged;   // 1: insensitive for a user who is not privileged
  // Items: 0 keeps the item in the handle table under its id; any other
  // value leaves the slot to the dialog opened for the id. Cascades carry 2,
  // separators 1, labels 3.
  int noHandle;
  const MenuEntry *subMenu;  // a cascade's pulldown
};

// The popup of the message window.
extern const MenuEntry messagePopupMenu[];
// The menu bar of the client under its own name.
extern const MenuEntry quorlinMenuBar[];
// The menu bar of the client under a tool name.
extern const MenuEntry ztkprtMenuBar[];
// The popup of every printer status row.
extern const MenuEntry printerPopupMenu[];
