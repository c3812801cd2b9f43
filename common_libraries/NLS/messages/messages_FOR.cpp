#include "../message_units.h"

namespace {

constexpr MessageRow kRows[] = {
    {174, "FORBannerError", "Banner Error"},
    {175, "FORCanNotOpenInput", "Can Not Open Input"},
    {176, "FORCanNotOpenOutput", "Can Not Open Output"},
    {177, "FORCanNotOpenThisInput", "Can Not Open This Input"},
    {178, "FORCantFindCompile", "Cant Find Compile"},
    {179, "FORCheckReadme", "Check Readme"},
    {180, "FORCorrectProblem", "Correct Problem"},
    {181, "FORDefExists", "Def Exists"},
    {182, "FORFileCorrupt", "File Corrupt"},
    {183, "FORFileMisspelled", "File Misspelled"},
    {184, "FORFileNotFoundError", "File Not Found Error"},
    {185, "FORFixQueue", "Fix Queue"},
    {186, "FORMissingQueueDef", "Missing Queue Def"},
    {187, "FORNoBanner", "No Banner"},
    {188, "FORNoDataStream", "No Data Stream"},
    {189, "FORNoName", "No Name"},
    {190, "FORNoPermission", "No Permission"},
    {191, "FORPCLDefault", "PCL Default"},
    {192, "FORPrintingError", "Printing Error"},
    {193, "FORReason", "Reason"},
    {194, "FORRecompile", "Recompile"},
    {195, "FORTSC", "TSC"},
    {196, "FORTempFix", "Temp Fix"},
    {197, "FORUsage", "Usage"},
    {198, "FORWriteCodes", "Write Codes"},
};

}  // namespace

void initFORmsg() { storeMessageRows(kRows); }
