// Composing a message from operands that arrive as text, as NLSText's
// command line gives them.
#pragma once

#include <string>
#include <vector>

// Expands format with the operands in order, each converted to the type its
// conversion takes (a number for "%d", the first character for "%c"); a
// conversion without an operand prints as an empty text or 0. At most 1,023
// characters come out.
std::string composeWithOperands(const char *format, const std::vector<std::string> &operands);
