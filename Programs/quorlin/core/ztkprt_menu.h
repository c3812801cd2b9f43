// The tools' form tree at start-up: the form stacks, the tree read from
// "ldd.b" of the installation's etc directory, and the ztkprt menu
// ("ztkprtTopNode") edited for this run: the old package's entries, the
// server entries, the removed entries and the privileged pair.
#pragma once

// Ends the program with status -1 when the tree cannot be read (the reader
// reports why) or has no ztkprt menu ("Main memory item not found!\n" on
// standard output).
void initZtkprtMemory();

// 1 when "/usr/bin/chvirprt" is a symbolic link to a regular file: the older
// print utility is installed. Tested once.
int oldPackageExist();
