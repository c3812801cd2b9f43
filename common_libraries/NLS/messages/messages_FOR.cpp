/*
 * Supplies the built-in texts for slots 174 to 198: missing files, queues and banner programs,
 * advice on repairing them, and a usage text. The rows are stored in the message table by a single
 * call, and the catalogue source is later written from that table.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

// Several rows are pieces of a longer report: 193 is a heading, and 182 to 184 are tabbed bullet
// lines that each end in a newline, so they can be printed one after another. In 197 the quotes
// around tag=value are part of the text; gencatSource escapes them again, so that they come back
// from the catalogue.
constexpr MessageRow kRows[] = {
    {174, "FORBannerError",
     "\tbanner program : %s\n\tThe banner program is not a fully qualified path and has a '/' in "
     "it.\n\tSorry banner Page will NOT be printed.\n\n"},
    {175, "FORCanNotOpenInput", "Can Not Open Input"},
    {176, "FORCanNotOpenOutput", "Can Not Open Output"},
    {177, "FORCanNotOpenThisInput", "\n%s: Can't Open input file '%s'\n\n"},
    {178, "FORCantFindCompile", "\n%s: Can't find %s , Compiling it.\n\n"},
    {179, "FORCheckReadme", "- Refer to the README file in the /etc/%s/docs directory.\n"},
    {180, "FORCorrectProblem", "\nTo correct the problem:\n"},
    {181, "FORDefExists",
     "\t- Ensure the virtual queue definition file exists and refrences the correct PDD file..\n"},
    {182, "FORFileCorrupt", "\t- The above file got corrupted.\n"},
    {183, "FORFileMisspelled", "\t- The above filename is misspelled in the virtual queue file.\n"},
    {184, "FORFileNotFoundError", "\t- File not found: %s.\n"},
    {185, "FORFixQueue",
     "\t- Add a line in %s:\n\n\tds_list=pcl   (For a PCL queue)\n\n\tor whatever datastream is "
     "this queue, i.e. ps,ppds,gl,etc.\n"},
    {186, "FORMissingQueueDef", "\n%s: Missing Virtual Queue Definition File.\n"},
    {187, "FORNoBanner",
     "\n%s : Banner File '%s' not found\nNo Banner page to print. Bye.\n\nSorry there is no banner "
     "Page to print.\n\n"},
    {188, "FORNoDataStream", "\tCould not find data stream type.\n"},
    {189, "FORNoName", "\nCould not find name in '%s'\n"},
    {190, "FORNoPermission",
     "\n%s : No execute permissions on %s\nSorry banner Page will NOT be printed.\n\n"},
    {191, "FORPCLDefault", "PCL Default"},
    {192, "FORPrintingError", "Errors while printing to Queue: %s\n"},
    {193, "FORReason", "\nReason:\n"},
    {194, "FORRecompile", "\t- Recompile the %s file.\n"},
    {195, "FORTSC", "\nPLEASE INFORM ZENTROK TECHNICAL SUPPORT ABOUT THIS PROBLEM.\n\n"},
    {196, "FORTempFix", "\nTemporary fix:\n"},
    {197, "FORUsage",
     "\nUsage: %s -q queue [-f file] [-s title] [-u user] [-h host] [-p \"tag=value ...\"] [-b] "
     "[-d mask -t trace_file]\n\n"},
    {198, "FORWriteCodes", "Write Codes"},
};

}  // namespace

// The array is passed whole, so the template overload takes the count from its type, and a row
// added above needs no other change here.
void initFORmsg() { storeMessageRows(kRows); }
