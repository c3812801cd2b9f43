// The compiled MIB reader over arbitrary bytes, then the conversions over
// whatever tree it accepted.
#include <cstdint>

#include "netscout/mib.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  auto tree = netscout::parse_mib(std::span(data, size));
  if (!tree) return 0;
  // Taken before the move. It stays valid because the tree hands over ownership of its nodes
  // without relocating them.
  const netscout::MibNode *first = tree->root();
  netscout::install_mib(std::move(tree));
  netscout::Oid id;
  for (const char *name : {".iso.org.dod", "1.2", ".1.3.6.1.2.1.1.1.0"})
    if (netscout::mib_read_objid(name, id)) netscout::mib_sprint_objid(id.data(), id.size());
  // The leading dot bypasses the prefix. The conversion can still fail, for instance when the
  // file's first label is empty.
  if (netscout::mib_read_objid("." + first->label + ".0", id)) {
    long value = 1;
    netsnmp_variable_list *vars = nullptr;
    snmp_varlist_add_variable(&vars, id.data(), id.size(), ASN_INTEGER, &value, sizeof value);
    netscout::mib_sprint_variable(*vars);
    snmp_free_varbind(vars);
  }
  return 0;
}
