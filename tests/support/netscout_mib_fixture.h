// Compiled MIB files for the discovery tests, written by the independent
// generator netscout_mibgen.py from an indented text tree.
#pragma once

#include <string>

namespace testsupport {

// The fixture MIB: mib-2's system group at its standard numbers and the
// makers' objects the probes ask for, at numbers of the fixture's own.
extern const char *const kNetscoutMibTree;

// Identifiers of the fixture MIB's objects, as snmpd "override" lines and
// the tests name them.
extern const char *const kOidSysDescr;     // .1.3.6.1.2.1.1.1.0
extern const char *const kOidNumPorts;     // zentrok ztkhdwrNumPorts.0
extern const char *const kOidCardEC;       // zentrok opsysCardEC.0
extern const char *const kOidPrinterName;  // zentrok prtgenPrinterName.1
extern const char *const kOidHpStatus;     // hp gdStatusId.0

// Writes the compiled form of tree to path; false when the generator fails.
bool write_cmib(const std::string &path, const std::string &tree);

}  // namespace testsupport
