// The time-out hook of a program that arms no poll timer (the filters, the
// tools, the transports, netscout, the tests and fuzzers that drive the
// engine by hand): nothing to re-arm.
#include "protocol/qn_engine.h"

void startTimeOut() {}
