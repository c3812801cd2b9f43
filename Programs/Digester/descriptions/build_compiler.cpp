// The build's compiler of the description set: Digester's compile without
// its update of the installed description list, which a build must never
// touch (the build writes the set's own list beside the compiled files).
//
//   description_build_compiler infile outname      writes outname.b
#include <cstdio>

#include "Programs/Digester/compile_description.h"
#include "Programs/Digester/description_grammar.h"
#include "common_libraries/NLS/nls.h"

int main(int argc, char **argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s infile outname\n", argv[0]);
    return 2;
  }
  openNLSMessageCatalogue(0);
  file_name = argv[2];
  const int status = compileDescription(argv[0], argv[1]);
  return status == kCannotOpen ? 1 : status;
}
