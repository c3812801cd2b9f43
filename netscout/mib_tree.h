// The object tree of the compiled MIB file and its reader.
//
// The file holds one tree in pre-order, every number big-endian:
//   node:  has child (1) | has next peer (1) | reserved (1) | label (64,
//          zero-ended) | subid (4) | type (2) | description length n (2) |
//          description (n) | has enumerations (1, exactly 1: a list follows)
//   enum:  more (1, exactly 1: another follows) | value (2) | label length m
//          (2) | label (m)
// after a node come its enumerations, its first child's subtree, then its
// next peer's subtree. Nothing in the file says where it ends, so every read
// is checked: a short or damaged file yields no tree at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct variable_list;  // the SNMP library's variable binding

namespace netscout {

// Syntax codes as the SNMP library's MIB parser numbers them.
enum MibType : std::uint16_t {
  kTypeOther = 0,
  kTypeObjId = 1,
  kTypeOctetStr = 2,
  kTypeInteger = 3,
  kTypeNetAddr = 4,
  kTypeIpAddr = 5,
  kTypeCounter = 6,
  kTypeGauge = 7,
  kTypeTimeTicks = 8,
  kTypeOpaque = 9,
  kTypeNull = 10,
  kTypeCounter64 = 11,
  kTypeBitString = 12,
  kTypeNsapAddress = 13,
  kTypeUInteger = 14,
  kTypeUnsigned32 = 15,
  kTypeInteger32 = 16,
};

struct MibEnum {
  int value;
  std::string label;
};

struct MibNode;

// Turns a value of the node's object into trace text.
using ValuePrinter = std::string (*)(const MibNode &node, const ::variable_list &variable);

struct MibNode {
  MibNode *child = nullptr;      // first child
  MibNode *next_peer = nullptr;  // next sibling
  std::string label;
  std::uint32_t subid = 0;
  std::uint16_t type = kTypeOther;
  std::vector<MibEnum> enums;  // in file order
  ValuePrinter printer = nullptr;
  std::string description;
};

// Owns every node; the links between them are plain pointers so that a long
// peer chain is neither built nor destroyed by recursion.
class MibTree {
 public:
  MibNode *root() const { return nodes_.empty() ? nullptr : nodes_.front().get(); }
  MibNode *add() { return nodes_.emplace_back(std::make_unique<MibNode>()).get(); }
  std::size_t size() const { return nodes_.size(); }
  template <typename F>
  void for_each(F f) const {
    for (const auto &n : nodes_) f(*n);
  }

 private:
  std::vector<std::unique_ptr<MibNode>> nodes_;
};

// The most nodes from the root down to a leaf (an identifier has at most
// that many sub-identifiers).
constexpr std::size_t kMibMaxDepth = 128;

// The tree of a whole file's bytes; none when they are short or damaged.
// Bytes after the tree are ignored.
std::unique_ptr<MibTree> parse_mib(std::span<const std::uint8_t> bytes);

// The tree of the file at path; none when it cannot be read or is damaged.
std::unique_ptr<MibTree> read_mib(const std::string &path);

}  // namespace netscout
