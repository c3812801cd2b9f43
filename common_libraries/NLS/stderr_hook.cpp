// The error hook of the command-line programs: a raised message goes to
// standard error as it stands.
#include <cstdio>

#include "common_libraries/NLS/nls.h"

void displayError(const char *text, int /*type*/, const char * /*name*/, const char * /*extra*/) {
  if (text) fputs(text, stderr);
}
