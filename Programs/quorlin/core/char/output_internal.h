// What the row, redraw and footer units share.
#pragma once

#include <string>

namespace output {

// Replaces a "MSG#" reference by its text, freeing the reference.
void translate(char *&text);
// The text padded with blanks to width (and cut to it when cut is set).
std::string padded(const char *text, int width, bool cut);
// The value in room characters: itself when it fits, else "< " and its end.
std::string tailFitted(const char *value, int room);

}  // namespace output
