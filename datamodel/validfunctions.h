// The named validation functions that string and number entries may carry,
// looked up by a name that ends in "()", and the checks behind them.
#pragma once

#include <cstdint>
#include <cstdio>

using ValidFunction = int (*)(const char *text);

struct ValidFunct {
  const char *name;
  ValidFunction function;
};

constexpr int VALID_FUNCT_ROWS = 30;

void initValidFunctionArray();
ValidFunct *getValidFunctArray();
// The function of the first row called name, or null.
ValidFunction findValidFunct(const char *name);

// Each takes the entry's text and returns 1 to accept it, or 0 after raising
// its message.
int valid_queue_name(const char *text);
int valid_device_name(const char *text);
int valid_alias_list(const char *text);
int valid_printer_host(const char *text);
int valid_char_path(const char *text);
int valid_reg_file(const char *text);
int valid_reg_path(const char *text);
int valid_admin(const char *text);
int valid_banner_file(const char *text);
int valid_not_null(const char *text);
int valid_ip(const char *text);
int valid_hardware_addr(const char *text);
int valid_Dorvs_flash_file(const char *text);
int valid_Dorvl_flash_file(const char *text);
int valid_Hesk_flash_file(const char *text);
int VALIDHOSTORNULLFUNCTNAME(const char *text);
int valid_Tolm_flash_file(const char *text);
int valid_GRYN_flash_file(const char *text);
int valid_JT71XX_flash_file(const char *text);
int valid_JT86XX_flash_file(const char *text);
int valid_Yoln_flash_file(const char *text);

// Flash files (a print server's firmware image).
// The kind (1 to 8) of a valid flash file, or 0 after a message.
int valid_flash_file(const char *path);
// The kind named by the header text, or 0 after message 518.
int processFlashHeader(FILE *file, const char *path);
// The size word in the kind's byte order.
uint32_t getFileSize(FILE *file, int kind);
// The CRC word in the kind's byte order; *start is set to the body's offset.
uint16_t getFileCRC(FILE *file, int *start, int kind);
// crc updated with one byte (CRC-16/CCITT-FALSE).
uint16_t performCRC(uint16_t crc, unsigned char byte);

// 1 when the LP print service has no queue of that name; 0 when it has one,
// or (after message 533) when its status command cannot tell.
int validSysvQueue(const char *name);
