// The tools' command lines: the flag functions every reader of the command
// line uses, and the dispatch of the tool's own parser.
//
// A flag matches an argument that begins with it, so "-d" also finds
// "-display" and "-dev". The argument count is passed by reference where
// arguments are removed; removing keeps the vector ended by a null pointer.
#pragma once

// The index of the first argument from 1 on that begins with flag (an empty
// argument never matches), or -1; -1 with fewer than two arguments.
int findFlag(int argc, char **argv, const char *flag);
// The value of flag, removed with it: the next argument when the flag stands
// alone and the next does not begin with "-" (both removed), else the text
// attached to the flag (the argument removed). A new string the caller frees;
// null when the flag is missing or has no value (a lone flag is removed all
// the same).
char *getArgument(int *argc, char **argv, const char *flag);
// The same value, nothing removed.
char *getArgumentNoShift(int argc, char **argv, const char *flag);
// Removes n arguments at index (fewer when the vector ends first).
void shiftArguments(int *argc, char **argv, int index, int n);

// The tool's parser: messages go to standard error (display mode 4) while it
// runs; the command-line runs of the tools end the program here.
void parseCommandline(int *argc, char **argv);
