/*
 * Translates between object names, numeric identifiers and printable values for the trace, using
 * one process-wide tree with a prefix and a suffix switch beside it. install_mib sets all three
 * and gives each node its value printer, so it must run before any conversion; init_mib does so
 * from the compiled file. Names are converted by descending the tree one dotted part at a time.
 * Printing goes the other way: the longest known leading part of an identifier supplies the labels
 * and the printer, and the remaining sub-identifiers stay numbers.
 */
#include "netscout/mib.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "common_libraries/paths/paths.h"

namespace netscout {
namespace {

constexpr const char *kMibPath = "/etc/quorlind.cmib";
constexpr const char *kDefaultPrefix = ".1.3.6.1.2.1.";

std::unique_ptr<MibTree> mib;
std::string prefix;
bool suffix_only = false;

// Conversions reach the tree through here, so they need no null check of their own; using one
// before a MIB is installed ends the program with status 1.
const MibTree &tree() {
  if (!mib) {
    std::fputs("Mib not initialized.  Exiting.\n", stderr);
    std::exit(1);
  }
  return *mib;
}

// Searches one level only. A null chain gives null, and among peers with the same number the first
// in file order wins.
const MibNode *find_subid(const MibNode *chain, oid subid) {
  for (; chain; chain = chain->next_peer)
    if (chain->subid == subid) return chain;
  return nullptr;
}

const MibNode *find_label(const MibNode *chain, const std::string &label) {
  for (; chain; chain = chain->next_peer)
    if (chain->label == label) return chain;
  return nullptr;
}

// Ten digits hold any 32-bit value and cannot overflow the 64-bit sum, so the range test
// afterwards is reliable: 4294967295 passes, 4294967296 does not. An eleven-character part is
// refused even if it is only leading zeros.
bool numeric(const std::string &part, oid &out) {
  if (part.empty() || part.size() > 10) return false;
  std::uint64_t v = 0;
  for (char c : part) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  if (v > 0xffffffffu) return false;
  out = static_cast<oid>(v);
  return true;
}

// One byte outside printable ASCII, tab, CR and LF turns the whole value to hex: bytes 41 00 give
// "Hex-STRING: 41 00". An empty value counts as printable and gives an empty quoted string.
std::string quoted_or_hex(const u_char *bytes, std::size_t length) {
  bool printable = true;
  for (std::size_t i = 0; i < length; ++i)
    if ((bytes[i] < 0x20 || bytes[i] > 0x7e) && bytes[i] != '\n' && bytes[i] != '\r' &&
        bytes[i] != '\t')
      printable = false;
  if (printable)
    return "STRING: \"" + std::string(reinterpret_cast<const char *>(bytes), length) + "\"";
  std::string hex = "Hex-STRING:";
  // Exactly a space, two hex digits and the terminating zero.
  char b[4];
  for (std::size_t i = 0; i < length; ++i) {
    std::snprintf(b, sizeof b, " %02X", bytes[i]);
    hex += b;
  }
  return hex;
}

// By the value's own encoding, whatever the MIB says of its object.
std::string print_any(const MibNode &, const variable_list &v) {
  char n[64];
  switch (v.type) {
    case ASN_INTEGER:
      std::snprintf(n, sizeof n, "INTEGER: %ld", *v.val.integer);
      return n;
    case ASN_OCTET_STR:
      return quoted_or_hex(v.val.string, v.val_len);
    case ASN_OBJECT_ID:
      // val_len counts bytes, while the identifier printer wants the number of sub-identifiers.
      return "OID: " + mib_sprint_objid(v.val.objid, v.val_len / sizeof(oid));
    case ASN_IPADDRESS:
      // An address of another length leaves the switch and is printed by the generic type form
      // below.
      if (v.val_len != 4) break;
      std::snprintf(n, sizeof n, "IpAddress: %u.%u.%u.%u", v.val.string[0], v.val.string[1],
                    v.val.string[2], v.val.string[3]);
      return n;
    case ASN_COUNTER:
      // The value sits in a signed long that may be 64 bits wide. The mask keeps the low 32 bits,
      // so a stored -1 prints as 4294967295.
      std::snprintf(n, sizeof n, "Counter32: %lu",
                    static_cast<unsigned long>(*v.val.integer) & 0xffffffffUL);
      return n;
    case ASN_GAUGE:
      std::snprintf(n, sizeof n, "Gauge32: %lu",
                    static_cast<unsigned long>(*v.val.integer) & 0xffffffffUL);
      return n;
    case ASN_TIMETICKS:
      std::snprintf(n, sizeof n, "Timeticks: (%lu)",
                    static_cast<unsigned long>(*v.val.integer) & 0xffffffffUL);
      return n;
    case ASN_COUNTER64:
      // The two halves are joined as 32-bit words: high 1 and low 5 give 4294967301. The mask
      // stops stray upper bits of a wide low word from reaching the high half.
      std::snprintf(n, sizeof n, "Counter64: %" PRIu64,
                    (static_cast<std::uint64_t>(v.val.counter64->high) << 32) |
                        (v.val.counter64->low & 0xffffffffUL));
      return n;
    case ASN_NULL:
      return "NULL";
    default:
      break;
  }
  std::snprintf(n, sizeof n, "type 0x%02X: ", v.type);
  // A null value pointer is given length zero, so no byte is read through it.
  return n + quoted_or_hex(v.val.string, v.val.string ? v.val_len : 0);
}

std::string wrong_type(const char *expected, const MibNode &node, const variable_list &v) {
  return std::string("Wrong Type (should be ") + expected + "): " + print_any(node, v);
}

// An enumerated value prints as its label and number, such as "INTEGER: up(1)"; one that is not
// listed falls back to the plain number.
std::string print_integer(const MibNode &node, const variable_list &v) {
  if (v.type != ASN_INTEGER) return wrong_type("INTEGER", node, v);
  for (const MibEnum &e : node.enums)
    if (e.value == *v.val.integer)
      return "INTEGER: " + e.label + "(" + std::to_string(e.value) + ")";
  return print_any(node, v);
}

std::string print_string(const MibNode &node, const variable_list &v) {
  if (v.type != ASN_OCTET_STR) return wrong_type("OCTET STRING", node, v);
  return print_any(node, v);
}

// Only integer and octet string syntaxes get a printer that checks the encoding; other codes,
// including unknown ones from the file, print by encoding alone.
ValuePrinter printer_for(std::uint16_t type) {
  switch (type) {
    case kTypeInteger:
    case kTypeInteger32:
      return print_integer;
    case kTypeOctetStr:
    case kTypeBitString:
    case kTypeOpaque:
    case kTypeNsapAddress:
      return print_string;
    default:
      return print_any;
  }
}

// The node that names the identifier's longest known leading part, and how
// many sub-identifiers that part has.
const MibNode *longest_match(const oid *name, std::size_t length, std::size_t &matched) {
  const MibNode *chain = tree().root(), *found = nullptr;
  matched = 0;
  for (std::size_t i = 0; i < length && chain; ++i) {
    const MibNode *n = find_subid(chain, name[i]);
    if (!n) break;
    found = n;
    matched = i + 1;
    chain = n->child;
  }
  return found;
}

}  // namespace

// Takes ownership and destroys the tree installed before, so node pointers into the old one must
// not be kept. The argument must not be null, since its nodes are visited straight away.
void install_mib(std::unique_ptr<MibTree> loaded) {
  mib = std::move(loaded);
  mib->for_each([](MibNode &n) { n.printer = printer_for(n.type); });
  const char *p = std::getenv("PREFIX");
  prefix = p ? p : kDefaultPrefix;
  // "iso.org" becomes "iso.org." and ".1.3" becomes "1.3.". An empty PREFIX becomes "." and then
  // nothing, which makes undotted names start from the top as well.
  if (prefix.empty() || prefix.back() != '.') prefix += '.';
  // Only a leading dot goes: the prefix itself is relative to the top.
  if (prefix.front() == '.') prefix.erase(0, 1);
  // Only the variable's presence counts; an empty SUFFIX switches this on too.
  suffix_only = std::getenv("SUFFIX") != nullptr;
}

void init_mib() {
  std::unique_ptr<MibTree> loaded = read_mib(paths::fixed_path(kMibPath));
  if (!loaded) {
    std::fputs("Couldn't find /etc/quorlind.cmib file\n", stderr);
    std::exit(2);
  }
  install_mib(std::move(loaded));
}

const MibTree *loaded_mib() { return mib.get(); }

const std::string &mib_prefix() { return prefix; }

// With the default prefix, "1.0" is read as 1.3.6.1.2.1.1.0. When the result is false, out still
// holds the parts converted before the failure.
bool mib_read_objid(const std::string &name, Oid &out) {
  const MibNode *chain = tree().root();
  std::string full = name.starts_with('.') ? name.substr(1) : prefix + name;
  out.clear();
  std::size_t start = 0;
  for (;;) {
    std::size_t dot = full.find('.', start);
    std::string part =
        full.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    // Tested before the part is added, so 128 parts succeed and a 129th fails.
    if (out.size() == kMaxOidLength) return false;
    oid subid;
    const MibNode *node;
    if (numeric(part, subid)) {
      node = find_subid(chain, subid);
    } else {
      node = part.empty() ? nullptr : find_label(chain, part);
      if (!node) return false;
      subid = node->subid;
    }
    out.push_back(subid);
    // A number the tree lacks is accepted but ends the descent: from there on only numbers
    // convert, because a label has no chain to be looked up in.
    chain = node ? node->child : nullptr;
    if (dot == std::string::npos) return true;
    start = dot + 1;
  }
}

std::string mib_sprint_objid(const oid *name, std::size_t length) {
  std::size_t matched;
  const MibNode *last = longest_match(name, length, matched);
  std::string text;
  if (suffix_only && last) {
    text = last->label;
  } else {
    const MibNode *chain = tree().root();
    // find_subid cannot return null here, since longest_match has just followed the same numbers
    // down the same tree.
    for (std::size_t i = 0; i < matched; ++i) {
      const MibNode *n = find_subid(chain, name[i]);
      text += "." + n->label;
      chain = n->child;
    }
  }
  for (std::size_t i = matched; i < length; ++i) text += "." + std::to_string(name[i]);
  return text;
}

std::string mib_sprint_variable(const netsnmp_variable_list &variable) {
  std::size_t matched;
  const MibNode *node = longest_match(variable.name, variable.name_length, matched);
  // Used when no leading part is known, so that even a wholly foreign variable prints by its
  // encoding.
  static const MibNode untyped = [] {
    MibNode n;
    n.printer = print_any;
    return n;
  }();
  // An instance such as sysDescr.0 normally has no node of its own; the longest match then
  // supplies the object's printer.
  const MibNode &by = node && node->printer ? *node : untyped;
  return mib_sprint_objid(variable.name, variable.name_length) + " = " + by.printer(by, variable);
}

}  // namespace netscout
