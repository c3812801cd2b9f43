// Flash files: a print server's firmware image, recognised by the header
// text at offset 100 and checked by its size word and the CRC of its body.
#include <sys/stat.h>

#include <cstring>

#include "common_libraries/NLS/message_numbers.h"
#include "common_libraries/NLS/nls.h"
#include "datamodel/validfunctions.h"

namespace {

constexpr long kHeaderOffset = 100;
constexpr size_t kHeaderLength = 99;
constexpr long kSizeOffset = 204;
constexpr long kCrcOffset = 208;
constexpr int kShortBodyStart = 214;  // kinds 1 to 3
constexpr int kLongBodyStart = 256;   // kinds 4 to 8
// One byte more than kShortBodyStart, so a file of kind 1 to 3 has at least one body byte.
constexpr long kSmallestFile = 215;

// The header texts, in the order they are compared, with their kinds.
struct FlashHeader {
  const char *text;
  int kind;
};
constexpr FlashHeader kHeaders[] = {
    {"~|Zentrok~| Flash ROM Preprocessor File.", 1},
    {"~|Zentrok~| Pelrix Dorv Flash ROM Preprocessor File", 2},
    {"~|Zentrok~| Pelrix Hesk Flash ROM Preprocessor File (compressed)", 3},
    {"~|Zentrok~| Pelrix KEMO Flash ROM Preprocessor File", 4},
    {"~|Zentrok~| Pelrix KEMO External Flash ROM Preprocessor File", 5},
    {"~|Zentrok~| Pelrix vurn External Flash ROM Preprocessor File", 8},
    {"~|Zentrok~| Pelrix vurn Flash ROM Preprocessor File", 6},
    {"~|Zentrok~| Pelrix vurn ZEQT Flash ROM Preprocessor File", 7},
};

// Kinds 1 to 3 keep their words little-endian, the others big-endian.
bool littleEndian(int kind) { return kind >= 1 && kind <= 3; }

// bytes may be at most 4, the size of b. A failed seek or a short read gives 0, which as a size
// never matches, since valid_flash_file has already refused files below kSmallestFile.
uint32_t readWord(FILE *file, long offset, int bytes, int kind) {
  unsigned char b[4] = {};
  if (std::fseek(file, offset, SEEK_SET) != 0 ||
      std::fread(b, 1, static_cast<size_t>(bytes), file) != static_cast<size_t>(bytes))
    return 0;
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) {
    // The stored bytes 12 34 (hex) give 0x3412 for kind 1, where the first byte is the lowest, and
    // 0x1234 for kind 4, where it is the highest.
    int shift = littleEndian(kind) ? 8 * i : 8 * (bytes - 1 - i);
    value |= static_cast<uint32_t>(b[i]) << shift;
  }
  return value;
}

// Runs from start to the end of the file. The CRC is carried from one block to the next, so the
// block size has no effect on the result; an empty body leaves the initial 0xFFFF.
uint16_t bodyCRC(FILE *file, int start) {
  uint16_t crc = 0xFFFF;
  if (std::fseek(file, start, SEEK_SET) != 0) return crc;
  unsigned char block[4096];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0)
    for (size_t i = 0; i < n; ++i) crc = performCRC(crc, block[i]);
  return crc;
}

// The flash check of one kind's row: the empty text, or a flash file of that
// kind; a flash file of another kind raises message refusal, which is the
// Hesk message for every kind but Dorvs and Dorvl.
int flashFileOfKind(const char *text, int kind, int refusal = msg::ZTKInvalidHeskFlashFile_519) {
  if (!text || !*text) return 1;
  int found = valid_flash_file(text);
  // Kind 0 returns without the refusal message, which is kept for a file that passed its checks
  // but is of another kind.
  if (found == 0) return 0;
  if (found == kind) return 1;
  NLSCreateErrorNode(refusal, NLSInformationType, "IHA", nullptr, text);
  return 0;
}

}  // namespace

uint16_t performCRC(uint16_t crc, unsigned char byte) {
  // The byte enters at the top of the register and is shifted out bit by bit, highest first; the
  // casts drop what passes bit 15. From crc 0, byte 1 gives 0x0100, seven shifts make it 0x8000,
  // and the eighth applies the polynomial and leaves 0x1021.
  crc = static_cast<uint16_t>(crc ^ (byte << 8));
  for (int bit = 0; bit < 8; ++bit)
    crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
  return crc;
}

