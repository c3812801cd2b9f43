// What the units of lsztkprt and chztkprt share: the waits on the server's
// replies, the tag being changed, and the small text helpers of the
// listings and checks.
#pragma once

#include <string>

struct PrinterHost;
struct TagDefinition;

namespace lschztkprt {

// The waits on one request: expectReply before it goes out clears the
// data-back flag and the unit's own reply flag, which this unit's callbacks
// set with the data-back flag; waitForReply lets replies run until it is
// set. The replies of the status registrations that the client keeps for
// every viewed printer set the data-back flag too, so the waits do not end
// on it. Without a session with a server nothing can answer, and a wait
// ends at once.
void expectReply();
void waitForReply();
extern int replied;
// Lets replies run until flag reads set (the same end without a server).
void waitUntilSet(const int &flag);
// Lets replies run until no added printer waits for its first answer.
void waitForResponses();

// The tag-value callback's own flag, on which the change loop waits.
extern int tagReplied;
// The printer whose status replies end the status wait.
extern int listedPrinter;

// The definition of the tag being changed, or null.
TagDefinition *currentTag();
// text with a "MSG#" reference replaced by the message; "" for null.
std::string translated(const char *text);
// The IPv4 address of a printer in dotted form.
std::string dottedAddress(const PrinterHost *printer);
// The port character of a printer ('\0' for an address without one).
char portOf(PrinterHost *printer);

}  // namespace lschztkprt
