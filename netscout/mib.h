// The loaded MIB: object names to identifiers and identifiers and values
// back to text for the trace, all over the tree of the compiled MIB file.
#pragma once

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include <memory>
#include <string>
#include <vector>

#include "netscout/mib_tree.h"

namespace netscout {

using Oid = std::vector<oid>;

// The longest identifier a name may convert to.
constexpr std::size_t kMaxOidLength = 128;

// Loads "/etc/quorlind.cmib" (through the paths module) and reads PREFIX and
// SUFFIX. A missing, short or damaged file prints "Couldn't find
// /etc/quorlind.cmib file" on standard error and ends the program with 2.
void init_mib();

// Makes tree the loaded MIB and reads PREFIX and SUFFIX from the environment;
// assigns every node's value printer from its type.
void install_mib(std::unique_ptr<MibTree> tree);

// The loaded tree, none before init_mib.
const MibTree *loaded_mib();

// The prefix put before names that do not start with "." (from PREFIX).
const std::string &mib_prefix();

// Converts an object name: ".iso.org.3.6" from the top of the tree, other
// names behind the prefix; labels match exactly, numbers stand for themselves.
// False when a label is unknown, a part is empty or the identifier would be
// longer than kMaxOidLength.
bool mib_read_objid(const std::string &name, Oid &out);

// The identifier as labels where the tree knows them (".iso.org.dod.6");
// with SUFFIX set only the last label and what follows it ("sysDescr.0").
std::string mib_sprint_objid(const oid *name, std::size_t length);

// "name = value" for one variable of an answer.
std::string mib_sprint_variable(const netsnmp_variable_list &variable);

}  // namespace netscout
