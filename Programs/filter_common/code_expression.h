// Code expressions: the arithmetic inside "$${" and "}" of a printer code,
// over the queue's option values.
//
//   expression: expression ("+" | "-") term | term
//   term:       term ("*" | "/") factor | factor
//   factor:     "-" factor | "(" expression ")" | number | name
//
// Numbers are decimal (".5" included) and read as doubles; a name stands
// for the leading integer of its option value (0 when unset). Arithmetic is
// double precision; the result is formatted with "%g".
#pragma once

#include <optional>
#include <string>

// Evaluates text (up to its first "}" or its end). A quotient by zero
// writes "divide by zero" and takes its left operand. A syntax error writes
// "syntax error": when a complete expression came before the token at
// fault, its value is still the result, otherwise there is none.
std::optional<std::string> evaluate_code_expression(const std::string &text);
