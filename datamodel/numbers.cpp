// The decimal character, integer powers and the send-all-statuses flag.
#include "datamodel/numbers.h"

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"

namespace {

char *decimalChar = nullptr;
char sendAllStatuses = 0;

}  // namespace

char *getDecimalChar() {
  if (!decimalChar) decimalChar = NLSText(msg::GENDecimalChar_246);
  return decimalChar ? decimalChar : const_cast<char *>(".");
}

int power(int base, int exponent) {
  // Unsigned arithmetic wraps where signed arithmetic would be undefined.
  unsigned result = 1;
  for (int i = 0; i < exponent; ++i) result *= static_cast<unsigned>(base);
  return static_cast<int>(result);
}

void setSendAllStatuses(char flag) { sendAllStatuses = flag; }

char getSendAllStatuses() { return sendAllStatuses; }
