// The help texts of both front ends: the topics of the help file in the
// language's catalogs folder, shown as a help node.
//
// The help file holds topics, each the lines between "))Begin: TAG" and
// "))End: TAG". The markers are compared as prefixes: the first topic whose
// tag begins with the asked tag is the one read.
#pragma once

struct darray;

// Shows the topic tag (else the help tag of the node on top, else
// "Not_Available") of the help file named file (else "quorlin.help") as a
// help node through `display`. Without a topic the help node says so and
// names the tag and the file.
void FindHelp(const char *file, const char *tag);
// Adds the lines of the topic to lines, each line of the file in pieces of
// at most 80 characters, a final line feed or carriage return dropped. 0 when
// the file was read (with or without the topic), -1 for a null or empty tag or
// a file that cannot be opened.
int ReadHelp(const char *path, const char *tag, darray *lines);
// A new copy of the help tag of the node on top: for the client under its
// own name without one, the tag of its printer status screen; null without
// a node or tag.
char *getHelpTag();
