// The words of a picture group: the general word (size, height, width, draw
// order) and the x and y words (position, relation, offset, overlap), each a
// run of properties, a letter and a signed number.
#include <cctype>
#include <climits>
#include <cstring>

#include "Programs/quorlin/motif/fullgui.h"
#include "datamodel/memory.h"
#include "datamodel/nodes.h"

namespace {

// The number at p as "%d" would read it, clamped to int; 0 without digits.
int numberAt(const char *p) {
  while (*p == ' ' || *p == '\t') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long long value = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p)
    if (value <= INT_MAX) value = value * 10 + (*p - '0');
  if (negative) value = -value;
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

// A property that falls back on the word's leading number when it is absent
// or 0: the size of a general word, the position of an x or y word.
int propertyOrLeading(const char *word, const char *letter) {
  const int value = getSpecialInfo(word, letter);
  return value != 0 ? value : numberAt(word);
}

// The character after the first "c": "-" above, "+" below.
int relationOf(const char *word) {
  const char *c = std::strchr(word, 'c');
  if (!c) return 0;
  return c[1] == '-' ? -1 : c[1] == '+' ? 1 : 0;
}

}  // namespace

void makeLower(char *text) {
  for (; text && *text; ++text)
    *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

int getSpecialInfo(const char *text, const char *letter) {
  if (!text || !letter || !*letter) return 0;
  const char *at = std::strstr(text, letter);
  return at ? numberAt(at + std::strlen(letter)) : 0;
}

void findGeneral(PictureNode *picture, const char *word) {
  picture->height = getSpecialInfo(word, "h");
  picture->width = getSpecialInfo(word, "w");
  picture->order = getSpecialInfo(word, "o");
}

void findXSpecial(PictureNode *picture, const char *word) {
  picture->xPosition = propertyOrLeading(word, "p");
  picture->xRelation = relationOf(word);
  picture->xOffset = getSpecialInfo(word, "o");
  picture->xOverlap = getSpecialInfo(word, "f");
  picture->xS = getSpecialInfo(word, "s");
}

void findYSpecial(PictureNode *picture, const char *word) {
  picture->yPosition = propertyOrLeading(word, "p");
  picture->yRelation = relationOf(word);
  picture->yOffset = getSpecialInfo(word, "o");
  picture->yOverlap = getSpecialInfo(word, "f");
  picture->yS = getSpecialInfo(word, "s");
}

int pictureSizeOf(const char *general) { return propertyOrLeading(general, "s"); }

NodePtr *createPictureNode(const char *key, const char *general, const char *xword,
                           const char *yword, const char *file) {
  auto *picture = static_cast<PictureNode *>(Malloc(sizeof(PictureNode)));
  if (!picture) return nullptr;
  picture->file = dupstr(file);
  NodePtr *node = picture->file ? create_node_ptr(NODE_PICTURE_PART, picture, key) : nullptr;
  if (!node) {
    Free(picture->file);
    Free(picture);
    return nullptr;
  }
  picture->key = node->name;
  findGeneral(picture, general);
  findXSpecial(picture, xword);
  findYSpecial(picture, yword);
  return node;
}
