// Catalogue messages as strings, for the graphic view's cards.
#pragma once

#include <string>

// Message number composed with printf-style arguments, whole: the
// catalogue's own composition stops at 1,023 characters, and a serial number
// or a name from the printer may be longer. "" for a number without a text.
std::string messageText(int number, ...);
