// The rules of the client's text fields that need no display: the filter of
// every keystroke and paste, the maximum length and width a field takes from
// its node, and where the message window's cursor goes after an appended
// text. The Motif callbacks apply them; the tests check them as tables.
#pragma once

#include <string>

// What an entry field admits: at most maxLength characters, each in a
// character class of validType (datamodel's VALID_* mask) or in include, and
// never one in exclude.
struct EntryRules {
  int maxLength = 0;
  int validType = 0;
  std::string include;
  std::string exclude;
};

// The fate of one insertion into a field that holds currentLength
// characters.
struct FilterResult {
  bool accepted = false;  // false: the field is left as it was
  std::string kept;       // the characters that go in, in order
  std::string rejected;   // each character refused by the rules, in order
  bool bell = false;      // characters were refused or cut off
};

// A deletion (an empty insertion) is accepted. Unless ignoreLength is set, a
// full field refuses the insertion whole, silently, and an insertion that
// does not fit is cut to what does; characters the rules refuse are dropped
// and reported. Nothing left is a refusal.
FilterResult filterInsertion(int currentLength, const std::string &insertion,
                             const EntryRules &rules, bool ignoreLength);

// The maximum length of a string field: 19 for a node maximum of 63 or more
// (long descriptions would swamp a form), then 255 for the three prompts that
// name hosts and device paths, whatever the node said; otherwise the node's.
int stringFieldMaxLength(int nodeMaxLength, const char *prompt);

// The width of a field: the caller's columns when given (>= 1), else the
// node's maximum length or width; never more than 25 columns. A field whose
// width before that cap is 26 or more scrolls. columns 0 means the toolkit's
// default width.
struct FieldColumns {
  int columns = 0;
  bool scrolled = false;
};
FieldColumns fieldColumns(int columns, int nodeLength);

// The offset from the old end of the message window at which its cursor
// stands after text was appended: 1 for a text of at most one character or
// one ending in a newline, else the length of its last line plus one for
// the newline before it (the whole length when it has none).
int beginingOfLastLine(const char *text);
