// A tag definition stream with one definition of every type, for the tests
// and fuzz targets of the tag codec and utilities. Tag i has type i for 1 to
// 18; tag 0 is an information entry and tag 19 has the unknown type 42.
#pragma once

#include "protocol/tests/wire_bytes.h"

namespace fixture {

enum Tag : uint16_t {
  kInfo = 1,
  kInfoParam,
  kString,
  kByte,
  kInteger,
  kPInteger,
  kLong,
  kPLong,
  kIp,
  kFloat,
  kEnumByte,
  kEnumLong,
  kEnumWord,
  kMaskByte,
  kMaskLong,
  kMaskWord,
  kIndex,
  kEnd,
  kUnknown,
  kCount
};

// The stream of that table.
wire::Bytes all_types_stream();

}  // namespace fixture
