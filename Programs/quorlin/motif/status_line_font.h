// The font of the count line and of the bubble help.
#pragma once

#include <Xm/Xm.h>

// The font list made, on the first call, from the first font of the
// resource "Quorlin*statusLine.fontList" (up to its first comma, without
// trailing blanks) with the tag "normal"; null when the resource is unset,
// for the language "ja", or when the font does not load, so that the
// widgets' own font applies. The same list on every later call.
XmFontList statusLineFontList();