int processFlashHeader(FILE *file, const char *path) {
  char header[kHeaderLength];
  bool read = std::fseek(file, kHeaderOffset, SEEK_SET) == 0 &&
              std::fread(header, 1, kHeaderLength, file) == kHeaderLength;
  // The text must end within its field.
  if (read && std::memchr(header, '\0', kHeaderLength))
    for (const FlashHeader &known : kHeaders)
      if (std::strcmp(header, known.text) == 0) return known.kind;
  // An unreadable field, a text without its closing zero and an unknown text all end here with the
  // same message. Because the text is compared whole, a known header followed by more characters
  // is unknown too.
  NLSCreateErrorNode(msg::ZTKInvalidFlashFile_518, NLSInformationType, "IFF", nullptr, path);
  return 0;
}

uint32_t getFileSize(FILE *file, int kind) { return readWord(file, kSizeOffset, 4, kind); }

// Also sets start to where the body of this kind begins, 214 or 256, which bodyCRC needs.
uint16_t getFileCRC(FILE *file, int *start, int kind) {
  *start = littleEndian(kind) ? kShortBodyStart : kLongBodyStart;
  return static_cast<uint16_t>(readWord(file, kCrcOffset, 2, kind));
}

// Returns the kind, 1 to 8, or 0 for a refused file. The checks go from cheap to costly: smallest
// size, header, size word, then the CRC over the body. The header must come before the words,
// since the kind decides their byte order.
int valid_flash_file(const char *path) {
  if (!valid_reg_file(path)) return 0;
  FILE *file = std::fopen(path, "rb");
  if (!file) {
    NLSCreateErrorNode(msg::ZTKCannotOpenFlashFile_488, NLSInformationType, "COFF", nullptr, path);
    return 0;
  }
  struct stat info;
  int kind = 0;
  // The size is taken from the open stream, so it belongs to the same file the words and the body
  // are read from.
  if (fstat(fileno(file), &info) != 0 || info.st_size < kSmallestFile) {
    NLSCreateErrorNode(msg::ZTKIncorrectFlashFileSize_512, NLSInformationType, "IFFS", nullptr,
                       path);
  } else if ((kind = processFlashHeader(file, path)) != 0) {
    int start = 0;
    uint32_t size = getFileSize(file, kind);
    uint16_t crc = getFileCRC(file, &start, kind);
    // The comparison is made in 64 bits, so a file of 4 GiB or more cannot match by having its
    // size cut to 32 bits.
    if (size != static_cast<uint64_t>(info.st_size)) {
      NLSCreateErrorNode(msg::ZTKIncorrectFlashFileSize_512, NLSInformationType, "IFFS", nullptr,
                         path);
      // Clearing the kind turns the result into a refusal while still passing through the one
      // fclose below.
      kind = 0;
    } else if (bodyCRC(file, start) != crc) {
      NLSCreateErrorNode(msg::ZTKIncorrectFlashFileCRC_511, NLSInformationType, "IFFC", nullptr,
                         path);
      kind = 0;
    }
  }
  std::fclose(file);
  return kind;
}

int valid_Dorvs_flash_file(const char *text) {
  return flashFileOfKind(text, 1, msg::ZTKInvalidDorvsFlashFile_521);
}
int valid_Dorvl_flash_file(const char *text) {
  return flashFileOfKind(text, 2, msg::ZTKInvalidDorvlFlashFile_520);
}
int valid_Hesk_flash_file(const char *text) { return flashFileOfKind(text, 3); }
int valid_Tolm_flash_file(const char *text) { return flashFileOfKind(text, 4); }
int valid_GRYN_flash_file(const char *text) { return flashFileOfKind(text, 5); }
int valid_JT71XX_flash_file(const char *text) { return flashFileOfKind(text, 6); }
int valid_JT86XX_flash_file(const char *text) { return flashFileOfKind(text, 7); }
int valid_Yoln_flash_file(const char *text) { return flashFileOfKind(text, 8); }
