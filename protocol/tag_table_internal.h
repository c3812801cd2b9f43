// Release helpers shared by the units of the tag table.
#pragma once

#include "protocol/tag_table.h"

// Frees every item of list (text, then item) and leaves list null.
void free_tag_items(TagItem *&list);
// Frees the value lists of a definition and leaves their heads null.
void free_tag_lists(TagDefinition &tag);
// Frees what a loaded definition owns and zeroes it.
void clear_tag_definition(TagDefinition &tag);
