// Binary description files written byte by byte, for tests that need files
// the writer would never produce.
#pragma once

#include <initializer_list>
#include <string>

// Appends to one growing string. The calls return the object itself, so they chain in the order
// the bytes take in the file.
class DescriptionBytes {
 public:
  DescriptionBytes &word(int value) {
    // Low byte first: 6 becomes 06 00 00 00 and -1 becomes four FF bytes.
    unsigned u = static_cast<unsigned>(value);
    for (int i = 0; i < 4; i++) bytes_.push_back(static_cast<char>(u >> (8 * i)));
    return *this;
  }
  DescriptionBytes &raw(const std::string &text) {
    bytes_ += text;
    return *this;
  }
  // A string block as the writer makes it.
  DescriptionBytes &block(std::initializer_list<std::string> strings) {
    // The byte length comes first, then the number of strings: {"a", "bc"} gives 9, 2 and
    // a$$$bc$$$.
    std::string text;
    for (const std::string &s : strings) text += s + "$$$";
    return word(static_cast<int>(text.size())).word(static_cast<int>(strings.size())).raw(text);
  }
  DescriptionBytes &ddd(const std::string &tag, const std::string &transport = "t") {
    return word(6).block({tag, transport});
  }
  DescriptionBytes &menu(const std::string &tag, std::initializer_list<std::string> children) {
    // The number of children is written twice, here and again in the head of their own block.
    word(4).block({"title", tag, "prompt", "help", "next"}).word(static_cast<int>(children.size()));
    return block(children);
  }
  DescriptionBytes &item(const std::string &label) {
    return word(5).block({label, label + " desc", label + " value", "none", "none"});
  }
  DescriptionBytes &list_head(const std::string &tag, int defaultItem, int count) {
    // Only announces the count; the items themselves are appended by the caller.
    return word(2).block({"label", tag, "desc", "help"}).word(defaultItem).word(count);
  }
  const std::string &str() const { return bytes_; }

 private:
  std::string bytes_;
};
