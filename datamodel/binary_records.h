// The byte layer of the binary description files: record codes, 32-bit
// little-endian integers and the string blocks whose strings end in "$$$".
// The writer (write_nodes.cpp) and the reader (read_nodes.cpp) share it, so
// both sides agree on every byte.
#pragma once

#include <string>
#include <vector>

// The code that starts every record.
enum class NodeFileCode : int {
  String = 1,    // StringNode
  SCList = 2,    // ListNode, followed by its item records
  Number = 3,    // NumberNode
  Menu = 4,      // MenuNode, followed by a block of its children's names
  ListItem = 5,  // ListStruct, only right after its SCList record
  Ddd = 6,       // DddNode
  Pdd = 7,       // PddNode
};

// The end of every string in a string block.
inline constexpr char kStringEnd[] = "$$$";
inline constexpr int kStringEndLength = 3;

// A string block holds at most this many strings.
inline constexpr int kMaxBlockStrings = 100;

// The longest maximum length of a STRING record: its node's value buffers
// are that long, and no value longer than a line of a queue or device file
// can be kept anyway.
inline constexpr int kMaxStringLength = 1023;

// True when text can be stored in a string block and read back as written:
// it must not hold "$$$" and must not end in "$".
bool storable_string(const char *text);

// Writing. Each returns 0, or -1 after a short write.
// One 4-byte integer, least significant byte first.
int write_int(int fd, int value);
// text and its "$$$"; adds the bytes written to *stringBytes and one to
// *stringCount. Refuses (-1, with a report) a text that storable_string
// refuses.
int write_string(int fd, const char *text, int *stringBytes, int *stringCount);
// A whole string block: its two counters, then every text.
int write_string_block(int fd, const std::vector<const char *> &texts);

// Reading.
// One 4-byte integer; -1 after a report when fewer than 4 bytes are left.
int read_int(int fd, int *value);
// The same without the report: a record code, where the end of the file is
// no error.
int read_code(int fd, int *value);
// Cuts text at its first "$$$" and returns it; null when there is none.
char *extract_string(char *text);
// Frees the first n strings of array and clears all size slots.
void reset_string_array(char **array, int n, int size);

// The two counters at the head of a string block, as the file announces them.
struct StringBlockHeader {
  int bytes = 0;
  int count = 0;
};

// Reads one string block that must hold at least `wanted` strings into
// `strings`. The announced counts are checked against the file before
// anything is allocated: a byte count past the end of the file consumes the
// rest of the file (as a short read would), a negative one stops after the
// two counters, and a string count outside [wanted, 100] skips the block.
// With keep false the block is checked and skipped without being read.
// Returns 0, or -1 when the record fails.
// header, when given, receives the block's counters.
int read_string_block(int fd, int wanted, std::vector<std::string> &strings, bool keep = true,
                      StringBlockHeader *header = nullptr);
