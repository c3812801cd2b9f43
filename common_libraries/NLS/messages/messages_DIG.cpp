#include "../message_units.h"

namespace {

constexpr MessageRow kRows[] = {
    {136, "DIGTooLarge", "Too Large"},
    {137, "DIGTooSmall", "Too Small"},
    {138, "DIGUsage", "Usage"},
    {139, "DIG_can_not_open", "Can not open"},
    {140, "DIG_can_not_open_debug_file", "Can not open debug file"},
    {141, "DIG_checking_blocks", "Checking blocks"},
    {142, "DIG_checking_init_blocks", "Checking init blocks"},
    {143, "DIG_checking_syntax", "\nChecking syntax ..."},
    {144, "DIG_compilation_aborted", "Compilation aborted"},
    {145, "DIG_compilation_complete", "Compilation complete"},
    {146, "DIG_error_file_not_writable", "Error file not writable"},
    {147, "DIG_error_no_input_filename", "Error no input filename"},
    {148, "DIG_failed", "Failed"},
    {149, "DIG_missing_init_block", "Missing init block"},
    {150, "DIG_missing_list_block", "Missing list block"},
    {151, "DIG_missing_menu_block", "Missing menu block"},
    {152, "DIG_missing_number_block", "Missing number block"},
    {153, "DIG_missing_string_block", "Missing string block"},
    {154, "DIG_parsing_ddd_complete", "Parsing ddd complete"},
    {155, "DIG_parsing_pdd_complete", "Parsing pdd complete"},
    {156, "DIG_successful", "Successful"},
    {157, "DIG_updating_desc", "Updating desc"},
};

}  // namespace

void initDIGmsg() { storeMessageRows(kRows); }
