// Catalogue references arrive from description files and from the server's
// tag table: any text may reach the reference test and the translator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "common_libraries/NLS/nls.h"
#include "common_libraries/NLS/nls_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  const int n = NLSFindMessageNumber(text.c_str());
  if (n < 0 || n > 9999) abort();
  char *owned = strdup(text.c_str());
  char *translated = NLSTranslate(owned, 1);
  if (translated != owned && strlen(translated) > 1023) abort();
  free(translated);

  std::string borrowed = text;
  char *result = NLSTranslate(borrowed.data(), 0);
  if (result != borrowed.data()) free(result);

  // A catalogue text is compared with the built-in one before it is used.
  nlsSameConversions(text.c_str(), "%s:%c %d %s\n");
  return 0;
}
