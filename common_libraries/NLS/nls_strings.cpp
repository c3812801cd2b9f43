// Null-tolerant string helpers and catalogue references.
#include <cstdlib>
#include <cstring>

#include "common_libraries/NLS/nls.h"

void FRee(void *p) {
  if (p) free(p);
}

char *Strdup(const char *s) { return s ? strdup(s) : nullptr; }

int Strcmp(const char *a, const char *b) {
  if (a && b) return strcmp(a, b);
  // Two nulls are equal, and a null sorts after every string.
  if (!a && !b) return 0;
  return a ? -1 : 1;
}

int Strlen(const char *s) { return s ? static_cast<int>(strlen(s)) : 0; }

const char *getCharIDPrefix() { return "MSG#"; }

int NLSFindMessageNumber(const char *s) {
  if (!s) return 0;
  const size_t prefix = strlen(getCharIDPrefix());
  const size_t len = strlen(s);
  // With the four-character prefix, lengths 6 to 8 pass: "MSG#12" does, "MSG#7" and "MSG#12345" do
  // not.
  if (len <= prefix + 1 || len >= prefix + 5) return 0;
  if (strncmp(s, getCharIDPrefix(), prefix) != 0) return 0;
  for (const char *p = s + prefix; *p; ++p)
    if (*p < '0' || *p > '9') return 0;
  // "MSG#00" yields 0, which callers read as no reference.
  return atoi(s + prefix);
}
