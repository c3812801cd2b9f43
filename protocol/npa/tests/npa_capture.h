// What a trace printer writes, as a string.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

namespace npatest {

template <typename Print>
std::string capture(Print print) {
  char *buffer = nullptr;
  std::size_t size = 0;
  std::FILE *out = open_memstream(&buffer, &size);
  print(out);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

}  // namespace npatest
