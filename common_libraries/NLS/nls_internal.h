// Shared between the catalogue's own units.
#pragma once

#include "common_libraries/NLS/nls.h"

// Message 2, the catalogue's own warning that the catalogue file could not be
// opened. The catalogue cannot use the generated constants: they are written
// from this table.
constexpr int kNLSErrorMsgNotOpened = 2;

// The slot of message n (an empty one outside the table), filling the table
// on first use.
const MessageSlot &nlsSlot(int n);

// True when both printf formats take the same arguments in the same order.
bool nlsSameConversions(const char *a, const char *b);
