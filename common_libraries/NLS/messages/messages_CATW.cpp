#include "common_libraries/NLS/message_units.h"

// This unit defines no messages; it keeps its place in the fill order.
void initCATWmsg() {}
