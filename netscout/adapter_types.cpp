/*
 * Pairs each adapter type's number with its name; a name's position in the table is its number, so
 * moving an entry renumbers it.
 */
#include "netscout/adapter_types.h"

#include <cstring>

namespace netscout {

const char *const adapter_string[kAdapterTypeCount] = {
    "UNKNOWN",
    "Pelrix",
    "Pelrix Dorv",
    "Pelrix Hesk",
    "Pelrix Hesk/Tolm",
    "JetDirect",
    "JetDirect 3 port",
    "Pelrix Tolm",
    "Pelrix Gryn 1",
    "Pelrix Gryn",
    "Pelrix Gryn 3",
    "IBM INA",
    "Tektronix INA",
    "Xerox INA",
    "Kyocera INA",
    "Pelrix JT71Xx",
    "Pelrix JT86Xx",
    "Pelrix WQ35Xx",
    "Pelrix WQ35Xx 3 Port",
    "Pelrix WQ38Xx",
    "Pelrix WQ38Xx 3 Port",
    "Zentrok 10/100 Ethernet",
    "Zentrok JT710 Series",
};

int adapter_type_index(const char *name) {
  if (!name) return -1;
  // The whole name must match, case included: "JetDirect" gives 5, not the 6 of "JetDirect 3
  // port".
  for (int i = 0; i < kAdapterTypeCount; ++i)
    if (std::strcmp(adapter_string[i], name) == 0) return i;
  return -1;
}

}  // namespace netscout
