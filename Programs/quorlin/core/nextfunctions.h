// The table of next functions: the operations that the forms name by
// strings ending in "()", looked up whole by the form engine (for next
// strings and function nodes) and by the Motif front end. A row whose
// operation is not part of the client yet has a null handler, which the
// engine treats as a next string that leads nowhere.
#pragma once

// Every handler takes the three integers of a function node; a next string
// passes 0, 0, 0.
using NextFunction = void (*)(int, int, int);

struct NextFunctionEntry {
  const char *name;  // ends in "()"; null in an empty row
  NextFunction handler;
};

constexpr int kNextFunctionRows = 50;
// Rows 0 to 43 are filled; the rest stay empty.
constexpr int kNextFunctionNames = 44;

// Fills the table (once, at start).
void initNextFunctionArray();
// The table itself, kNextFunctionRows entries.
NextFunctionEntry *getNextFunctArray();
// The handler of the first row whose name equals name whole (a null name
// meets the first empty row), or null.
NextFunction getNextFunct(const char *name);

// The row's handler for an operation that takes no integers.
template <void (*Operation)()>
void withoutArguments(int, int, int) {
  Operation();
}
