#include "netscout/mib_tree.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>

namespace netscout {
namespace {

constexpr std::size_t kLabelField = 64;

// Reads big-endian fields from the file's bytes; every read reports whether
// the bytes were there.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool number(std::size_t width, std::uint32_t &out) {
    if (bytes_.size() - pos_ < width) return false;
    out = 0;
    for (std::size_t i = 0; i < width; ++i) out = (out << 8) | bytes_[pos_++];
    return true;
  }
  bool text(std::size_t length, std::string &out) {
    if (bytes_.size() - pos_ < length) return false;
    out.assign(reinterpret_cast<const char *>(bytes_.data() + pos_), length);
    pos_ += length;
    return true;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

struct Flags {
  bool has_child;
  bool has_peer;
};

bool readenums(Reader &in, std::vector<MibEnum> &enums) {
  std::uint32_t more = 1;
  while (more == 1) {
    std::uint32_t value, length;
    MibEnum e;
    if (!in.number(1, more) || !in.number(2, value) || !in.number(2, length) ||
        !in.text(length, e.label))
      return false;
    e.value = static_cast<int>(value);
    enums.push_back(std::move(e));
  }
  return true;
}

// One node record with its enumerations.
std::optional<Flags> read_record(Reader &in, MibNode &node) {
  std::uint32_t child, peer, reserved, subid, type, length, has_enums;
  std::string label;
  if (!in.number(1, child) || !in.number(1, peer) || !in.number(1, reserved) ||
      !in.text(kLabelField, label))
    return std::nullopt;
  std::size_t end = label.find('\0');
  if (end == std::string::npos) return std::nullopt;
  label.resize(end);
  node.label = std::move(label);
  if (!in.number(4, subid) || !in.number(2, type) || !in.number(2, length) ||
      !in.text(length, node.description) || !in.number(1, has_enums))
    return std::nullopt;
  node.subid = subid;
  node.type = static_cast<std::uint16_t>(type);
  if (has_enums == 1 && !readenums(in, node.enums)) return std::nullopt;
  return Flags{child != 0, peer != 0};
}

}  // namespace

// The pre-order is walked with an explicit stack of the nodes whose child
// subtree is being read, so that a file's shape cannot exhaust the call stack.
std::unique_ptr<MibTree> parse_mib(std::span<const std::uint8_t> bytes) {
  auto tree = std::make_unique<MibTree>();
  Reader in(bytes);
  struct Open {
    MibNode *node;
    bool has_peer;
  };
  std::vector<Open> open;
  MibNode **link = nullptr;  // where the next record hangs
  for (;;) {
    MibNode *node = tree->add();
    std::optional<Flags> flags = read_record(in, *node);
    if (!flags) return nullptr;
    if (link) *link = node;
    if (flags->has_child) {
      if (open.size() + 1 == kMibMaxDepth) return nullptr;
      open.push_back({node, flags->has_peer});
      link = &node->child;
      continue;
    }
    if (flags->has_peer) {
      link = &node->next_peer;
      continue;
    }
    // This subtree is complete: resume at the nearest open node with a peer.
    link = nullptr;
    while (!open.empty() && !link) {
      Open o = open.back();
      open.pop_back();
      if (o.has_peer) link = &o.node->next_peer;
    }
    if (!link) return tree;
  }
}

std::unique_ptr<MibTree> read_mib(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return nullptr;
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  if (file.bad()) return nullptr;
  return parse_mib(bytes);
}

}  // namespace netscout
