// Virtual queue and device files as tag files: one "tag=value" line for each
// tagged entry of a filled form tree, in the order of a depth-first walk,
// read back into the program's option list. The print-path programs read the
// same lines, so no tag or value may break one.
#pragma once

#include <string>
#include <vector>

#include "datamodel/nodes.h"

// How Que_dev_input puts the file in place: over an existing one (which
// keeps its mode), or as a new file that never replaces anything.
enum class TagFileWrite { replace, create };

// Writes tree's tagged values to path through a temporary file, so that a
// reader never sees half a file. A new file gets the mode the process's file
// creation mask allows. 0; -1 after message 487 (tree is not a menu), 216 (a
// tag or value holding a line end, or a tag holding "=") or 243 (path cannot
// be written, or is taken when creating); after a failure path is as it was.
int Que_dev_input(const char *path, NodePtr *tree, TagFileWrite how = TagFileWrite::replace);
// The same for the file name in the open directory dir, written relative to
// it; path is the file's name in the reports.
int Que_dev_input_at(int dir, const char *name, const char *path, NodePtr *tree,
                     TagFileWrite how = TagFileWrite::replace);

// The lines of a walk, and the first entry that cannot be written.
struct TagLines {
  std::string text;
  bool refused = false;
  char refusedCharacter = '\0';
  std::string refusedText;
  std::string refusedTag;
  std::vector<const MenuNode *> menus;  // the menus being walked, outermost first
};

// The walk: a menu walks its children in order (a menu already being walked
// is not entered again); a choice list or a list of existing items writes
// the value of its current item, a string its value, a number its value
// text; only entries with a tag write. Every other node writes nothing.
void Check_node(const NodePtr *node, TagLines &lines);
void Chase_menu(const MenuNode *menu, TagLines &lines);
void Chase_sclist(const ListNode *list, TagLines &lines);
void Chase_string(const StringNode *node, TagLines &lines);
void Chase_number(const NumberNode *node, TagLines &lines);

// Adds each line's key and value to the option list: the key is what stands
// before the first "=", the value the rest without its line end ("" for a
// line without "="); lines longer than 1,023 characters are cut there, lines
// without a key are skipped. 0; -1 after message 243 when path cannot be read
// or is a symbolic link or no plain file.
int Read_tags(const char *path);
// The same for the file name in the open directory dir; path is its name in
// the report.
int Read_tags_at(int dir, const char *name, const char *path);
