// The builders that turn menu tables into Motif menus: every entry labelled
// with its catalogue message, greyed when the user may not use it, its items
// calling the menu dispatcher with their menu id (also their user data) and
// kept in the handle table; and the option menu of a single-choice list.
#pragma once

#include <Xm/Xm.h>

struct ListNode;
struct MenuEntry;

// A menu bar "menuBar" attached to the top, left and right of the form
// parent, one cascade per row of table, the last one the help cascade at the
// right end. Returned unmanaged.
Widget buildMenuBar(Widget parent, const MenuEntry *table);
// A managed cascade named name in parentMenu opening a pulldown "pulldown"
// that holds the rows of subTable. Insensitive when privileged is set and the
// user is not privileged; no mnemonic when mnemonic is kNoMessage.
Widget buildPulldownMenu(Widget parentMenu, const char *name, int label, int mnemonic,
                         const MenuEntry *subTable, char privileged);
// A popup menu "menuPopup" for parent holding the rows of table; its items
// are greyed by the privilege rule alone. Returned unmanaged, for the
// caller's own button handler to post.
Widget buildPopupMenu(Widget parent, const MenuEntry *table);
// A managed option menu "optionMenu" in parent with one choice per item of
// list, showing the list's default item. The items' labels are translated in
// the list itself; a choice makes its index the list's current item.
Widget buildOptionMenu(Widget parent, ListNode *list, ArgList args, Cardinal argCount);
