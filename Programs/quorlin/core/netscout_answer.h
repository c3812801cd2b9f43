// The print-server type of one host as netscout learns it in its answer
// mode, for the client built without the management server: netscout is run
// as a child with the host and the community names and writes the type into
// a file that the client names.
#pragma once

#include <string_view>

// Runs netscout for host with the read and write community names and returns
// the type it wrote. The answer file lies in a private directory of its own
// (mode 0700), removed with the file afterwards. The child has 15 seconds to
// end (the time in the protocol's clock); one that has not is killed. 0 when
// the child cannot be made ("Cann't fork a child\n" on standard error),
// cannot run netscout, wrote nothing or anything but one decimal number, or
// the file cannot be read ("Cann't open the file for reading\n").
int askNetscoutForType(const char *host, const char *readCommunity, const char *writeCommunity);

// The type an answer file holds: one decimal number of at most nine digits,
// alone on its line (the line end may be missing); -1 for anything else.
int netscoutAnswerType(std::string_view text);
