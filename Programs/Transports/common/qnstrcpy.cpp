/*
 * Cuts a string to a fixed field; a zero-size field stays untouched.
 */
#include "Programs/Transports/common/qnstrcpy.h"

char *qnstrcpy(char *dest, const char *src, std::size_t n) {
  if (n == 0) return dest;
  std::size_t i = 0;
  if (src)
    for (; i + 1 < n && src[i]; ++i) dest[i] = src[i];
  dest[i] = '\0';
  return dest;
}
