/*
 * Holds a small MIB as indented text, with the numeric identifiers of some of its objects, and
 * compiles such a tree by running a Python generator. The identifiers are written out by hand, so
 * renumbering a node in the tree means changing them too.
 */
#include "tests/support/netscout_mib_fixture.h"

#include <fstream>

#include "tests/support/temp_root.h"

namespace testsupport {

const char *const kNetscoutMibTree = R"(iso 1
  org 3
    dod 6
      internet 1
        mgmt 2
          mib-2 1
            system 1
              sysDescr 1 type=2 desc="A textual description of the entity."
              sysObjectID 2 type=1
              sysUpTime 3 type=8
            interfaces 2
        private 4
          enterprises 1
            hp 11
              nm 2
                hp_system 3
                  net_peripheral 4
                    net_printer 2
                      generalDeviceStatus 1
                        gdStatusId 18 type=2
            zentrok 49999
              adapter 1
                ztkhdwr 1
                  ztkhdwrNumPorts 1 type=3
                  ztkhdwrState 2 type=3 enum=up:1 enum=down:2
                opsys 2
                  opsysCardEC 3 type=2
              printer 2
                prtgen 1
                  prtgenInfoTable 1
                    prtgenInfoEntry 1
                      prtgenPrinterName 2 type=2
)";

const char *const kOidSysDescr = ".1.3.6.1.2.1.1.1.0";
// The numbers follow the tree down: enterprises, 49999, adapter 1, ztkhdwr 1, ztkhdwrNumPorts 1,
// then instance 0.
const char *const kOidNumPorts = ".1.3.6.1.4.1.49999.1.1.1.0";
const char *const kOidCardEC = ".1.3.6.1.4.1.49999.1.2.3.0";
// A table column, so the last number is a row: prtgenPrinterName is 2 under the entry, and row 1
// follows.
const char *const kOidPrinterName = ".1.3.6.1.4.1.49999.2.1.1.1.2.1";
const char *const kOidHpStatus = ".1.3.6.1.4.1.11.2.3.4.2.1.18.0";

bool write_cmib(const std::string &path, const std::string &tree) {
  std::string text = path + ".txt";
  {
    // The stream must be closed before the generator, a separate process, reads the text.
    std::ofstream out(text);
    out << tree;
    if (!out) return false;
  }
  RunResult r = run({QUORLIN_PYTHON, NETSCOUT_SUPPORT_DIR "/netscout_mibgen.py", text, path});
  return r.status == 0;
}

}  // namespace testsupport
