// The table of named validation functions.
#include "datamodel/nodes.h"
#include "datamodel/validfunctions.h"

namespace {

ValidFunct table[VALID_FUNCT_ROWS];
bool filled = false;

// A program that checks values before it filled the table still checks them.
void fillOnce() {
  if (!filled) initValidFunctionArray();
}

}  // namespace

// Writes every row anew, so a repeated call gives the same table.
void initValidFunctionArray() {
  // At most 29 rows may stand here if a row with a null name is to end the table. The order
  // counts, since lookups take the first match and the table can be read by index.
  const ValidFunct rows[] = {
      {"valid_queue_name()", valid_queue_name},
      {"valid_device_name()", valid_device_name},
      {"valid_alias_list()", valid_alias_list},
      {"valid_printer_host()", valid_printer_host},
      {"valid_char_path()", valid_char_path},
      {"valid_reg_file()", valid_reg_file},
      {"valid_reg_path()", valid_reg_path},
      {"valid_admin()", valid_admin},
      {"valid_banner_file()", valid_banner_file},
      {"valid_not_null()", valid_not_null},
      {"valid_ip()", valid_ip},
      {"valid_hardware_addr()", valid_hardware_addr},
      {"valid_flash_file()", valid_flash_file},
      {"valid_Dorvs_flash_file()", valid_Dorvs_flash_file},
      {"valid_Dorvl_flash_file()", valid_Dorvl_flash_file},
      {"valid_Hesk_flash_file()", valid_Hesk_flash_file},
      {"valid_null_printer_host()", VALIDHOSTORNULLFUNCTNAME},
      {"valid_Tolm_flash_file()", valid_Tolm_flash_file},
      {"valid_GRYN_flash_file()", valid_GRYN_flash_file},
      {"valid_JT71XX_flash_file()", valid_JT71XX_flash_file},
      {"valid_JT86XX_flash_file()", valid_JT86XX_flash_file},
      {"valid_Yoln_flash_file()", valid_Yoln_flash_file},
  };
  int i = 0;
  for (const ValidFunct &row : rows) table[i++] = row;
  // Clears the 8 rows after the 22 named ones.
  for (; i < VALID_FUNCT_ROWS; ++i) table[i] = {};
  filled = true;
}

// Gives the table itself, not a copy, so a change made through the pointer affects later lookups.
ValidFunct *getValidFunctArray() {
  fillOnce();
  return table;
}

// Goes through the cleared rows as well. Their function is null, so a match on one of them gives
// the same result as no match.
ValidFunction findValidFunct(const char *name) {
  fillOnce();
  for (const ValidFunct &row : table)
    if (cmpstr(row.name, name) == 0) return row.function;
  return nullptr;
}
