#include "../message_units.h"

namespace {

constexpr MessageRow kRows[] = {
    {158, "DSPBannerOptions", "Banner Options"},
    {159, "DSPCorrectProblem", "Correct Problem"},
    {160, "DSPCouldNotExecute", "Could Not Execute"},
    {161, "DSPCouldNotLstat", "Could Not Lstat"},
    {162, "DSPDefault", " (default)"},
    {163, "DSPDefaultLength", "Default Length"},
    {164, "DSPDescription", "Description"},
    {165, "DSPErrorClose", "Error Close"},
    {166, "DSPJobOptions", "Job Options"},
    {167, "DSPMinMax", "Min Max"},
    {168, "DSPNoBannerOption", "No Banner Option"},
    {169, "DSPNoJob", "No Job"},
    {170, "DSPOneArg", "One Arg"},
    {171, "DSPOnlyOne", "Only One"},
    {172, "DSPReasons", "Reasons"},
    {173, "DSPUsage", "Usage"},
    {2556, "NLSCurrentLevel", "Current Level"},
    {2559, "NLSCurrentTotalLevel", "Current Level=%s Total Levels=%s"},
    {2560, "NLSMaxDotCountCurrentDotCount", "Max Dot Count Current Dot Count"},
};

}  // namespace

void initDSPmsg() { storeMessageRows(kRows); }
