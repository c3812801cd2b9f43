// One run of the compiler over a text description, up to the written binary
// file: what Digester does before it records the description in the list.
#pragma once

// The result when the input cannot be opened (after its message).
constexpr int kCannotOpen = -1;

// Compiles the description in input to file_name (set by the caller) plus
// ".b". Returns 0 when it was written, 1 after syntax errors, 255 when the
// compiler gave up, or kCannotOpen.
int compileDescription(const char *program, const char *input);
