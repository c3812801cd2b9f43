// The gencat source that a message catalogue file is made from: one message
// set, each message under the number of its slot. The installation's catalogue
// is made from the built-in table, so that the table stays the one source of
// the texts; a translation starts from the same source.
#pragma once

#include <string>
#include <vector>

namespace nls {

struct SourceMessage {
  int number;       // the slot, 1 to 2901
  std::string key;  // written as a comment above the text; "" writes none
  std::string text;
};

// The source of the messages in set 1, in the order given. The texts are
// UTF-8, and gencat reads the source in a UTF-8 locale; every byte of a text
// then comes back unchanged from catgets: quotes, backslashes and control
// characters are escaped, and "%" is left for the composer.
std::string gencatSource(const std::vector<SourceMessage> &messages);

// Every slot of the built-in table that holds a text, empty texts included,
// in number order, each with its key.
std::vector<SourceMessage> builtInMessages();

}  // namespace nls
