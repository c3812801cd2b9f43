// Flash files of the eight kinds, made here with their size and CRC words.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "datamodel/tests/message_spy.h"
#include "datamodel/validfunctions.h"
#include "tests/support/temp_root.h"

namespace {

using testsupport::clearMessages;
using testsupport::raisedMessages;

// Indexed by kind, 1 to 8; slot 0 is only there so that no offset is needed.
const char *const kHeaders[9] = {
    nullptr,
    "~|Zentrok~| Flash ROM Preprocessor File.",
    "~|Zentrok~| Pelrix Dorv Flash ROM Preprocessor File",
    "~|Zentrok~| Pelrix Hesk Flash ROM Preprocessor File (compressed)",
    "~|Zentrok~| Pelrix KEMO Flash ROM Preprocessor File",
    "~|Zentrok~| Pelrix KEMO External Flash ROM Preprocessor File",
    "~|Zentrok~| Pelrix vurn Flash ROM Preprocessor File",
    "~|Zentrok~| Pelrix vurn ZEQT Flash ROM Preprocessor File",
    "~|Zentrok~| Pelrix vurn External Flash ROM Preprocessor File",
};

// CRC-16/CCITT-FALSE by a byte table, independent of the code under test.
uint16_t referenceCRC(const unsigned char *data, size_t n) {
  // Built on the first call and kept for later ones.
  static const std::array<uint16_t, 256> table = [] {
    std::array<uint16_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
      // Each entry is its index taken through eight shifts. For 1 the start is 0x0100, seven
      // shifts bring it to 0x8000, and the eighth drops the top bit and leaves 0x1021.
      uint16_t c = static_cast<uint16_t>(i << 8);
      for (int b = 0; b < 8; ++b)
        c = static_cast<uint16_t>((c & 0x8000) ? (c << 1) ^ 0x1021 : c << 1);
      t[static_cast<size_t>(i)] = c;
    }
    return t;
  }();
  uint16_t crc = 0xFFFF;
  for (size_t i = 0; i < n; ++i)
    crc = static_cast<uint16_t>((crc << 8) ^ table[((crc >> 8) ^ data[i]) & 0xFF]);
  return crc;
}

// Writes the low bytes of value in either order: 600 in four bytes is 58 02 00 00 when little and
// 00 00 02 58 otherwise. The vector must already reach past the last byte written.
void putWord(std::vector<unsigned char> &file, size_t at, uint32_t value, int bytes, bool little) {
  for (int i = 0; i < bytes; ++i) {
    int shift = little ? 8 * i : 8 * (bytes - 1 - i);
    file[at + static_cast<size_t>(i)] = static_cast<unsigned char>(value >> shift);
  }
}

// The defaults describe a valid image. Tests fill the fields by position, so their order matters:
// {2, 600, false, 1} sets sizeDelta. The deltas change the stored words and not the contents, so
// size and checksum can be made wrong separately.
struct FlashImage {
  int kind;
  size_t size = 600;
  bool swapByteOrder = false;
  int sizeDelta = 0;
  int crcDelta = 0;
  bool fillHeaderField = false;  // no NUL within the field
};

// Lays out the header text at 100, the size at 204, the checksum at 208 and the body from 214 for
// kinds 1 to 3 or 256 for the others. The checksum covers the body only, so writing the two words
// afterwards does not disturb it.
std::vector<unsigned char> makeImage(const FlashImage &image) {
  std::vector<unsigned char> file(image.size);
  for (size_t i = 0; i < file.size(); ++i) file[i] = static_cast<unsigned char>(i * 7 + 3);
  // Clearing the field first gives the text its closing NUL; fillHeaderField then puts blanks over
  // the rest of it.
  std::memset(&file[100], 0, 99);
  std::memcpy(&file[100], kHeaders[image.kind], std::strlen(kHeaders[image.kind]));
  if (image.fillHeaderField)
    for (size_t i = 100 + std::strlen(kHeaders[image.kind]); i < 199; ++i) file[i] = ' ';
  // Kinds 1 to 3 are little-endian and the others big-endian, and the comparison turns that round
  // when swapByteOrder is set: kind 2 swapped is true != true, so big.
  bool little = (image.kind <= 3) != image.swapByteOrder;
  size_t body = image.kind <= 3 ? 214 : 256;
  uint16_t crc = referenceCRC(&file[body], file.size() - body);
  putWord(file, 204, static_cast<uint32_t>(static_cast<int>(file.size()) + image.sizeDelta), 4,
          little);
  putWord(file, 208, static_cast<uint16_t>(crc + image.crcDelta), 2, little);
  return file;
}

class Flash : public ::testing::Test {
 protected:
  void SetUp() override { clearMessages(); }
  // The path is the same on each call and the file is replaced, so a test can work out its
  // expected message before the file is written.
  std::string write(const std::vector<unsigned char> &bytes) {
    return root_.write("/tmp/flash.bin", std::string(bytes.begin(), bytes.end()));
  }
  // Joins name and text, so one comparison checks both. Without a message it gives an empty
  // string.
  std::string lastMessage() const {
    return raisedMessages().empty()
               ? ""
               : raisedMessages().back().name + ":" + raisedMessages().back().text;
  }
  testsupport::TempRoot root_;
};

TEST(Crc, CheckValue) {
  uint16_t crc = 0xFFFF;
  for (char c : std::string("123456789")) crc = performCRC(crc, static_cast<unsigned char>(c));
  // This is the standard's check value for the nine digits, so performCRC is tested without
  // relying on referenceCRC.
  EXPECT_EQ(crc, 0x29B1);
}

