/*
 * Reads the options that must take effect before the rest of the start-up, and keeps a copy of the
 * arguments that can be put back later.
 */
#include "Programs/quorlin/core/shared_options.h"

#include <cstdlib>
#include <cstring>

#include "Programs/quorlin/core/commandline.h"
#include "Programs/quorlin/core/programs.h"
#include "datamodel/memory.h"
#include "protocol/qn_debug.h"
#include "protocol/qn_requests.h"

// "out.txt:3" gives file "out.txt" and mask 3; ":3" keeps the file "-", and "out.txt:" keeps the
// mask -1. A null value leaves both defaults.
DebugRequest parseDebugValue(const char *value) {
  DebugRequest request;
  if (!value) return request;
  const char *colon = strchr(value, ':');
  const std::string file = colon ? std::string(value, colon) : std::string(value);
  if (colon && colon[1] != '\0') request.mask = atoi(colon + 1);
  if (!file.empty()) request.file = file;
  return request;
}

void readSharedOptions(int *argc, char **argv) {
  if (findFlag(*argc, argv, "-W") >= 0) DontDisplayAgain = 1;
  if (findFlag(*argc, argv, "-G") >= 0 || findFlag(*argc, argv, "-h") >= 0) ignorePrinterList = 1;
  if (findFlag(*argc, argv, "-debug") >= 0) {
    char *value = getArgument(argc, argv, "-debug");
    const DebugRequest request = parseDebugValue(value);
    // The request holds its own copy of the file name, so the value can go before the trace is
    // opened.
    Free(value);
    debug = request.mask;
    open_debug(request.file.c_str());
  }
  if (findFlag(*argc, argv, "-nocache") >= 0) {
    setNoCache(1);
    Free(getArgument(argc, argv, "-nocache"));
  }
  if (findFlag(*argc, argv, "-packet") >= 0) {
    char *value = getArgument(argc, argv, "-packet");
    // A missing value is passed on as size 0.
    const int size = value ? atoi(value) : 0;
    Free(value);
    qn_set_packet_size(size);
  }
}

ArgumentCopy::ArgumentCopy(int argc, char **argv) : saved_(argv, argv + argc) {}

void ArgumentCopy::restore(int argc, char **argv) {
  // Limited to what was saved, so a larger argc cannot read past the copy.
  restored_.assign(saved_.begin(), saved_.begin() + std::min<size_t>(argc, saved_.size()));
  // argv now points into restored_; another restore replaces these strings and ends the earlier
  // pointers.
  for (size_t i = 0; i < restored_.size(); ++i) argv[i] = restored_[i].data();
}
