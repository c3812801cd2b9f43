// The trace switch and the packet header trace.
#include "protocol/qn_debug.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "common_libraries/trace/trace_file.h"
#include "protocol/qn_commands.h"

namespace {

struct FamilyName {
  uint8_t command;
  const char *name;
};
// Families 7 and 8 of qn_commands.h have no entry, so their packets are traced as an unknown
// command.
const FamilyName kFamilies[] = {
    {qn::kPrinterListCommand, "Printer list"},
    {qn::kOpPanelCommand, "Op panel"},
    {qn::kPrinterStatusCommand, "Printer status"},
    {qn::kPrinterCommand, "Printer"},
    {qn::kAdapterCommand, "Adapter"},
    {qn::kServerInfoCommand, "Server info"},
};

struct CommandName {
  qn::Command command;
  const char *name;
};
// Searched from the top by family and subcommand. Commands left out, such as 4/1 or 6/6, are
// traced with their family name alone.
const CommandName kCommandNames[] = {
    {qn::kGetPrinterList, "Get printer list"},
    {qn::kGetPrinterEntry, "Get printer entry"},
    {qn::kAddPrinter, "Add printer"},
    {qn::kRemovePrinter, "Remove printer"},
    {qn::kChangePrinter, "Change printer"},
    {qn::kRegisterPrinter, "Register printer"},
    {qn::kUnregisterPrinter, "Unregister printer"},
    {qn::kPrinterEntry, "Printer entry"},
    {qn::kListOfPrinters, "List of printers"},
    {qn::kRefreshPrinter, "Refresh printer"},
    {qn::kGetPanel, "Get panel"},
    {qn::kLockPanel, "Lock panel"},
    {qn::kUnlockPanel, "Unlock panel"},
    {qn::kRegisterPanel, "Register panel"},
    {qn::kUnregisterPanel, "Unregister panel"},
    {qn::kPressButton, "Press button"},
    {qn::kCurrentPanel, "Current panel"},
    {qn::kOldCurrentStatus, "OLD - Current status"},
    {qn::kOldRegisterStatus, "OLD - Register status"},
    {qn::kOldUnregisterStatus, "OLD - Unregister status"},
    {qn::kCurrentStatus, "Current status"},
    {qn::kRegisterStatus, "Register status"},
    {qn::kUnregisterStatus, "Unregister status"},
    {qn::kResetPrinter, "Reset printer"},
    {qn::kGetPrinterTagVars, "Get tag vars"},
    {qn::kSetPrinterTagVars, "Set tag vars"},
    {qn::kPrinterTagVars, "Tag vars"},
    {qn::kResetAdapter, "Reset adapter"},
    {qn::kGetAdapterTagVars, "Get tag vars"},
    {qn::kSetAdapterTagVars, "Set tag vars"},
    {qn::kAdapterTagVars, "Tag vars"},
    {qn::kRegisterClient, "Register client"},
    {qn::kUnregisterClient, "Unregister client"},
    {qn::kServerVersion, "Server version"},
    {qn::kGetPrintersAdapters, "Get printers and adapters"},
    {qn::kPrintersAdapters, "Printers and adapters"},
    {qn::kTagDefinitions, "Tag definitions"},
    {qn::kPingClient, "Ping client"},
};

const FamilyName *family_of(int command) {
  for (const FamilyName &family : kFamilies) {
    if (family.command == command) return &family;
  }
  return nullptr;
}

// Null for a subcommand the trace has no name for.
const char *subcommand_name(const FamilyName &family, int subcommand) {
  for (const CommandName &known : kCommandNames) {
    // Both bytes must match, since subcommand numbers repeat between families: 1 is "Get printer
    // list" in family 1 and "Get panel" in family 2.
    if (known.command.command == family.command && known.command.subcommand == subcommand)
      return known.name;
  }
  return nullptr;
}

struct Flag {
  unsigned bit;
  const char *name;
};
// Bits of header byte 4. Names are printed in table order, not bit order: 0x42 gives FIN, then
// DONE.
const Flag kHeaderFlags[] = {{0x01, "ACK"},        {0x02, "FIN"},      {0x40, "DONE"},
                             {0x04, "RETRANSMIT"}, {0x08, "CONTINUE"}, {0x10, "ERROR"},
                             {0x20, "UNSOLICITED"}};

// Reads a big-endian word: the bytes 0x01 0x2c give 0x12c, or 300.
unsigned word_at(const unsigned char *packet, int offset) {
  return (packet[offset] << 8) | packet[offset + 1];
}

}  // namespace

