// The one syntax of the printer-type definition files: the double-quoted
// strings between the first "{" and its "}", outside nested /* */ comments.
#pragma once

#include <string>
#include <vector>

// Parses text (the file with its last byte already dropped, ending at its
// first NUL) and appends its strings in file order. False for a corrupt text:
// no "{", no closing "}", or a string without its closing quote.
//
// Two points of the syntax are settled here: a comment mark inside a quoted
// string is part of the string (strings are taken whole, like braces in
// them); and an empty quoted string reads as one blank, so that it keeps its
// place among the strings and is never taken for the empty end mark.
bool GenGuiParse(const char *text, std::vector<std::string> &strings);
