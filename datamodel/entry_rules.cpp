// The character classes of string entries, and the named validation
// function an entry may carry.
#include <cctype>
#include <cstring>

#include "datamodel/isvalid.h"
#include "datamodel/validfunctions.h"

namespace {

// std::strchr also finds a string's closing zero byte, so a c of 0 is refused first; otherwise it
// would count as a member of each set. A null set has no members.
bool inSet(int c, const char *set) { return set && c != '\0' && std::strchr(set, c); }

bool inClasses(unsigned char c, int validType) {
  return ((validType & VALID_DIGITS) && std::isdigit(c)) ||
         ((validType & VALID_LETTERS) && std::isalpha(c)) ||
         ((validType & VALID_SPACE) && std::isspace(c)) ||
         ((validType & VALID_PUNCTUATION) && std::ispunct(c)) ||
         ((validType & VALID_CONTROL) && std::iscntrl(c));
}

}  // namespace

int isValidChar(int c, int validType, const char *includeSet, const char *excludeSet) {
  // The cis functions accept only EOF or values that fit an unsigned char, so a negative char is
  // wrapped first: -23 becomes 233.
  auto byte = static_cast<unsigned char>(c);
  // The exclude set is tested first and wins over both the classes and the include set.
  if (inSet(byte, excludeSet)) return 0;
  return inClasses(byte, validType) || inSet(byte, includeSet) ? 1 : 0;
}

int validateValidationFunctions(void *record, int type) {
  const char *name = nullptr;
  const char *text = nullptr;
  if (record && type == NODE_STRING) {
    name = static_cast<StringNode *>(record)->validationFunction;
    text = static_cast<StringNode *>(record)->value;
  } else if (record && type == NODE_NUMBER) {
    name = static_cast<NumberNode *>(record)->validationFunction;
    text = static_cast<NumberNode *>(record)->valueText;
  }
  ValidFunction function = findValidFunct(name);
  // An entry without a known function passes, and a function gets an empty text in place of a null
  // one.
  return !function || function(text ? text : "") ? 1 : 0;
}
