// What the units of the printer lists share among themselves: the request
// functions they send through and the state of the start-up load.
#pragma once

#include <cstdint>
#include <vector>

#include "Programs/quorlin/core/printers.h"
#include "protocol/qn_engine.h"

struct PrinterHost;
struct ResponseRecord;

namespace printers {

using Requests = PrinterRequests;
const Requests &requests();

// The load watch of one reply (status or error) for the printer.
void watchLoad(const ResponseRecord *record, int number);
// The first call of qnCallback: the time-out, and the server's count with
// "-h" or "-v". Later calls do nothing.
void firstReply();
// The load time-out fixed by the first reply (0 before it).
int currentLoadTimeout();
// Forgets the watch's state.
void resetLoadWatch();

}  // namespace printers

// 1 once firstFullGUIHostEntryBack has run for the "-G" printer.
bool fullGuiEntrySeen();

namespace printers {}  // namespace printers
