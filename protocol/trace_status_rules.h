// The texts of extended (kind 2) and informational (kind 3) status entries:
// per area and location a list of rules on the entry's id and alert code, of
// which the last that matches names the entry.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "protocol/qn_debug.h"

namespace status_rules {

constexpr int16_t kAny = -1;       // any id or alert code
constexpr int16_t kBelow255 = -2;  // an id below 255 ("none")

// A text with "%d" shows the entry's id, one with "%s" the colour of its id.
struct Rule {
  int16_t id;
  int16_t code;
  const char *text;
};

struct Location {
  uint8_t location;
  std::span<const Rule> rules;
};

// The rule lists of an area: its listed locations, and what an entry of any
// other location gets.
enum class Otherwise { kUnknownLine, kNoText, kDisplayUnknown };
struct Area {
  std::span<const Location> locations;
  Otherwise otherwise;
};

// Kind 2, areas 5 to 10; kind 3, area 7.
const Area *extended_area(uint8_t area);
const Area *informational_area(uint8_t area);

// What an entry of the area gets: "" for no text, else the piece to append
// (it begins "\n|        ").
std::string apply(const Area &area, const StatusEntry &entry);

// The piece of a rule's text, formatted for the entry.
std::string piece(const char *text, const StatusEntry &entry);
// "\n|        UNKNOWN (area:%d, location:%d, Id:%d, Alert Code:%d)".
std::string unknown_line(const StatusEntry &entry);

}  // namespace status_rules
