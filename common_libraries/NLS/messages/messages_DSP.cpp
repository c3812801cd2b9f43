/*
 * Supplies built-in texts about banner and job options, option limits and errors, together with
 * three level and dot count messages. Slots 158 to 173 are consecutive, while the last three rows
 * lie far up the table. One call stores them all.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

// The number in a row picks its slot, not its position, so the jump from 173 to 2556 needs no
// filler rows. The conversions fix the operands and their order: 163 takes a string and then an
// integer, 167 takes three integers, and 159 takes a file name and then a folder name under /usr.
constexpr MessageRow kRows[] = {
    {158, "DSPBannerOptions", "\tBanner Options\n"},
    {159, "DSPCorrectProblem",
     "\nTo correct the problem:\n\t- Recompile the %s file.\n\t- Ensure the virtual queue "
     "definition file exists and references the correct PDD file..\n\t- Refer to the README file "
     "in the /usr/%s/docs directory.\n\nIf the problem presists, call Zentrok Technical "
     "Support.\n\n"},
    {160, "DSPCouldNotExecute", "ERROR\n   Could not execute : '%s'\n\n"},
    {161, "DSPCouldNotLstat", "\nWARNING\n     Could not find : %s\n\n"},
    {162, "DSPDefault", " (default)"},
    {163, "DSPDefaultLength", "(Default: %s    max length = %d)"},
    {164, "DSPDescription", "%s DESCRIPTION %s"},
    {165, "DSPErrorClose", "Error closing command\n"},
    {166, "DSPJobOptions", "\tJob Options\n"},
    {167, "DSPMinMax", "( min = %d,  max = %d, default = %d) "},
    {168, "DSPNoBannerOption", "\nThere are no BANNER options for this emulation.\n\n"},
    {169, "DSPNoJob", "\nThere are no JOB options for this emulation.\n\n"},
    {170, "DSPOneArg", "You must name either a printer description file (-f) or a queue (-P).\n"},
    {171, "DSPOnlyOne", "The options -f and -P are mutually exclusive.\n"},
    {172, "DSPReasons",
     "\nPossible reasons:\n\t- File not found: %s.\n\t- The above file name is misspelled in the "
     "virtual queue file.\n\t- The above file got corrupted.\n"},
    {173, "DSPUsage",
     "\nUsage: %s -P queue_name | -f description_name [-j] [-b] [-l] [-w width]\n\tThe description "
     "names are those of /usr/quorlin/etc/pdd/text.\n\n"},
    {2556, "NLSCurrentLevel", "Current Level:%s"},
    {2559, "NLSCurrentTotalLevel", "Current Level=%s Total Levels=%s"},
    {2560, "NLSMaxDotCountCurrentDotCount", "Max Dot Count Current Dot Count"},
};

}  // namespace

void initDSPmsg() { storeMessageRows(kRows); }
