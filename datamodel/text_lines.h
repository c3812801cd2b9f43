// Reading text files line by line with a bounded line.
#pragma once

#include <cstdio>

// The longest line the text files are read with, its line end included.
constexpr int TEXT_LINE_SIZE = 1024;

// Reads the next line (at most TEXT_LINE_SIZE - 1 characters) into line;
// the rest of a longer line is skipped, so that no piece of it passes for a
// line of its own. False at the end of the file.
bool readBoundedLine(FILE *file, char *line);
