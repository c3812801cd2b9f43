#include "../message_units.h"

namespace {

constexpr MessageRow kRows[] = {
    {2457, "HLPHelpNotFound", "No Help available."},
    {2458, "HLPHelpTag", "Help Tag"},
    {2459, "HLPHelpFile", "Help File"},
    {2460, "HLPHelp", "Help"},
    {2461, "HLPOk", "Ok"},
};

}  // namespace

void initHLPmsg() { storeMessageRows(kRows); }
