// The filters and tools never talk to the management server: the protocol's
// time-out hook has nothing to re-arm.
#include "protocol/qn_engine.h"

void startTimeOut() {}
