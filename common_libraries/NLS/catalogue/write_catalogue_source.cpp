// A build tool: writes the gencat source of the built-in message table to the
// named file, from which the build makes the installation's catalogue.
//
//   nls_catalogue_source source-file
#include <cstdio>
#include <fstream>

#include "common_libraries/NLS/catalogue/catalogue_source.h"

int main(int argc, char **argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s source-file\n", argv[0]);
    return 2;
  }
  const std::string source = nls::gencatSource(nls::builtInMessages());
  std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
  out.write(source.data(), static_cast<std::streamsize>(source.size()));
  out.close();
  if (!out) {
    fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
    std::remove(argv[1]);
    return 1;
  }
  return 0;
}
