// The codes Formatter puts around a job: the converted option codes of a
// description block's sequence, and the job title and user as PJL values.
#pragma once

#include <string>

#include "datamodel/nodes.h"

// The title and the user in double quotes, as one PJL value. Inside, a
// double quote becomes an apostrophe and a control character a blank, and
// "$" is written as its escape, so that nothing in them is read as a code
// or ends the PJL line. No title gives the empty text.
std::string quoted_title(const char *title);
std::string quoted_user(const char *user);

// The codes of the options named by sequence (names separated by
// separator), for their values in the option list, concatenated; options
// without a value are left out. The empty text for an empty sequence.
std::string get_converted_strings(const std::string &sequence, const NodePtr *tree, char separator,
                                  const std::string &title, const char *user);

// text without any separator character.
std::string remove_string_separator(const std::string &text, char separator);
