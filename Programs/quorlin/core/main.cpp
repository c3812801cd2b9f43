// The clients' main: quorlin_char, the client without the Motif front end,
// and quorlin; built for print-only mode when QUORLIN_PRINT_ONLY is set.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Programs/quorlin/core/rights.h"
#include "Programs/quorlin/core/start.h"

int main(int argc, char **argv) {
  // Nothing the user names may be touched with the program file's rights.
  if (!lowerRights()) {
    fprintf(stderr, "%s: %s\n", argv[0], strerror(errno));
    return 255;
  }
#ifdef QUORLIN_PRINT_ONLY
  setPrintOnlyBuild();
#endif
  actualMain(argc, argv);
}
