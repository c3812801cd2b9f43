// The cache of named font lists: each name's fonts are loaded once, by the
// first request under that name, and its list is shared from then on.
#pragma once

#include <Xm/Xm.h>

// The font list of the one font name, tagged "normal", cached under that
// name.
XmFontList getFontList(const char *name);
// The font list cached under name, made by the first request from up to
// three (font name, tag) pairs ending with a null font name: a font that does
// not load adds nothing. Null when no font loaded, or after message 301 when
// the cache or its record cannot be made.
XmFontList getFontsList(const char *name, ...);
