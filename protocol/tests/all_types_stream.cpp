/*
 * Builds one tag definition stream as a single byte vector. It starts with a word holding the
 * number of definitions, and the definitions follow back to back: a common part, then whatever
 * extra data that type carries. Nothing separates them, so a reader finds the next definition only
 * by consuming exactly the bytes of the one before.
 */
#include "protocol/tests/all_types_stream.h"

namespace fixture {

using namespace wire;

// Entries stand in the order of the Tag values, because a tag's number is its position; a new
// entry needs its enum value at the same place, and kCount then follows by itself.
Bytes all_types_stream() {
  // The number pairs are limits with edge values: 0xFFF6 is -10 as a signed word, 0xFFFE7960 is
  // -100000 as a signed long, and 0x80000010 is positive only when read unsigned. The byte enum
  // lists value 2 twice, so its count is 3.
  return cat({
      word(kCount),
      common(0, "root", "Root", 1), data({0}),
      common(kInfo, "info", "Information area", 1), data({3}),
      common(kInfoParam, "info_param", "Array element", 2), data({4, 0, kIndex}),
      common(kString, "name", "Nickname", 3), data({1, 4}),
      common(kByte, "byte", "A byte", 4), data(word(2)), byte(7), str("Seven"), byte(9), str("Nine"),
      common(kInteger, "int", "Integer", 5), data(cat({word(0xFFF6), word(10)})),
      common(kPInteger, "pint", "Positive integer", 6), data(cat({word(1), word(1000)})),
      common(kLong, "long", "Long", 7), data(cat({long32(0xFFFE7960), long32(100000)})),
      common(kPLong, "plong", "Positive long", 8), data(cat({long32(0), long32(0x80000010)})),
      common(kIp, "ip", "Address", 9), byte(0),
      common(kFloat, "float", "Float", 10),
      common(kEnumByte, "enumb", "Enum byte", 11), data(word(3)), byte(1), str("One"), byte(2), str("Two"),
      byte(2), str("Deux"),
      common(kEnumLong, "enuml", "Enum long", 12), data(word(1)), long32(70000), str("Big"),
      common(kEnumWord, "enumw", "Enum word", 13), data(word(1)), word(300), str("Wide"),
      common(kMaskByte, "maskb", "Mask byte", 14), data(word(2)), byte(1), str("low"), byte(8), str("high"),
      common(kMaskLong, "maskl", "Mask long", 15), data(word(2)), long32(32), str("top"), long32(1), str("bottom"),
      common(kMaskWord, "maskw", "Mask word", 16), data(word(2)), word(1), str("a"), word(16), str("z"),
      common(kIndex, "index", "Index", 17),
      common(kEnd, "end", "End of array", 18),
      common(kUnknown, "odd", "Unknown type", 42),
  });
}

}  // namespace fixture