void open_debug(const char *name) {
  if (debug == 0) return;
  // A second open closes the earlier stream first, which writes out its buffer and keeps its
  // descriptor from leaking.
  if (debug_file) close_debug();
  int fd = -1;
  if (name && strcmp(name, "-") == 0) {
    // A duplicate, so that the fclose in close_debug closes the copy and leaves the program's
    // standard output open.
    fd = dup(STDOUT_FILENO);
  } else if (name && *name) {
    fd = open_trace_file(name);
  } else {
    // No call has failed for a null or empty name, so errno is set by hand to give the message
    // below a reason.
    errno = ENOENT;
  }
  debug_file = fd >= 0 ? fdopen(fd, "w") : nullptr;
  if (debug_file == nullptr) {
    fprintf(stderr, "Cannot open the trace file %s: %s. The trace is off.\n", name ? name : "",
            strerror(errno));
    // When fdopen fails the descriptor still belongs to this function. It is closed after the
    // message, as close could change errno.
    if (fd >= 0) close(fd);
    // Turns the switch off as well, so a later open_debug returns at once instead of repeating the
    // message.
    debug = 0;
    return;
  }
  // Line by line, so that the trace keeps its order with the program's output.
  setvbuf(debug_file, nullptr, _IOLBF, 0);
}

void close_debug() {
  if (debug == 0 || debug_file == nullptr) return;
  fclose(debug_file);
  // Cleared so that a second close does nothing and print_qn_header stops writing.
  debug_file = nullptr;
}

// The text lives in one static buffer: the next call overwrites it, and threads calling at the
// same time would share it.
char *trace_timestamp() {
  static char text[64];
  const time_t now = time(nullptr);
  char buffer[64] = "";
  ctime_r(&now, buffer);
  // ctime_r ends its text with a newline, which would break the trace line. If it wrote nothing,
  // strcspn gives 0 and the text stays empty.
  buffer[strcspn(buffer, "\n")] = 0;
  snprintf(text, sizeof text, "%s", buffer);
  return text;
}

// Reads as far as byte 16 without knowing the length, so the caller must pass at least 17 bytes.
void print_qn_header(const unsigned char *packet) {
  if (debug_file == nullptr) return;
  fprintf(debug_file, "| %s\n", trace_timestamp());
  fprintf(debug_file,
          "| QN Header:\tlen(%02x) cli_ident(%02x) srv_ident(%02x) seq(%02x)\n|\t\tcommand(%02x) "
          "subcommand(%02x)\n|\n",
          word_at(packet, 1), word_at(packet, 7), word_at(packet, 9), word_at(packet, 5),
          packet[15], packet[16]);
  fputs("| ", debug_file);
  for (const Flag &flag : kHeaderFlags) {
    if (packet[4] & flag.bit) fprintf(debug_file, "\t%s", flag.name);
  }
  fputc('\n', debug_file);
  if (const FamilyName *family = family_of(packet[15])) {
    fprintf(debug_file, "|\t%s, ", family->name);
    // A known name brings its own newline, so the one written after the branch leaves an empty
    // line. Without a name, that later newline ends this line.
    if (const char *sub = subcommand_name(*family, packet[16])) fprintf(debug_file, "%s\n", sub);
  } else {
    fputs("|\tUKNOWN command, ", debug_file);
  }
  fputc('\n', debug_file);
}

// Needs the same 17 bytes as print_qn_header, but does not look at debug_file: it prints even when
// no trace is open.
void print_qn_header_stdout(const unsigned char *packet) {
  printf(
      "QN Header: len(%02x) cli_ident(%02x) srv_ident(%02x) seq(%02x) com(%02x) sub(%02x) FLAGS:",
      word_at(packet, 1), word_at(packet, 7), word_at(packet, 9), word_at(packet, 5), packet[15],
      packet[16]);
  for (const Flag &flag : kHeaderFlags) {
    if (packet[4] & flag.bit) printf(" %s", flag.name);
  }
  printf(" %s\n", qn_command_to_string(packet[15], packet[16]));
}

char *qn_command_to_string(int command, int subcommand) {
  // Overwritten by the next call, so a caller that needs two names at once must copy the first.
  // 1/1 gives "Printer list, Get printer list"; 4/1, which has no name, gives "Printer, " with
  // nothing after the comma.
  static char text[80];
  const FamilyName *family = family_of(command);
  if (family == nullptr) {
    snprintf(text, sizeof text, "UNKNOWN command");
  } else {
    const char *sub = subcommand_name(*family, subcommand);
    snprintf(text, sizeof text, "%s, %s", family->name, sub ? sub : "");
  }
  return text;
}

// The mask has a fixed length, so the trace shows whether a secret is set but not how long it is.
// Null and empty both give an empty text, which can go straight to a %s.
const char *qn_trace_secret(const char *secret) { return secret && *secret ? "********" : ""; }
