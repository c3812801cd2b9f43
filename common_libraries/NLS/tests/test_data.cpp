/*
 * Reads the expected keys and texts from two files in the NLS_TEST_DATA directory into maps
 * ordered by message number. Both loaders open their file through openData, which throws when it
 * cannot be read, so missing data stops a test instead of giving it an empty map.
 */
#include "common_libraries/NLS/tests/test_data.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::ifstream openData(const char *name) {
  std::ifstream in(std::string(NLS_TEST_DATA) + "/" + name);
  if (!in) throw std::runtime_error(std::string("cannot read test data ") + name);
  return in;
}

}  // namespace

std::map<int, std::string> expectedKeys() {
  std::map<int, std::string> keys;
  std::ifstream in = openData("keys_by_number.txt");
  for (std::string line; std::getline(in, line);) {
    std::istringstream item(line);
    int n;
    char colon;
    // Lines that do not start with a number and a colon are passed over, which leaves room for
    // remarks.
    if (!(item >> n >> colon) || colon != ':') continue;
    // "4: a b c" stores a at 4, b at 5 and c at 6.
    for (std::string key; item >> key; ++n) keys[n] = key;
  }
  return keys;
}

std::map<int, std::string> expectedTexts() {
  std::map<int, std::string> texts;
  std::ifstream in = openData("quoted_texts.txt");
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    const size_t tab = line.find('\t');
    // The first real tab separates number and text; a tab within the text can be written as \t.
    texts[std::stoi(line.substr(0, tab))] = cUnescaped(line.substr(tab + 1));
  }
  return texts;
}

std::string cUnescaped(const std::string &escaped) {
  std::string text;
  for (size_t i = 0; i < escaped.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept.
    if (escaped[i] != '\\' || i + 1 == escaped.size()) {
      text += escaped[i];
      continue;
    }
    switch (escaped[++i]) {
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      // Covers \" and \\, and drops the backslash before any other character too.
      default:
        text += escaped[i];
        break;
    }
  }
  return text;
}
