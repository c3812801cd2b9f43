// The print-server (adapter) types: one numbering shared with the client and
// the management server's printer entries.
#pragma once

namespace netscout {

constexpr int kAdapterTypeCount = 23;

// The name of each adapter type, by its number.
extern const char *const adapter_string[kAdapterTypeCount];

// The number of a type name (compared with the table in order), -1 when the
// name is none of them.
int adapter_type_index(const char *name);

}  // namespace netscout