TEST_F(Flash, EveryKindIsRecognised) {
  for (int kind = 1; kind <= 8; ++kind) {
    std::string path = write(makeImage({kind}));
    EXPECT_EQ(valid_flash_file(path.c_str()), kind) << lastMessage();
  }
  EXPECT_TRUE(raisedMessages().empty());
}

TEST_F(Flash, KindsKeepTheirByteOrder) {
  for (int kind : {1, 3, 4, 8}) {
    clearMessages();
    std::string path = write(makeImage({kind, 600, true}));
    EXPECT_EQ(valid_flash_file(path.c_str()), 0) << kind;
    // Read the wrong way round, 600 (0x00000258) becomes 0x58020000, so the size is refused,
    // although the checksum word is swapped too.
    EXPECT_EQ(lastMessage(), "IFFS:ERROR: Flash file " + path + " is not the correct size.\n");
  }
}

TEST_F(Flash, Refusals) {
  std::string path = root_.path("/tmp/flash.bin");
  struct Case {
    FlashImage image;
    std::string message;
  };
  // In the first three rows one thing is wrong: the size by one, the checksum by one, or a header
  // field without a NUL. The last has a true size of 214 but no body after its header, which
  // counts as a wrong size.
  const Case cases[] = {
      {{2, 600, false, 1}, "IFFS:ERROR: Flash file " + path + " is not the correct size.\n"},
      {{5, 600, false, 0, 1}, "IFFC:ERROR: Flash file " + path + " has the wrong checksum.\n"},
      {{1, 600, false, 0, 0, true}, "IFF:ERROR: Flash file " + path + " is invalid.\n"},
      {{1, 214}, "IFFS:ERROR: Flash file " + path + " is not the correct size.\n"},
  };
  for (const Case &c : cases) {
    clearMessages();
    write(makeImage(c.image));
    EXPECT_EQ(valid_flash_file(path.c_str()), 0);
    EXPECT_EQ(lastMessage(), c.message);
  }
  std::vector<unsigned char> unknown = makeImage({1});
  // Offset 105 lies inside the header text, so the file no longer matches any of the eight.
  unknown[105] = 'X';
  write(unknown);
  EXPECT_EQ(valid_flash_file(path.c_str()), 0);
  EXPECT_EQ(lastMessage(), "IFF:ERROR: Flash file " + path + " is invalid.\n");
  EXPECT_EQ(valid_flash_file(root_.path("/tmp/none").c_str()), 0);
  EXPECT_EQ(raisedMessages().back().name, "FDNE");
}

TEST_F(Flash, SmallestValidFile) {
  // One byte of body, at offset 214, is enough.
  std::string path = write(makeImage({1, 215}));
  EXPECT_EQ(valid_flash_file(path.c_str()), 1);
}

TEST_F(Flash, KindFunctions) {
  // Placed by kind number, so each function can be tried against the image of its own kind.
  ValidFunction byKind[9] = {nullptr,
                             valid_Dorvs_flash_file,
                             valid_Dorvl_flash_file,
                             valid_Hesk_flash_file,
                             valid_Tolm_flash_file,
                             valid_GRYN_flash_file,
                             valid_JT71XX_flash_file,
                             valid_JT86XX_flash_file,
                             valid_Yoln_flash_file};
  for (int kind = 1; kind <= 8; ++kind) {
    // An empty path is accepted by each of these functions without a file.
    EXPECT_EQ(byKind[kind](""), 1);
    std::string path = write(makeImage({kind}));
    EXPECT_EQ(byKind[kind](path.c_str()), 1) << kind;
  }
  std::string kind4 = write(makeImage({4}));
  clearMessages();
  // The file is sound but of another kind, so the message is the one naming the kind asked for and
  // not a complaint about size or checksum.
  EXPECT_EQ(valid_Hesk_flash_file(kind4.c_str()), 0);
  EXPECT_EQ(lastMessage(), "IHA:ERROR: " + kind4 + " is not a valid Pelrix Hesk flash file.\n");
  EXPECT_EQ(valid_Dorvs_flash_file(kind4.c_str()), 0);
  EXPECT_EQ(lastMessage(), "IHA:ERROR: " + kind4 + " is not a valid Pelrix flash file.\n");
  EXPECT_EQ(valid_Dorvl_flash_file(kind4.c_str()), 0);
  EXPECT_EQ(lastMessage(), "IHA:ERROR: " + kind4 + " is not a valid Pelrix Dorv flash file.\n");
  clearMessages();
  std::string broken = write(makeImage({4, 600, false, 0, 1}));
  EXPECT_EQ(valid_Tolm_flash_file(broken.c_str()), 0);
  // When the file itself is refused, the complaint about the wrong kind is not added to it.
  ASSERT_EQ(raisedMessages().size(), 1u);  // only the checksum's message
}

TEST_F(Flash, WordsByKind) {
  std::vector<unsigned char> image = makeImage({6, 700});
  std::string path = write(image);
  FILE *file = std::fopen(path.c_str(), "rb");
  int start = 0;
  // The three calls share one open stream, so none of them can count on finding it at the start of
  // the file.
  EXPECT_EQ(getFileSize(file, 6), 700u);
  EXPECT_EQ(getFileCRC(file, &start, 6), referenceCRC(&image[256], image.size() - 256));
  EXPECT_EQ(start, 256);
  EXPECT_EQ(processFlashHeader(file, path.c_str()), 6);
  std::fclose(file);
}

}  // namespace
