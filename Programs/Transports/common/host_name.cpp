/*
 * Scans a host text for a letter; null or empty gives 0.
 */
#include "Programs/Transports/common/host_name.h"

#include <cctype>

int is_hostname(const char *text) {
  for (const char *p = text; p && *p; ++p)
    if (isalpha(static_cast<unsigned char>(*p))) return 1;
  return 0;
}
