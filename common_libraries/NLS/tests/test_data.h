// The message data the tests check the table against, kept beside the tests
// as the callers quote it.
#pragma once

#include <map>
#include <string>

// Number -> key, from data/keys_by_number.txt ("N: key key ..." items, each
// key numbered one after the one before it).
std::map<int, std::string> expectedKeys();

// Number -> built-in text, from data/quoted_texts.txt (C escapes undone).
std::map<int, std::string> expectedTexts();

// The text with C escapes (\n, \t, \", \\) undone.
std::string cUnescaped(const std::string &escaped);
