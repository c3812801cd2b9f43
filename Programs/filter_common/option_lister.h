// What optlist and deskopts share besides the walk: the command line, the
// description that a queue uses or that is named directly, its description
// line, and the listing in the program's style.
//
//   program -P queue | -f description [-j] [-b] [-l] [-w width]
#pragma once

#include <cstdio>

#include "Programs/filter_common/listing_style.h"

// The usage text, on standard error.
void usage(const char *program);

// Lists the options to out and returns 0; on an error returns 255 after its
// messages on standard error.
int run_option_lister(const char *program, int argc, char **argv, const ListingStyle &style,
                      FILE *out);
