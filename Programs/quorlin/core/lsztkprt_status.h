// The status of one printer for the listings of lsztkprt: registered for
// the listing, awaited, and released after the printer's line.
#pragma once

struct PrinterHost;
struct PrinterStatus;

namespace lsztkprt {

// Registers the printer's status and waits for it, a second time when
// again is set; the client then takes in what arrived. The printer's status
// record, or null when it has none. The listing's own registration is
// awaited until the listed printer's error, unregistration or a status that
// says something; one made earlier until the status is in. No wait outlasts
// the protocol's command life.
PrinterStatus *awaitStatus(PrinterHost *printer, bool again);
// Unregisters the printer's status and waits for the answer.
void releaseStatus(PrinterHost *printer);

}  // namespace lsztkprt
