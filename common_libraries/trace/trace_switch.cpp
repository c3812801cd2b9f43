/*
 * Defines the process-wide trace mask and output, both initially off.
 */
#include "common_libraries/trace/trace_switch.h"

int debug = 0;
FILE *debug_file = nullptr;
