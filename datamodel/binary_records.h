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

// Writing. A file is built in memory (an Out) and written in one call.
using Out = std::string;

// One 4-byte integer, least significant byte first.
void put_int(Out &out, int value);
// text and its "$$$"; adds the bytes put to *stringBytes and one to
// *stringCount. Refuses (-1, with a report, nothing put) a text that
// storable_string refuses.
int put_string(Out &out, const char *text, int *stringBytes, int *stringCount);
// A whole string block: its two counters, then every text; -1 as put_string
// (the block may then be partly put).
int put_string_block(Out &out, const std::vector<const char *> &texts);

// The same straight to a file, each in one write; 0, or -1 after a report
// when the write falls short.
int write_int(int fd, int value);
int write_string(int fd, const char *text, int *stringBytes, int *stringCount);
// All of size bytes at data, going on after interruptions; false when the
// write fails (errno tells why).
bool write_all(int fd, const void *data, size_t size);

// Reading.
// One 4-byte integer from a file; -1 after a report when fewer than 4 bytes
// are left.
int read_int(int fd, int *value);
// Cuts text at its first "$$$" and returns it; null when there is none.
char *extract_string(char *text);
// Frees the first n strings of array and clears all size slots.
void reset_string_array(char **array, int n, int size);

// The bytes of a whole file, read with as few calls as the file allows; false
// when a read fails.
bool read_whole_file(int fd, std::string &contents);

// A bounded reader over the bytes of a file held in memory: nothing is read
// past the end, and a read that does not fit consumes nothing.
class RecordReader {
 public:
  // fd is the descriptor the bytes came from, named in the reports.
  RecordReader(const std::string &bytes, int fd) : bytes_(bytes), fd_(fd) {}

  // A record code: false, without a report, when fewer than 4 bytes are left.
  bool get_code(int &value);
  // An integer of a record: -1 after read_int's report when fewer than 4
  // bytes are left, else 0.
  int get_int(int &value);
  size_t offset() const { return offset_; }
  size_t remaining() const { return bytes_.size() - offset_; }
  const char *position() const { return bytes_.data() + offset_; }
  // n bytes stepped over; n must not pass the end.
  void skip(size_t n) { offset_ += n; }
  void skip_to_end() { offset_ = bytes_.size(); }

 private:
  const std::string &bytes_;
  int fd_;
  size_t offset_ = 0;
};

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
int read_string_block(RecordReader &in, int wanted, std::vector<std::string> &strings,
                      bool keep = true, StringBlockHeader *header = nullptr);
