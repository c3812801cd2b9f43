/*
 * Supplies the built-in texts for slots 136 to 157, which report on checking syntax and blocks,
 * parsing definition databases and compiling. The rows are constant data, and one call hands them
 * to the message table. The installation's catalogue is generated from that table, so an edit here
 * changes the catalogue as well.
 */
#include "common_libraries/NLS/message_units.h"

namespace {

// Line ends belong to the texts: 141 stops after its dots without a newline, so whatever is
// printed next, such as "Successful.\n" from 156, continues on the same line. Message 139 takes
// two strings, the second being the file that cannot be opened.
constexpr MessageRow kRows[] = {
    {136, "DIGTooLarge", "The number is too large.\nUsing largest possible value instead: %s\n"},
    {137, "DIGTooSmall",
     "The number is too small.\nUsing the smallest possible value instead: %s\n"},
    {138, "DIGUsage", "\nUsage: %s <-f infile> [-o outfile] \n\n"},
    {139, "DIG_can_not_open", "\nERROR %s: Can't Open %s.\n\n"},
    {140, "DIG_can_not_open_debug_file", "Can not open debug file"},
    {141, "DIG_checking_blocks", "Checking for required and parsed blocks ...."},
    {142, "DIG_checking_init_blocks", "Checking for initialization blocks ........."},
    {143, "DIG_checking_syntax", "\nChecking syntax ..."},
    {144, "DIG_compilation_aborted", "\nCompilation aborted. \n\n"},
    {145, "DIG_compilation_complete", "\nCompilation Complete.\n\n"},
    {146, "DIG_error_file_not_writable", "Error file not writable"},
    {147, "DIG_error_no_input_filename", "\nERROR %s: No input file specified.\n"},
    {148, "DIG_failed", "Failed.\n\n"},
    {149, "DIG_missing_init_block", "Missing predefined Initialization Block "},
    {150, "DIG_missing_list_block", "Missing predefined LIST block "},
    {151, "DIG_missing_menu_block", "Missing predefined MENU block "},
    {152, "DIG_missing_number_block", "Missing predefined NUMBER block "},
    {153, "DIG_missing_string_block", "Missing predefined STRING block "},
    {154, "DIG_parsing_ddd_complete",
     " \nParsing of Device Definition Database is complete.\n\n\n"},
    {155, "DIG_parsing_pdd_complete",
     "\nParsing of Printer Definition Database is complete.\n\n\n"},
    {156, "DIG_successful", "Successful.\n"},
    {157, "DIG_updating_desc", "\nUpdating the description file.\n\n"},
};

}  // namespace

void initDIGmsg() { storeMessageRows(kRows); }
