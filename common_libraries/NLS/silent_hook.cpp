// The error hook of a harness that judges the library by its results alone
// (the fuzz targets): a raised message goes nowhere.
#include "common_libraries/NLS/nls.h"

void displayError(const char * /*text*/, int /*type*/, const char * /*name*/,
                  const char * /*extra*/) {}
