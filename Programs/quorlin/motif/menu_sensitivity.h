// Whether a menu item may be used, decided once when it is built: the
// privileged rows need a privileged user, and the entries that start a
// companion program need its program file as well.
#pragma once

struct MenuEntry;

// Items of a pulldown: the privilege rule, then the program rules.
bool pulldownItemSensitive(const MenuEntry &row);
// Items placed directly in a popup: the privilege rule alone.
bool popupItemSensitive(const MenuEntry &row);
// Cascades: the privilege rule.
bool cascadeSensitive(char privileged);
